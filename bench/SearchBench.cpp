// The budget search's figures:
//  - a search that accepts nothing, per kernel, in process (CPU time), and
//    its kernel alone;
//  - the same as the program does it: the CPU of a session that runs 20 such
//    searches less that of a session that runs none, divided by 20, so that
//    the file's open and close and the progress display are included;
//  - a search that accepts everything against `cp` of the same bytes, into a
//    new file and over the previous one;
//  - a search over its own previous output against the same search into a
//    new file, for nothing and for everything accepted;
//  - the peak memory of the program running that search;
//  - `brevane search` of the nothing-accepted object against `brevane show`
//    of it, as processes;
//  - `brevane sweep` and `brevane nearest` as processes, and nearest's scan of
//    R1 and L2 by the windows' closed form against the search's count;
//  - `brevane sweep` and `brevane nearest` of two ranges against `brevane
//    show`, as processes in turn, for the demo and an object no pair balances;
//    plain `brevane nearest`, which ends with the best pair of all six where
//    no range alone balances, for the demo, the site and an object no pair
//    balances; and that best pair by the windows' parts and by each cell, in
//    process, in alternation;
//  - `brevane search demo -o FILE` and `brevane sweep demo` against `brevane
//    show demo`, as processes in turn;
//  - each caller's path of the search (count, rows, a report's counts, text,
//    CSV) by the closed form and by the plain kernel, in alternation.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <ostream>
#include <streambuf>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "TestData.h"
#include "registry/AppData.h"
#include "registry/FamilyRows.h"
#include "search/BudgetSearch.h"
#include "search/PairShifts.h"
#include "search/RangeShifts.h"
#include "search/SearchKernel.h"
#include "state/SavedStateFormat.h"

namespace {

using brevane::AppData;
using brevane::search::Kernel;
using brevane::testing::everythingAccepted;
using brevane::testing::nothingAccepted;

// A stream that drops everything, standing in for the console's progress.
class NullBuffer : public std::streambuf {
 protected:
  int overflow(int c) override { return c; }
};

NullBuffer nullBuffer;
std::ostream nullStream(&nullBuffer);

const std::string kBigFile = "big.csv";

// The kernel that a benchmark registered by perKernel runs, its label set.
bool kernelOf(benchmark::State& state, Kernel* kernel) {
  *kernel = static_cast<Kernel>(state.range(0));
  state.SetLabel(std::string(brevane::search::kernelName(*kernel)));
  return true;
}

// One run of a benchmark per kernel: the plain one and the closed form.
void perKernel(benchmark::internal::Benchmark* benchmark) {
  benchmark->Arg(static_cast<int>(Kernel::kPlain))
      ->Arg(static_cast<int>(Kernel::kClosedForm))
      ->Unit(benchmark::kMillisecond)
      ->Repetitions(5);
}

void BM_SearchNothingAccepted(benchmark::State& state) {
  Kernel kernel;
  if (!kernelOf(state, &kernel)) return;
  const AppData object = nothingAccepted();
  for (auto _ : state) {
    benchmark::DoNotOptimize(
        brevane::search::runBudgetSearch(object.values(), "empty.csv", nullStream, kernel));
  }
}
BENCHMARK(BM_SearchNothingAccepted)->Apply(perKernel);

// The kernel alone, per kernel: its windows filled and all 1,771,561
// evaluations computed, with callbacks that do nothing (none is accepted).
void BM_KernelNothingAccepted(benchmark::State& state) {
  Kernel kernel;
  if (!kernelOf(state, &kernel)) return;
  const AppData object = nothingAccepted();
  const brevane::search::KernelTables tables(object.values());
  const brevane::search::KernelCallbacks callbacks{
      nullptr, [](void*, int) {}, [](void*, int, int) {},
      [](void*, int, int, int, int, const int32_t*, const uint64_t*) { std::abort(); }};
  for (auto _ : state) {
    brevane::search::LastEvaluation last;
    brevane::search::runKernel(kernel, tables, callbacks, &last);
    benchmark::DoNotOptimize(last);
  }
}
BENCHMARK(BM_KernelNothingAccepted)->Apply(perKernel);

// The console's search of `object` into `file`, new or over its own
// previous content.
void searchInto(benchmark::State& state, AppData object, const std::string& file,
                bool overItsFile) {
  object.calculate(file, nullStream);
  for (auto _ : state) {
    // Outside the timing: into a new file, the old one is removed first.
    if (!overItsFile) {
      state.PauseTiming();
      std::filesystem::remove(file);
      state.ResumeTiming();
    }
    benchmark::DoNotOptimize(object.calculate(file, nullStream));
  }
  state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(file));
}

void BM_SearchEverythingAccepted(benchmark::State& state) {
  searchInto(state, everythingAccepted(), kBigFile, false);
}
BENCHMARK(BM_SearchEverythingAccepted)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Repetitions(5);

