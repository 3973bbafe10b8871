// The saved-state file at scale. For saved states of 200,000 and of 10,000
// objects (the demo object under new names), the program's "ld" and "s" (in
// a piped session), `brevane list`, and `brevane show` and `search` of the
// last object, each measured in alternation with `cat` (the reads) or `cp`
// (the save) of the same file, start-up included; and `brevane csv` of the
// everything-accepted search output, from a file and from a pipe. Prints the
// median of each and the peak memory.

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "BenchSupport.h"
#include "TestData.h"
#include "platform/FileReader.h"
#include "platform/FileReplacement.h"
#include "platform/OutputFile.h"
#include "registry/AppData.h"
#include "state/SavedStateFile.h"
#include "state/SavedStateFormat.h"

namespace {

using brevane::AppData;
using brevane::bench::Command;
using brevane::bench::median;
using brevane::bench::program;
using brevane::bench::run;

constexpr int kRounds = 21;
const std::string kState = brevane::kSavedStateFileName;

Command command(std::vector<std::string> argv, std::string input = "") {
  Command made;
  made.argv = std::move(argv);
  made.input = std::move(input);
  return made;
}

struct Figures {
  std::map<std::string, std::vector<double>> ms;
  std::map<std::string, double> peakMiB;
  void add(const std::string& name, const brevane::bench::Run& done) {
    ms[name].push_back(done.ms);
    peakMiB[name] = std::max(peakMiB[name], done.peakMiB);
  }
  double of(const std::string& name) const { return median(ms.at(name)); }
};

// A name as engineers name their alternatives: a few words and the
// object's number, 10 to 40 bytes, most of them past a string's own room.
std::string alternativeName(std::mt19937& random, int n) {
  static const char* const kWords[] = {"shore", "cell",  "north", "south",     "groyne", "pier",
                                       "wide",  "alt",   "beach", "nourished", "east",   "west",
                                       "long",  "short", "dune",  "revetment", "inlet",  "spit"};
  const std::string number = std::to_string(n);
  const size_t length = std::uniform_int_distribution<size_t>(10, 40)(random);
  std::uniform_int_distribution<size_t> pick(0, std::size(kWords) - 1);
  std::string name;
  while (name.size() + number.size() < length) {
    const std::string_view word = kWords[pick(random)];
    if (name.size() + word.size() + 1 + number.size() > 40) break;
    name += word;
    name += ' ';
  }
  return name + number;
}

// One object of a saved state whose records differ, as people's do: names
// of a few words, every value its own (some negative, some at the 32-bit
// ends), volumes and direction varied; no 0 in R1 or L2, so it can be searched.
AppData differentObject(std::mt19937& random, int n) {
  brevane::ObjectValues values;
  values.name = alternativeName(random, n);
  for (const brevane::RangeInfo& range : brevane::kRanges) {
    for (int32_t& value : values.range(range.id)) {
      value = brevane::testing::randomValue(random);
      if (value == 0) value = 1;
    }
  }
  values.volumes = {brevane::testing::randomValue(random), brevane::testing::randomValue(random),
                    brevane::testing::randomValue(random)};
  values.direction = random() % 2 == 0 ? brevane::Direction::kRight : brevane::Direction::kLeft;
  return AppData(values);
}

// Writes the saved state in a child process: a child's peak memory counts
// from the memory of the process that started it, which stays small so.
// Its records differ, or all share the demo's body and differ in name only.
// Answers the last object's name, through a file the child writes.
std::string writeSavedState(int objects, bool recordsDiffer) {
  std::fflush(nullptr);
  const pid_t pid = fork();
  if (pid != 0) {
    int status = 0;
    waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) std::exit(1);
    std::ifstream lastName("last-name");
    std::string last;
    std::getline(lastName, last);
    return last;
  }
  {
    std::vector<AppData> registry;
    registry.reserve(static_cast<size_t>(objects));
    std::mt19937 random(static_cast<uint32_t>(objects));
    for (int n = 0; n < objects; ++n) {
      if (recordsDiffer) {
        registry.push_back(differentObject(random, n));
      } else {
        AppData object = brevane::testing::demoObject();
        object.setName("site " + std::to_string(n));
        registry.push_back(object);
      }
    }
    std::ofstream(kState) << brevane::formatSavedState(registry);
    std::ofstream("last-name") << registry.back().getName() << "\n";
    std::ofstream("ld.in") << "ld\nq\n";
    std::ofstream("ld-s.in") << "ld\ns\nq\n";
  }
  std::fflush(nullptr);
  _exit(0);
}