void BM_SearchEverythingAcceptedOverItsFile(benchmark::State& state) {
  searchInto(state, everythingAccepted(), kBigFile, true);
}
BENCHMARK(BM_SearchEverythingAcceptedOverItsFile)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Repetitions(5);

// Runs a program to completion with standard input from `stdinPath` (when
// given) and standard output to `stdoutPath`; answers its resource usage.
rusage runChild(const char* program, char* const argv[], const char* stdinPath,
                const char* stdoutPath = "/dev/null") {
  // The child's freopen would write out what this process had buffered.
  std::fflush(nullptr);
  pid_t pid = fork();
  if (pid == 0) {
    if (stdinPath != nullptr && std::freopen(stdinPath, "r", stdin) == nullptr) _exit(126);
    if (std::freopen(stdoutPath, "w", stdout) == nullptr) _exit(126);
    // Its "written to" lines would bury the figures; a failure shows in its status.
    if (std::freopen("/dev/null", "w", stderr) == nullptr) _exit(126);
    execvp(program, argv);
    _exit(127);
  }
  int status = 0;
  rusage usage{};
  wait4(pid, &status, 0, &usage);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    std::fprintf(stderr, "%s failed\n", program);
    std::exit(1);
  }
  return usage;
}

// `cp` of the everything-accepted search's bytes (text, or CSV), into a new
// file or over the previous copy.
void copyEverything(benchmark::State& state, bool overItsFile,
                    brevane::search::LineForm form = brevane::search::LineForm::kText) {
  {
    brevane::OutputFile file;
    file.open("cp-source.csv");
    brevane::search::searchInto(file, everythingAccepted().values(), "cp-source.csv", nullStream,
                                brevane::search::fastestKernel(), form);
    file.close();
  }
  char cp[] = "cp";
  char source[] = "cp-source.csv";
  char target[] = "big-copy.csv";
  char* argv[] = {cp, source, target, nullptr};
  runChild("cp", argv, nullptr);
  for (auto _ : state) {
    if (!overItsFile) {
      state.PauseTiming();
      std::filesystem::remove(target);
      state.ResumeTiming();
    }
    runChild("cp", argv, nullptr);
  }
}

void BM_CopyWithCp(benchmark::State& state) {
  copyEverything(state, false);
}
BENCHMARK(BM_CopyWithCp)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5);

void BM_CopyCsvWithCp(benchmark::State& state) {
  copyEverything(state, false, brevane::search::LineForm::kCsv);
}
BENCHMARK(BM_CopyCsvWithCp)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5);

void BM_CopyWithCpOverItsFile(benchmark::State& state) {
  copyEverything(state, true);
}
BENCHMARK(BM_CopyWithCpOverItsFile)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5);

// The program's own commands on the everything-accepted object: `brevane
// search` into a new file, as text or CSV, and `brevane csv` of the text.
void runBrevane(benchmark::State& state, std::vector<std::string> arguments) {
  {
    std::vector<AppData> objects = {everythingAccepted()};
    std::ofstream("batch-state.csv") << brevane::formatSavedState(objects);
    AppData object = everythingAccepted();
    object.calculate("batch-in.txt", nullStream);
  }
  char program[] = BREVANE_BINARY;
  std::vector<char*> argv = {program};
  for (std::string& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);
  for (auto _ : state) {
    state.PauseTiming();
    std::filesystem::remove("batch-out");
    state.ResumeTiming();
    runChild(program, argv.data(), nullptr);
  }
  state.counters["bytes"] = static_cast<double>(std::filesystem::file_size("batch-out"));
}

void BM_BatchSearchText(benchmark::State& state) {
  runBrevane(state, {"search", "big", "-s", "batch-state.csv", "-o", "batch-out"});
}
BENCHMARK(BM_BatchSearchText)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5);

void BM_BatchSearchCsv(benchmark::State& state) {
  runBrevane(state, {"search", "big", "-s", "batch-state.csv", "--csv", "-o", "batch-out"});
}
BENCHMARK(BM_BatchSearchCsv)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5);

void BM_CsvOfTheText(benchmark::State& state) {
  runBrevane(state, {"csv", "batch-in.txt", "-o", "batch-out"});
}
BENCHMARK(BM_CsvOfTheText)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5);

// Keeps the median times of each benchmark for the summary; the machine is
// shared, so the median of several repetitions is the figure that repeats.
class SummaryReporter : public benchmark::ConsoleReporter {
 public:
  SummaryReporter() : ConsoleReporter(OO_None) {}
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median") {
        realMs[run.run_name.function_name + run.report_label] = run.GetAdjustedRealTime();
        cpuMs[run.run_name.function_name + run.report_label] = run.GetAdjustedCPUTime();
      }
    }
    ConsoleReporter::ReportRuns(runs);
  }
  std::map<std::string, double> realMs;
  std::map<std::string, double> cpuMs;
};

double cpuSeconds(const rusage& usage) {
  return usage.ru_utime.tv_sec + usage.ru_utime.tv_usec / 1e6 + usage.ru_stime.tv_sec +
         usage.ru_stime.tv_usec / 1e6;
}

// The median CPU milliseconds per nothing-accepted search of the program, from
// sessions of 20 searches and of none, with standard output to `stdoutPath`.
double programSearchMs(const char* stdoutPath) {
  const std::string create = "c\nempty\nr\n1\n1\n0\n\n\n\n\n\n\n1\n1\n0\n\n\n\n";
  {
    std::ofstream none("none.in");
    none << create << "q\n";
    std::ofstream twenty("twenty.in");
    twenty << create;
    for (int n = 0; n < 20; ++n) twenty << "cl\nempty\nempty.csv\n\n";
    twenty << "q\n";
  }
  char program[] = BREVANE_BINARY;
  char* argv[] = {program, nullptr};
  std::vector<double> perSearch;
  for (int trial = 0; trial < 15; ++trial) {
    const double none = cpuSeconds(runChild(program, argv, "none.in", stdoutPath));
    const double twenty = cpuSeconds(runChild(program, argv, "twenty.in", stdoutPath));
    perSearch.push_back((twenty - none) / 20 * 1000);
  }
  std::sort(perSearch.begin(), perSearch.end());
  return perSearch[perSearch.size() / 2];
}

// The console's search of `object` into a new file and over its own previous
// output, measured in alternation so that both meet the same state of the
// machine; answers the median milliseconds of each, new first. Outside the
// timing: into a new file the old one is removed first.
std::pair<double, double> overVersusNewMs(AppData object, const std::string& file, int pairs) {
  using Clock = std::chrono::steady_clock;
  std::vector<double> intoNew, overOld;
  object.calculate(file, nullStream);
  for (int n = 0; n < pairs; ++n) {
    std::filesystem::remove(file);
    Clock::time_point start = Clock::now();
    object.calculate(file, nullStream);
    intoNew.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    start = Clock::now();
    object.calculate(file, nullStream);
    overOld.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
  }
  std::sort(intoNew.begin(), intoNew.end());
  std::sort(overOld.begin(), overOld.end());
  return {intoNew[intoNew.size() / 2], overOld[overOld.size() / 2]};
}

// The median wall milliseconds and the largest peak memory (MiB) of 21 runs
// of the program with `arguments`.
std::pair<double, double> programRunMs(std::vector<std::string> arguments) {
  using Clock = std::chrono::steady_clock;
  char program[] = BREVANE_BINARY;
  std::vector<char*> argv = {program};
  for (std::string& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);
  std::vector<double> times;
  double peak = 0;
  for (int n = 0; n < 21; ++n) {
    const Clock::time_point start = Clock::now();
    const rusage usage = runChild(program, argv.data(), nullptr);
    times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    peak = std::max(peak, usage.ru_maxrss / 1024.0);
  }
  std::sort(times.begin(), times.end());
  return {times[times.size() / 2], peak};
}

// The program's argument vector: `program`, then `arguments`, then null.
std::vector<char*> argvOf(char* program, std::vector<std::string>& arguments) {
  std::vector<char*> argv = {program};
  for (std::string& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);
  return argv;
}

// The wall milliseconds of one run of `program`, its end included.
double childMs(char* program, const std::vector<char*>& argv) {
  const auto start = std::chrono::steady_clock::now();
  runChild(program, argv.data(), nullptr);
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
      .count();
}