// The least that "ld" must do, timed in a forked child that starts nothing:
// read the file in blocks as the program does, and fill as much new memory
// as the loaded objects take.
double floorOfLoadMs(size_t objects) {
  std::fflush(nullptr);
  const auto start = std::chrono::steady_clock::now();
  const pid_t pid = fork();
  if (pid == 0) {
    const size_t bytes = objects * sizeof(AppData);
    std::unique_ptr<char[]> memory = std::make_unique_for_overwrite<char[]>(bytes);
    std::memset(memory.get(), 1, bytes);
    brevane::FileReader reader;
    if (!reader.openRegularFile(kState, brevane::kMaxSavedStateBytes).ok()) _exit(1);
    while (!reader.next().empty()) {
    }
    _exit(0);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) std::exit(1);
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
      .count();
}

void measureSavedState(int objects, bool recordsDiffer) {
  const std::string last = writeSavedState(objects, recordsDiffer);
  const double bytes = static_cast<double>(std::filesystem::file_size(kState));
  Figures figures;
  for (int round = 0; round < kRounds; ++round) {
    figures.add("cat", run(command({"cat", kState})));
    std::filesystem::remove("copy.csv");
    figures.add("cp", run(command({"cp", kState, "copy.csv"})));
    figures.add("ld", run(command({program()}, "ld.in")));
    figures.add("ld s", run(command({program()}, "ld-s.in")));
    figures.add("list", run(command({program(), "list"})));
    figures.add("show", run(command({program(), "show", last})));
    figures.add("search", run(command({program(), "search", last, "-o", "/dev/null"})));
    figures.ms["floor"].push_back(floorOfLoadMs(static_cast<size_t>(objects)));
  }
  // "s" is the session that loads and saves less the one that only loads.
  std::vector<double> save;
  for (int round = 0; round < kRounds; ++round) {
    save.push_back(figures.ms["ld s"][round] - figures.ms["ld"][round]);
  }
  const double cat = figures.of("cat"), cp = figures.of("cp");
  std::printf("%d objects %s, a saved state of %.0f bytes; medians of %d rounds:\n", objects,
              recordsDiffer ? "whose records differ" : "of one repeated body", bytes, kRounds);
  std::printf("  cat %.1f ms, cp %.1f ms; peak memory of cat %.1f MiB\n", cat, cp,
              figures.peakMiB["cat"]);
  std::printf("  ld %.1f ms, ratio to cat %.2f; peak memory %.1f MiB, %.2f times the file\n",
              figures.of("ld"), figures.of("ld") / cat, figures.peakMiB["ld"],
              figures.peakMiB["ld"] * 1048576 / bytes);
  std::printf(
      "  of which the floor, reading the file and filling %.1f MB of new memory in a process "
      "that starts nothing, %.1f ms\n",
      objects * sizeof(AppData) / 1e6, figures.of("floor"));
  std::printf("  s %.1f ms (ld then s, less ld), ratio to cp %.2f\n", median(save),
              median(save) / cp);
  for (const char* command : {"list", "show", "search"}) {
    std::printf("  brevane %s %.1f ms, ratio to cat %.2f; peak memory %.1f MiB\n", command,
                figures.of(command), figures.of(command) / cat, figures.peakMiB[command]);
  }
  if (recordsDiffer) {
    // A small file's load is mostly the process's start, which cat shares less of.
    std::printf(
        "  (targets: ld at most %d times cat, memory at most 1.5 times the file; list, show and "
        "search at most 2.5 times cat, under 16 MiB; s at most 2.5 times cp)\n",
        objects >= 200000 ? 3 : 4);
  } else {
    std::printf(
        "  (targets: each ratio at most 3; memory at most 3 times the file for ld, under "
        "16 MiB for list, show and search)\n");
  }
}

// The milliseconds of a load of the saved state in a forked child, from the
// fork to the child's end: a fresh process's memory, as a command's is,
// and its freeing at the end counted.
double loadInChildMs(const brevane::RecordReading& how) {
  std::fflush(nullptr);
  const auto start = std::chrono::steady_clock::now();
  const pid_t pid = fork();
  if (pid == 0) {
    std::vector<AppData> objects;
    _exit(brevane::readSavedStateFile(kState, &objects, how).ok() ? 0 : 1);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) std::exit(1);
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
      .count();
}

// The milliseconds of a save of `objects` over the saved state, durable as
// the program's.
double saveMs(const std::vector<AppData>& objects, const brevane::RecordFormatting& how) {
  brevane::ReplaceOptions options;
  options.durable = true;
  const auto start = std::chrono::steady_clock::now();
  if (!brevane::writeSavedStateFile(kState, objects, options, how).ok()) std::exit(1);
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
      .count();
}