double medianOf(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

// `brevane search` of the everything-accepted object as a process, its end
// included: over its own previous output, whose old content it removes
// before it ends, against into a new file; medians of `pairs` in alternation.
std::pair<double, double> processOverVersusNewMs(int pairs) {
  {
    std::vector<AppData> objects = {everythingAccepted()};
    std::ofstream("over-state.csv") << brevane::formatSavedState(objects);
  }
  char program[] = BREVANE_BINARY;
  std::vector<std::string> arguments = {"search", "big", "-s", "over-state.csv", "-o", "over.txt"};
  const std::vector<char*> argv = argvOf(program, arguments);
  std::vector<double> intoNew, overOld;
  for (int n = 0; n < pairs; ++n) {
    std::filesystem::remove("over.txt");
    intoNew.push_back(childMs(program, argv));
    overOld.push_back(childMs(program, argv));
  }
  return {medianOf(intoNew), medianOf(overOld)};
}

// `brevane search` of the nothing-accepted object into a file against
// `brevane show` of it, as processes; medians of `pairs` in alternation.
// The three as processes in turn: `brevane search` of the nothing-accepted
// object into a file, the same search into /dev/null (no file replaced), and
// `brevane show` of it; medians in ms.
struct SearchSteps {
  double search;
  double searchToNull;
  double show;
};
SearchSteps searchVersusShowMs(int rounds) {
  {
    std::vector<AppData> objects = {nothingAccepted()};
    std::ofstream("empty-state.csv") << brevane::formatSavedState(objects);
  }
  char program[] = BREVANE_BINARY;
  std::vector<std::string> search = {"search", "empty", "-s", "empty-state.csv", "-o", "empty.txt"};
  std::vector<std::string> toNull = {"search", "empty", "-s", "empty-state.csv", "-o", "/dev/null"};
  std::vector<std::string> show = {"show", "empty", "-s", "empty-state.csv"};
  const std::vector<char*> searchArgv = argvOf(program, search), nullArgv = argvOf(program, toNull),
                           showArgv = argvOf(program, show);
  std::vector<double> searchMs, nullMs, showMs;
  for (int n = 0; n < rounds; ++n) {
    searchMs.push_back(childMs(program, searchArgv));
    nullMs.push_back(childMs(program, nullArgv));
    showMs.push_back(childMs(program, showArgv));
  }
  return {medianOf(searchMs), medianOf(nullMs), medianOf(showMs)};
}

// Peak resident memory, in MiB, of the program running the large search.
double programPeakMiB() {
  std::ofstream script("big-session.in");
  script << brevane::testing::kEverythingAcceptedAnswers << "cl\nbig\nprogram.csv\n\nq\n";
  script.close();
  char program[] = BREVANE_BINARY;
  char* argv[] = {program, nullptr};
  rusage usage = runChild(program, argv, "big-session.in");
  return usage.ru_maxrss / 1024.0;
}

// The microseconds of one call of `call`, the median of `rounds` rounds of
// `calls` calls each.
template <typename Call>
double usPerCall(Call call, int calls) {
  const auto start = std::chrono::steady_clock::now();
  for (int n = 0; n < calls; ++n) call();
  return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start)
             .count() /
         calls;
}

// Each caller's path of the search by the closed form and by the plain
// kernel, in alternation (rounds of each in turn), medians.
void enginesSideBySide() {
  namespace search = brevane::search;
  const brevane::ObjectValues demo = brevane::testing::demoObject().values();
  const brevane::ObjectValues big = everythingAccepted().values();
  const brevane::ObjectValues empty = nothingAccepted().values();
  std::vector<search::AcceptedRow> rows(1771561);
  struct Path {
    const char* what;
    int calls;
    std::function<void(Kernel)> call;
  };
  const std::vector<Path> paths = {
      {"count of the demo (acceptedCount)", 2000,
       [&](Kernel k) { benchmark::DoNotOptimize(search::acceptedCount(demo, k)); }},
      {"count of everything accepted", 200,
       [&](Kernel k) { benchmark::DoNotOptimize(search::acceptedCount(big, k)); }},
      {"rows of the demo (searchRows)", 2000,
       [&](Kernel k) { benchmark::DoNotOptimize(search::searchRows(demo, k, rows)); }},
      {"rows of everything accepted", 5,
       [&](Kernel k) { benchmark::DoNotOptimize(search::searchRows(big, k, rows)); }},
      {"a report's counts of the demo (countSearch)", 1000,
       [&](Kernel k) {
         search::SearchSummary summary;
         search::SearchCounts counts;
         benchmark::DoNotOptimize(search::countSearch(demo, k, &summary, &counts));
       }},
      {"a report's counts of everything accepted", 5,
       [&](Kernel k) {
         search::SearchSummary summary;
         search::SearchCounts counts;
         benchmark::DoNotOptimize(search::countSearch(big, k, &summary, &counts));
       }},
      {"the text of nothing accepted, in memory", 1000,
       [&](Kernel k) {
         std::string text;
         brevane::OutputFile file;
         file.openInMemory(&text);
         search::searchInto(file, empty, "x", nullStream, k, search::LineForm::kText);
         static_cast<void>(file.close());
       }},
      {"the text of the demo, in memory", 1000,
       [&](Kernel k) {
         std::string text;
         brevane::OutputFile file;
         file.openInMemory(&text);
         search::searchInto(file, demo, "x", nullStream, k, search::LineForm::kText);
         static_cast<void>(file.close());
       }},
      {"the CSV of everything accepted, in memory", 3,
       [&](Kernel k) {
         std::string text;
         brevane::OutputFile file;
         file.openInMemory(&text);
         search::searchInto(file, big, "x", nullStream, k, search::LineForm::kCsv);
         static_cast<void>(file.close());
       }},
  };
  std::printf(
      "\neach path by the closed form and by the plain kernel, medians of 11 rounds in "
      "alternation, us a call:\n");
  for (const Path& path : paths) {
    std::vector<double> closed, plain;
    for (int round = 0; round < 11; ++round) {
      closed.push_back(usPerCall([&] { path.call(Kernel::kClosedForm); }, path.calls));
      plain.push_back(usPerCall([&] { path.call(Kernel::kPlain); }, path.calls));
    }
    std::printf("  %s: closed form %.2f, plain kernel %.2f, %.2f times\n", path.what,
                medianOf(closed), medianOf(plain), medianOf(plain) / medianOf(closed));
  }
}