// Each device kept for speed, on and off in alternation on the saved state
// whose records differ: the load's crew, the huge pages of the loaded
// objects, their making while they are filled, and the save's crew.
void measureDevices(int objects) {
  writeSavedState(objects, true);
  std::vector<AppData> loaded;
  if (!brevane::readSavedStateFile(kState, &loaded).ok()) std::exit(1);
  std::map<std::string, std::vector<double>> ms;
  brevane::RecordReading oneThread;
  oneThread.threads = 1;
  brevane::RecordReading smallPages;
  smallPages.hugePages = false;
  brevane::RecordReading madeFirst;
  madeFirst.madeAtATime = 0;
  brevane::RecordFormatting oneFormatter;
  oneFormatter.threads = 1;
  for (int round = 0; round < kRounds; ++round) {
    ms["ld"].push_back(loadInChildMs({}));
    ms["ld, one thread"].push_back(loadInChildMs(oneThread));
    ms["ld, small pages"].push_back(loadInChildMs(smallPages));
    ms["ld, all made first"].push_back(loadInChildMs(madeFirst));
    ms["s"].push_back(saveMs(loaded, {}));
    ms["s, one thread"].push_back(saveMs(loaded, oneFormatter));
  }
  std::printf(
      "The devices kept for speed, %d objects whose records differ, on and off in "
      "alternation, medians of %d rounds (kept where off is at least 1.10 times on):\n",
      objects, kRounds);
  const auto compare = [&ms](const char* what, const char* on, const char* off) {
    std::printf("  %s: on %.1f ms, off %.1f ms, off/on %.2f\n", what, median(ms[on]),
                median(ms[off]), median(ms[off]) / median(ms[on]));
  };
  compare("the load's crew", "ld", "ld, one thread");
  compare("huge pages for the loaded objects", "ld", "ld, small pages");
  compare("the objects made while they are filled", "ld", "ld, all made first");
  compare("the save's crew", "s", "s, one thread");
}

// What the pipe alone allows: `cat FILE` into a forked process that only
// reads, through a pipe of 1 MiB and in blocks of the program's size.
double pipeFloorMs(const std::string& file) {
  std::fflush(nullptr);
  const auto start = std::chrono::steady_clock::now();
  int ends[2];
  if (pipe(ends) != 0) std::exit(1);
  fcntl(ends[0], F_SETPIPE_SZ, 1 << 20);
  const pid_t writer = fork();
  if (writer == 0) {
    dup2(ends[1], STDOUT_FILENO);
    close(ends[0]);
    close(ends[1]);
    execlp("cat", "cat", file.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  const pid_t reader = fork();
  if (reader == 0) {
    close(ends[1]);
    std::unique_ptr<char[]> block =
        std::make_unique_for_overwrite<char[]>(brevane::FileReader::kBlockSize);
    while (read(ends[0], block.get(), brevane::FileReader::kBlockSize) > 0) {
    }
    _exit(0);
  }
  close(ends[0]);
  close(ends[1]);
  int status = 0;
  waitpid(writer, &status, 0);
  waitpid(reader, &status, 0);
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
      .count();
}

void measureCsv() {
  {
    AppData object = brevane::testing::everythingAccepted();
    std::ostream nowhere(nullptr);
    object.calculate("search.txt", nowhere);
  }
  const double bytes = static_cast<double>(std::filesystem::file_size("search.txt"));
  Figures figures;
  for (int round = 0; round < 11; ++round) {
    figures.add("file", run(command({program(), "csv", "search.txt", "-o", "out.csv"})));
    Command piped = command({program(), "csv", "-o", "out.csv"}, "search.txt");
    piped.inputThroughPipe = true;
    figures.add("pipe", run(piped));
    // What the pipe alone passes: cat into cat.
    Command catPipe = command({"cat"}, "search.txt");
    catPipe.inputThroughPipe = true;
    figures.add("cat pipe", run(catPipe));
    figures.add("cat file", run(command({"cat", "search.txt"})));
    figures.ms["pipe floor"].push_back(pipeFloorMs("search.txt"));
  }
  for (const char* from : {"file", "pipe"}) {
    const double reference = figures.of(std::string("cat ") + from);
    std::printf(
        "brevane csv of the everything-accepted output (%.0f bytes) from a %s: %.1f ms, %.0f "
        "MB/s, peak memory %.1f MiB (target at least 1500 MB/s, under 16 MiB); cat of it from a "
        "%s to /dev/null %.1f ms, %.0f MB/s\n",
        bytes, from, figures.of(from), bytes / figures.of(from) / 1e3, figures.peakMiB[from], from,
        reference, bytes / reference / 1e3);
  }
  std::printf(
      "  the pipe's floor: cat of it into a process that only reads, through a 1 MiB pipe: %.1f "
      "ms, %.0f MB/s\n",
      figures.of("pipe floor"), bytes / figures.of("pipe floor") / 1e3);
}

}  // namespace

// `brevane list` of a million objects named as people name them ("shore
// cell 123456", past a string's own room) against `cat` of its file. Their
// records differ but hold small values: a million records of the others'
// size would pass the saved state's limit of 256 MiB, which no saved state
// the program writes passes.
void measureListAtAMillion() {
  {
    std::vector<AppData> registry;
    registry.reserve(1000000);
    for (int n = 0; n < 1000000; ++n) {
      std::string name = "shore cell ";
      name += std::to_string(n);
      AppData object(name);
      object.setData(brevane::kR1, 1 + n % 9, 99, 1 + n % 7);
      object.setData(brevane::kR2, n % 10, 99, 3);
      object.setData(brevane::kL1, n % 40, 99, 5);
      object.setData(brevane::kL2, 1 + n % 11, 99, 7);
      registry.push_back(object);
    }
    std::ofstream(kState) << brevane::formatSavedState(registry);
  }
  const double megabytes = static_cast<double>(std::filesystem::file_size(kState)) / 1e6;
  // A saved state at rest, as people list theirs: not one still being
  // written back, whose reading competes with the writing.
  sync();
  std::vector<double> list, cat;
  for (int round = 0; round < 11; ++round) {
    cat.push_back(run(command({"cat", kState})).ms);
    list.push_back(run(command({program(), "list"})).ms);
  }
  std::printf(
      "brevane list of 1,000,000 objects (a saved state of %.0f MB) %.1f ms against cat %.1f ms, "
      "ratio %.2f (target at most 2; medians of 11 in alternation)\n",
      megabytes, median(list), median(cat), median(list) / median(cat));
  // The names read on the load's threads, against the scanner alone.
  std::vector<double> on, off;
  for (int round = 0; round < 11; ++round) {
    for (const unsigned threads : {0u, 1u}) {
      brevane::RecordReading how;
      how.threads = threads;
      brevane::SavedNames names;
      const auto start = std::chrono::steady_clock::now();
      if (!brevane::readSavedStateNames(kState, &names, how).ok()) std::exit(1);
      (threads == 0 ? on : off)
          .push_back(
              std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                  .count());
    }
  }
  std::printf(
      "  list's names on the load's threads: on %.1f ms, off (the scanner alone) %.1f ms, off/on "
      "%.2f (medians of 11 in alternation)\n",
      median(on), median(off), median(off) / median(on));
}

// What every write pays for removing the temporaries a killed writer left:
// the look through the target's folder, alone and as part of a write of a
// small file (plain, and durable as a save is), in alternation, in a folder
// of a few files and in one of 10,000.
double msSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
      .count();
}