// `brevane search demo -o out` (and into /dev/null, where no file is
// replaced) and `brevane sweep demo` against `brevane show demo`, as
// processes in turn, medians of `rounds`, in ms.
void demoProcesses(int rounds) {
  {
    std::vector<AppData> objects = {brevane::testing::demoObject()};
    std::ofstream("demo-state.csv") << brevane::formatSavedState(objects);
  }
  char program[] = BREVANE_BINARY;
  std::vector<std::string> search = {"search", "demo", "-s", "demo-state.csv", "-o", "demo.txt"};
  std::vector<std::string> toNull = {"search", "demo", "-s", "demo-state.csv", "-o", "/dev/null"};
  std::vector<std::string> sweep = {"sweep", "demo", "-s", "demo-state.csv"};
  std::vector<std::string> show = {"show", "demo", "-s", "demo-state.csv"};
  const std::vector<char*> searchArgv = argvOf(program, search), nullArgv = argvOf(program, toNull),
                           sweepArgv = argvOf(program, sweep), showArgv = argvOf(program, show);
  std::vector<double> searchMs, nullMs, sweepMs, showMs;
  for (int n = 0; n < rounds; ++n) {
    searchMs.push_back(childMs(program, searchArgv));
    nullMs.push_back(childMs(program, nullArgv));
    sweepMs.push_back(childMs(program, sweepArgv));
    showMs.push_back(childMs(program, showArgv));
  }
  const double shown = medianOf(showMs);
  std::printf(
      "as processes (medians of %d rounds): brevane show demo %.3f ms; brevane search demo -o "
      "demo.txt %.3f ms more (target at most 0.15), into /dev/null %.3f ms more; brevane sweep "
      "demo %.3f ms more (target at most 0.5)\n",
      rounds, shown, medianOf(searchMs) - shown, medianOf(nullMs) - shown,
      medianOf(sweepMs) - shown);
}

// Two ranges at once as processes, against `brevane show` of the same
// object, in alternation, medians of `rounds`: the 21 x 21 map of R1 with
// L2 (both move the windows) and the nearest pair of them within 100 steps
// (up to 40,401 cells), for the demo and for the site, which no pair of R1
// and L2 within 100 steps balances (every cell tried).
// The site with L1 far above every window: no pair of ranges within 100
// steps each balances it, so plain nearest tries every pair whole.
AppData farObject() {
  AppData far = brevane::testing::siteObject();
  far.setName("far");
  far.setData(brevane::kL1, 900000000, 900010000, 1000);
  return far;
}

void pairProcesses(int rounds) {
  const AppData site = brevane::testing::siteObject();
  {
    std::vector<AppData> objects = {brevane::testing::demoObject(), site, farObject()};
    std::ofstream("pair-state.csv") << brevane::formatSavedState(objects);
  }
  char program[] = BREVANE_BINARY;
  for (const char* name : {"demo", "site"}) {
    std::vector<std::string> map = {"sweep", name, "--ranges", "r1,l2", "-s", "pair-state.csv"};
    std::vector<std::string> pair = {"nearest", name, "--ranges", "r1,l2", "-s", "pair-state.csv"};
    std::vector<std::string> show = {"show", name, "-s", "pair-state.csv"};
    const std::vector<char*> mapArgv = argvOf(program, map), pairArgv = argvOf(program, pair),
                             showArgv = argvOf(program, show);
    std::vector<double> mapMs, pairMs, showMs;
    for (int n = 0; n < rounds; ++n) {
      mapMs.push_back(childMs(program, mapArgv));
      pairMs.push_back(childMs(program, pairArgv));
      showMs.push_back(childMs(program, showArgv));
    }
    std::printf(
        "as processes (medians of %d rounds): brevane show %s %.3f ms; brevane sweep %s "
        "--ranges r1,l2 (441 cells) %.3f ms (target at most 50); brevane nearest %s --ranges "
        "r1,l2 (within 100 steps) %.3f ms (target at most 100)\n",
        rounds, name, medianOf(showMs), name, medianOf(mapMs), name, medianOf(pairMs));
  }
  // Plain nearest: each range alone, and where none balances (the site, far)
  // the best pair of all six.
  for (const char* name : {"demo", "site", "far"}) {
    std::vector<std::string> nearest = {"nearest", name, "-s", "pair-state.csv"};
    std::vector<std::string> show = {"show", name, "-s", "pair-state.csv"};
    const std::vector<char*> nearestArgv = argvOf(program, nearest),
                             showArgv = argvOf(program, show);
    std::vector<double> nearestMs, showMs;
    for (int n = 0; n < rounds; ++n) {
      nearestMs.push_back(childMs(program, nearestArgv));
      showMs.push_back(childMs(program, showArgv));
    }
    std::printf(
        "as processes (medians of %d rounds): brevane show %s %.3f ms; brevane nearest %s %.3f "
        "ms (target well under 100)\n",
        rounds, name, medianOf(showMs), name, medianOf(nearestMs));
  }
}

// The best pair of all six ranges within 100 steps, and the nearest pair of
// R1 and L2, by the windows' parts and by each cell's yes or no, in
// alternation, medians of `rounds`.
void pairScans(int rounds) {
  using brevane::search::PairScan;
  using Clock = std::chrono::steady_clock;
  for (const AppData& object : {brevane::testing::siteObject(), farObject()}) {
    std::vector<double> allMs[2], r1l2Ms[2];
    for (int round = 0; round < rounds; ++round) {
      for (const PairScan scan : {PairScan::kParts, PairScan::kCells}) {
        const size_t at = scan == PairScan::kParts ? 0 : 1;
        Clock::time_point start = Clock::now();
        benchmark::DoNotOptimize(brevane::search::bestPairOfAllRanges(object.values(), 100, scan));
        allMs[at].push_back(
            std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        start = Clock::now();
        benchmark::DoNotOptimize(brevane::search::nearestPair(
            object.values(), {brevane::RangeId::kR1, 1}, {brevane::RangeId::kL2, 500}, 100, scan));
        r1l2Ms[at].push_back(
            std::chrono::duration<double, std::milli>(Clock::now() - start).count());
      }
    }
    std::printf(
        "%s, in process (medians of %d in alternation): the best pair of all six within 100 "
        "steps by the windows' parts %.2f ms, by each cell %.2f ms; the nearest pair of R1 and "
        "L2 by parts %.2f ms, by cells %.2f ms\n",
        object.getName().c_str(), rounds, medianOf(allMs[0]), medianOf(allMs[1]),
        medianOf(r1l2Ms[0]), medianOf(r1l2Ms[1]));
  }
}

}  // namespace