void measureStaleTemporaryScan() {
  std::printf(
      "The clean-up of a killed writer's temporaries on each write, 1 KiB files, medians of 201 "
      "in alternation:\n");
  const std::string contents(1024, 'x');
  for (int others : {10, 10000}) {
    const std::filesystem::path folder = "scan-" + std::to_string(others);
    std::filesystem::create_directories(folder);
    for (int n = 0; n < others; ++n) {
      std::ofstream(folder / ("file-" + std::to_string(n))) << "x";
    }
    const std::string target = (folder / "out.txt").string();
    brevane::ReplaceOptions durable;
    durable.durable = true;
    std::vector<double> scan, write, save;
    for (int round = 0; round < 201; ++round) {
      auto start = std::chrono::steady_clock::now();
      brevane::removeStaleTemporaries(target);
      scan.push_back(msSince(start) * 1000);
      start = std::chrono::steady_clock::now();
      if (!brevane::replaceFileWith(target, contents, {}).ok()) std::exit(1);
      write.push_back(msSince(start) * 1000);
      start = std::chrono::steady_clock::now();
      if (!brevane::replaceFileWith(target, contents, durable).ok()) std::exit(1);
      save.push_back(msSince(start) * 1000);
    }
    std::printf(
        "  %d files in the folder: the look alone %.1f us; a write %.1f us, so %.1f us without "
        "it (%.1f %% of the write); a durable write %.1f us (%.2f %%)\n",
        others + 1, median(scan), median(write), median(write) - median(scan),
        100 * median(scan) / median(write), median(save), 100 * median(scan) / median(save));
    std::filesystem::remove_all(folder);
  }
}

int main() {
  const std::filesystem::path scratch =
      std::filesystem::temp_directory_path() / ("brevane-state-bench-" + std::to_string(getpid()));
  std::filesystem::create_directories(scratch);
  std::filesystem::current_path(scratch);
  measureSavedState(200000, true);
  measureSavedState(10000, true);
  measureSavedState(200000, false);
  measureSavedState(10000, false);
  measureDevices(200000);
  measureDevices(10000);
  measureStaleTemporaryScan();
  measureCsv();
  measureListAtAMillion();
  std::filesystem::current_path("/");
  std::filesystem::remove_all(scratch);
  return 0;
}