int main(int argc, char** argv) {
  const std::filesystem::path scratch =
      std::filesystem::temp_directory_path() / ("brevane-bench-" + std::to_string(getpid()));
  std::filesystem::create_directories(scratch);
  std::filesystem::current_path(scratch);

  benchmark::Initialize(&argc, argv);
  SummaryReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);

  // The processes first: the in-process figures leave this process large,
  // which every fork after them would copy.
  demoProcesses(201);
  pairProcesses(21);
  pairScans(5);
  const std::string fastest(brevane::search::kernelName(brevane::search::fastestKernel()));
  const double toNull = programSearchMs("/dev/null");
  // Every progress piece is flushed: to a file that is a write call each.
  const double toFile = programSearchMs("progress.txt");
  double search = reporter.realMs["BM_SearchEverythingAccepted"];
  double copy = reporter.realMs["BM_CopyWithCp"];
  double searchOver = reporter.realMs["BM_SearchEverythingAcceptedOverItsFile"];
  double copyOver = reporter.realMs["BM_CopyWithCpOverItsFile"];
  double peak = programPeakMiB();
  std::uintmax_t bytes = std::filesystem::file_size("program.csv");
  std::printf("\nmedians of 5 repetitions; the program uses the %s kernel\n", fastest.c_str());
  for (const char* kernel : {"plain", "closedform"}) {
    auto found = reporter.cpuMs.find(std::string("BM_SearchNothingAccepted") + kernel);
    if (found == reporter.cpuMs.end()) continue;
    std::printf("nothing accepted, %s kernel in process: %.2f ms of CPU\n", kernel, found->second);
  }
  for (const char* kernel : {"plain", "closedform"}) {
    auto found = reporter.cpuMs.find(std::string("BM_KernelNothingAccepted") + kernel);
    if (found == reporter.cpuMs.end()) continue;
    std::printf("nothing accepted, the %s kernel alone (no output file): %.3f ms of CPU\n", kernel,
                found->second);
  }
  std::printf(
      "nothing accepted, the program (20 searches less none, /20): %.2f ms of CPU with output to "
      "/dev/null, %.2f ms to a file (target at most 1.0 ms)\n",
      toNull, toFile);
  std::printf(
      "everything accepted: %ju bytes; search %.1f ms, cp %.1f ms, ratio %.2f (target at most "
      "1.2)\n",
      bytes, search, copy, search / copy);
  std::printf("everything accepted over its own previous file: search %.1f ms, cp %.1f ms\n",
              searchOver, copyOver);
  const auto [emptyNew, emptyOver] = overVersusNewMs(nothingAccepted(), "empty.csv", 201);
  const auto [bigNew, bigOver] = overVersusNewMs(everythingAccepted(), kBigFile, 21);
  std::printf(
      "a search over its own previous output against the same search to a new file, in "
      "alternation (medians of 201 and 21 pairs): nothing accepted %.3f ms against %.3f ms, ratio "
      "%.2f; everything accepted %.1f ms against %.1f ms, ratio %.2f (target at most 1.2)\n",
      emptyOver, emptyNew, emptyOver / emptyNew, bigOver, bigNew, bigOver / bigNew);
  std::printf(
      "peak resident memory of brevane running that search: %.1f MiB (target under 16 MiB)\n",
      peak);
  const auto [processNew, processOver] = processOverVersusNewMs(11);
  std::printf(
      "brevane search of that object as a process, its end included (medians of 11 pairs): over "
      "its own previous output %.1f ms against into a new file %.1f ms, ratio %.2f; the process "
      "frees the old content before it ends\n",
      processOver, processNew, processOver / processNew);
  const SearchSteps steps = searchVersusShowMs(101);
  std::printf(
      "brevane search of the nothing-accepted object into a file, as a process: %.2f ms against "
      "brevane show of it %.2f ms (medians of 101 rounds); search - show %.2f ms (target at most "
      "0.30 ms): the search itself into /dev/null %.2f ms, the file replaced %.2f ms\n",
      steps.search, steps.show, steps.search - steps.show, steps.searchToNull - steps.show,
      steps.search - steps.searchToNull);
  const double text = reporter.realMs["BM_BatchSearchText"];
  const double csv = reporter.realMs["BM_BatchSearchCsv"];
  const double copyCsv = reporter.realMs["BM_CopyCsvWithCp"];
  const double convert = reporter.realMs["BM_CsvOfTheText"];
  std::printf(
      "brevane search of that object: text %.1f ms (ratio to cp of its bytes %.2f), csv %.1f ms "
      "(cp of its bytes %.1f ms, ratio %.2f); target at most 1.2\n",
      text, text / copy, csv, copyCsv, csv / copyCsv);
  std::printf("brevane csv of its %ju-byte text: %.1f ms, %.0f MB/s (target at least 500)\n", bytes,
              convert, bytes / (convert / 1000) / 1e6);

  {
    std::vector<AppData> objects = {everythingAccepted(), nothingAccepted()};
    objects[1].setName("empty");
    std::ofstream("report-state.csv") << brevane::formatSavedState(objects);
  }
  const auto [reportMs, reportPeak] =
      programRunMs({"report", "big", "-s", "report-state.csv", "-o", "report.html"});
  const auto [searchMs, searchPeak] =
      programRunMs({"search", "big", "-s", "report-state.csv", "-o", "/dev/null"});
  const auto [emptyMs, emptyPeak] =
      programRunMs({"report", "empty", "-s", "report-state.csv", "-o", "empty.html"});
  const auto [versionMs, versionPeak] = programRunMs({"--version"});
  std::printf(
      "brevane report, everything accepted: %.1f ms against brevane search -o /dev/null %.1f ms, "
      "ratio %.2f (target at most 1.5); nothing accepted: %.1f ms, of which %.1f ms is what "
      "brevane --version takes as a process here (target within 5 ms); peak memory %.1f MiB and "
      "%.1f MiB (target under 16 MiB)\n",
      reportMs, searchMs, reportMs / searchMs, emptyMs, versionMs, reportPeak, emptyPeak);
  static_cast<void>(versionPeak);
  static_cast<void>(searchPeak);

  {
    // An object no shift of R1 or L2 within 1,000 steps balances: nearest's
    // longest scan.
    AppData none("none");
    for (const int range : {brevane::kR1, brevane::kR2, brevane::kL1, brevane::kL2}) {
      none.setData(range, 1, 11, 1);
    }
    std::vector<AppData> objects = {brevane::testing::demoObject(), none};
    std::ofstream("change-state.csv") << brevane::formatSavedState(objects);
    const auto [sweepMs, sweepPeak] = programRunMs({"sweep", "demo", "-s", "change-state.csv"});
    const auto [nearestMs, nearestPeak] =
        programRunMs({"nearest", "none", "-s", "change-state.csv"});
    std::printf(
        "brevane sweep demo (84 counts) %.1f ms (target at most 25); brevane nearest of an "
        "object no range balances (1,000 steps of R1 and L2 each way) %.1f ms (target at most "
        "500)\n",
        sweepMs, nearestMs);
    static_cast<void>(sweepPeak);
    static_cast<void>(nearestPeak);
    // The scan by the closed form's test and by the count, in alternation.
    using Clock = std::chrono::steady_clock;
    std::vector<double> closedForm, counted;
    for (int round = 0; round < 5; ++round) {
      for (const auto test :
           {brevane::search::ShiftTest::kClosedForm, brevane::search::ShiftTest::kCount}) {
        const Clock::time_point start = Clock::now();
        for (const brevane::RangeId range : {brevane::RangeId::kR1, brevane::RangeId::kL2}) {
          benchmark::DoNotOptimize(brevane::search::nearestShift(
              none.values(), range, brevane::search::kNearestSteps, test));
        }
        (test == brevane::search::ShiftTest::kCount ? counted : closedForm)
            .push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
      }
    }
    std::printf(
        "nearest's scan of R1 and L2 (medians of 5 in alternation): by the closed form %.1f ms, "
        "by the search's count %.1f ms, ratio %.1f\n",
        medianOf(closedForm), medianOf(counted), medianOf(counted) / medianOf(closedForm));
  }

  {
    // A family of 10,000 members whose L1 differ, as its CSV: one thread
    // against the machine's, in alternation.
    std::vector<AppData> members;
    std::vector<std::string> prefixes;
    for (int n = 0; n < 10000; ++n) {
      AppData member = brevane::testing::demoObject();
      member.setData(brevane::kL1, 445000 + n, 452000, 1000);
      members.push_back(member);
      prefixes.push_back(std::to_string(n) + ",");
    }
    const std::vector<bool> skipped(members.size(), false);
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    using Clock = std::chrono::steady_clock;
    std::vector<double> one, all;
    for (int round = 0; round < 3; ++round) {
      for (const unsigned threads : {1u, cores}) {
        brevane::OutputFile out;
        if (!out.open("/dev/null").ok()) std::exit(1);
        const Clock::time_point start = Clock::now();
        brevane::writeFamilyRows(out, members, prefixes, skipped, threads);
        static_cast<void>(out.close());
        (threads == 1 ? one : all)
            .push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
      }
    }
    std::printf(
        "the family CSV of 10,000 members (medians of 3 in alternation): one thread %.0f ms, %u "
        "threads %.0f ms, %.1f times faster (target at least 6)\n",
        medianOf(one), cores, medianOf(all), medianOf(one) / medianOf(all));
  }

  {
    // The family commands of the same 10,000 members as processes, in
    // alternation: the page and the comparison against the family's CSV.
    std::vector<AppData> family;
    for (int n = 0; n < 10000; ++n) {
      AppData member = brevane::testing::demoObject();
      std::string name = "alternative ";
      name += std::to_string(n);
      member.setName(name);
      member.setData(brevane::kL1, 445000 + n, 452000, 1000);
      family.push_back(member);
    }
    std::ofstream("family-state.csv") << brevane::formatSavedState(family);
    char program[] = BREVANE_BINARY;
    std::vector<std::string> search = {"search",           "--all", "--csv",    "-s",
                                       "family-state.csv", "-o",    "/dev/null"};
    std::vector<std::string> report = {"report",           "--all", "-s",
                                       "family-state.csv", "-o",    "family.html"};
    std::vector<std::string> compare = {"compare",          "--all", "--csv",    "-s",
                                        "family-state.csv", "-o",    "/dev/null"};
    const std::vector<char*> searchArgv = argvOf(program, search),
                             reportArgv = argvOf(program, report),
                             compareArgv = argvOf(program, compare);
    std::vector<double> searchMs, reportMs, compareMs;
    for (int round = 0; round < 11; ++round) {
      searchMs.push_back(childMs(program, searchArgv));
      reportMs.push_back(childMs(program, reportArgv));
      compareMs.push_back(childMs(program, compareArgv));
    }
    const double all = medianOf(searchMs);
    std::printf(
        "a family of 10,000 members as processes (medians of 11 in alternation): search --all "
        "--csv to /dev/null %.0f ms; report --all %.0f ms, %.2f times it (target at most 1.3); "
        "compare --all --csv %.0f ms, %.2f times it (target at most 0.5)\n",
        all, medianOf(reportMs), medianOf(reportMs) / all, medianOf(compareMs),
        medianOf(compareMs) / all);
  }

  {
    // report --all of 10,000 wide members: eleven distinct values in every
    // range, L1 differing member to member.
    std::vector<AppData> wide;
    for (int n = 0; n < 10000; ++n) {
      std::string name = "w";
      name += std::to_string(n);
      AppData member(name);
      member.setData(brevane::kR1, 1, 11, 1);
      member.setData(brevane::kR2, 240000, 640000, 40000);
      member.setData(brevane::kL1, 450000 + n % 50, 451000 + n % 50, 100);
      member.setData(brevane::kL2, 1, 5001, 500);
      wide.push_back(member);
    }
    std::ofstream("wide-state.csv") << brevane::formatSavedState(wide);
    const auto [wideMs, widePeak] =
        programRunMs({"report", "--all", "-s", "wide-state.csv", "-o", "wide.html"});
    std::printf(
        "brevane report --all of 10,000 wide members: %.0f ms, peak memory %.1f MiB (target at "
        "most 64), a page of %.1f MB (target at most 10)\n",
        wideMs, widePeak, static_cast<double>(std::filesystem::file_size("wide.html")) / 1e6);
  }

  enginesSideBySide();

  std::filesystem::current_path("/");
  std::filesystem::remove_all(scratch);
  benchmark::Shutdown();
  return 0;
}
