// The built program's files against what can go wrong around them: signals
// and kills half-way through a write, links, modes, FIFOs and devices, an
// input that shrinks while it is read, other people's files beside ours, long
// names, and folders and files this process may not write.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <limits>
#include <string>
#include <thread>
#include <vector>

#include "TestSupport.h"
#include "state/SavedStateFormat.h"

namespace brevane {
namespace {

namespace fs = std::filesystem;
using testing::exists;
using testing::ProgramRun;
using testing::readFile;
using testing::runProgram;
using testing::ScratchDirectory;
using testing::writeFile;

// The temporaries of the program's writers in the working directory.
std::vector<std::string> temporaries() {
  std::vector<std::string> found;
  for (const auto& entry : fs::directory_iterator(".")) {
    const std::string name = entry.path().filename().string();
    // Both ends of the name must match. A user's own ".brevane-notes.tmp" would count as well, so
    // a test that counts temporaries must not place such a file itself.
    if (name.starts_with(".brevane-") && name.ends_with(".tmp")) found.push_back(name);
  }
  return found;
}

// A saved state holding the demo object and "big", whose search accepts
// every combination (132 MB of lines).
void writeStateWithBig() {
  const std::vector<AppData> objects = {testing::demoObject(), testing::everythingAccepted()};
  writeFile(kSavedStateFileName, formatSavedState(objects));
}

// Starts the built program with `args` and `input` as its standard input;
// its output goes nowhere.
pid_t startProgram(const std::vector<std::string>& args, const std::string& input) {
  // The input is a file and not a pipe, so the caller has nothing to feed and can turn to watching
  // the child at once. It is written before the fork, so the child finds it complete.
  writeFile("input.txt", input);
  const pid_t pid = fork();
  if (pid == 0) {
    const int in = open("input.txt", O_RDONLY);
    const int out = open("/dev/null", O_WRONLY);
    dup2(in, 0);
    dup2(out, 1);
    dup2(out, 2);
    // The pointers borrow the strings in `args`, which outlive the call to execv. The casts are
    // there because execv takes pointers to non-const characters, and its array must end with a
    // null pointer.
    std::vector<char*> argv = {const_cast<char*>(BREVANE_BINARY)};
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    execv(BREVANE_BINARY, argv.data());
    // Reached when execv fails. _exit ends the child without running the exit handlers or flushing
    // the stream buffers it copied from the test process, which exit would do a second time.
    _exit(127);
  }
  return pid;
}

// Sends `signal` to `pid` once the new file it writes holds from `bytes` to
// less than `until` bytes, so that the write is still going on; answers the
// wait status, or -1 when no such file showed before the program ended.
int strikeWhileWriting(pid_t pid, int signal, off_t bytes = 1,
                       off_t until = std::numeric_limits<off_t>::max()) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  bool struck = false;
  while (!struck && std::chrono::steady_clock::now() < deadline) {
    const long long written = testing::bytesBeingWrittenBy(pid);
    if (written >= bytes && written < until) {
      kill(pid, signal);
      struck = true;
    }
    int status = 0;
    if (!struck && waitpid(pid, &status, WNOHANG) == pid) return -1;
  }
  int status = 0;
  waitpid(pid, &status, 0);
  return struck ? status : -1;
}

TEST(FileSeamTest, ASignalHalfWayThroughAnOutputLeavesTheOldOneAndNoTemporary) {
  struct Case {
    const char* what;
    std::vector<std::string> args;
    std::string input;
  };
  const Case cases[] = {
      {"search -o", {"search", "big", "-o", "out.txt"}, ""},
      {"search --csv -o", {"search", "big", "--csv", "-o", "out.txt"}, ""},
      {"csv -o", {"csv", "big.txt", "-o", "out.txt"}, ""},
      {"the console's search", {}, "ld\ncl\nbig\nout.txt\n\nq\n"},
  };
  ScratchDirectory dir;
  writeStateWithBig();
  ASSERT_EQ(runProgram("search big -o big.txt", "").exitStatus, 0);
  for (const Case& c : cases) {
    for (int signal : {SIGTERM, SIGINT, SIGHUP, SIGKILL}) {
      // The outputs are 80 MB and more: a strike before 32 MiB lands while
      // the lines are written, not as the whole file is put in place. On a
      // busy machine the poll may miss that stretch; such a run struck
      // nothing and proves nothing, so it is run again.
      int status = -1;
      for (int tries = 0; tries < 20 && status == -1; ++tries) {
        writeFile("out.txt", "old output");
        status = strikeWhileWriting(startProgram(c.args, c.input), signal, 1 << 20, 32 << 20);
      }
      ASSERT_NE(status, -1) << c.what << ": no write was seen in progress";
      EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << c.what << " " << signal;
      EXPECT_EQ(readFile("out.txt"), "old output") << c.what << " " << signal;
      // A kill leaves a named temporary; a file without a name goes with its writer.
      if (signal != SIGKILL || !testing::namedTemporariesOnly()) {
        EXPECT_EQ(temporaries().size(), 0u) << c.what << " " << signal;
      }
      // What a kill leaves behind, the next write to the same file removes.
      ASSERT_EQ(runProgram("search demo -o out.txt", "").exitStatus, 0) << c.what;
      EXPECT_EQ(temporaries().size(), 0u) << c.what << " " << signal;
      EXPECT_EQ(readFile("out.txt"),
                testing::searchHeading("out.txt", "demo") + testing::kDemoLines)
          << c.what;
    }
  }
}

TEST(FileSeamTest, ACommandThatReplacesALargeFileEndsWithTheOldNameGone) {
  // The old content's name goes before the command ends; its content, still
  // reachable through another link here, is left whole.
  ScratchDirectory dir;
  writeFile(kSavedStateFileName, formatSavedState(std::vector<AppData>{testing::demoObject()}));
  const std::string old(9 << 20, 'o');
  writeFile("out.txt", old);
  // A hard link is a second name for the same content. Writing over out.txt in place would change
  // old.txt too, so finding old.txt whole at the end shows that out.txt became a new file.
  ASSERT_EQ(link("out.txt", "old.txt"), 0);
  const ProgramRun run = runProgram("search demo -o out.txt", "");
  EXPECT_EQ(run.exitStatus, 0) << run.err;
  EXPECT_EQ(temporaries(), std::vector<std::string>{});
  EXPECT_TRUE(readFile("out.txt").starts_with(testing::searchHeading("out.txt", "demo")));
  EXPECT_EQ(readFile("old.txt"), old);
}

TEST(FileSeamTest, OutputsFollowLinksAndKeepModes) {
  struct Case {
    const char* what;
    const char* arguments;
    const char* script;
  };
  const Case writers[] = {
      {"search -o", "search demo -o out.txt", ""},
      {"csv -o", "csv demo.txt -o out.txt", ""},
      {"the console's search", "", "ld\ncl\ndemo\nout.txt\n\nq\n"},
      {"a save", "", "ld\nr\nzero\ns\nq\n"},
  };
  for (const Case& c : writers) {
    for (bool throughALink : {false, true}) {
      ScratchDirectory dir;
      fs::create_directory("data");
      const std::vector<AppData> objects = {testing::demoObject(), AppData("zero")};
      const std::string target = throughALink ? "data/target" : "out.txt";
      writeFile(target, "old");
      // 0600 is narrower than what a new file gets under the common umask 022 (0644), so a
      // replacement that did not copy the old mode would show.
      ASSERT_EQ(chmod(target.c_str(), 0600), 0);
      const bool save = std::string(c.what) == "a save";
      // A save always goes to the saved-state file, the other writers to out.txt. `written` is the
      // name the program is given or uses, `target` the regular file behind it; without a link
      // they differ only in the save case.
      const std::string written = save ? kSavedStateFileName : "out.txt";
      if (throughALink) fs::create_symlink("data/target", written);
      writeFile(save ? target : kSavedStateFileName, formatSavedState(objects));
      if (save) {
        // Set again because the state has just been written to the target, so the check below does
        // not depend on how that write treats the mode.
        ASSERT_EQ(chmod(target.c_str(), 0600), 0);
      }
      writeFile("demo.txt", testing::searchHeading("x", "demo") + testing::kDemoLines);
      ProgramRun run = runProgram(c.arguments, c.script);
      EXPECT_EQ(run.exitStatus, 0) << c.what << " " << run.err;
      // Checked in both directions: a link must still be a link, not a regular file renamed over
      // it, and a plain output must not have become one.
      EXPECT_EQ(fs::is_symlink(written), throughALink) << c.what;
      struct stat info {};
      ASSERT_EQ(stat(target.c_str(), &info), 0);
      EXPECT_TRUE(S_ISREG(info.st_mode)) << c.what;
      EXPECT_EQ(info.st_mode & 0777, 0600u) << c.what << (throughALink ? " through a link" : "");
      EXPECT_NE(readFile(target), "old") << c.what;
      EXPECT_EQ(temporaries().size(), 0u) << c.what;
    }
  }
}

TEST(FileSeamTest, FifosAndDevicesAreWrittenNeverReplaced) {
  ScratchDirectory dir;
  writeStateWithBig();
  writeFile("demo.txt", testing::searchHeading("x", "demo") + testing::kDemoLines);
  // A FIFO given as the output, with a reader at its other end.
  ASSERT_EQ(mkfifo("fifo", 0600), 0);
  for (const char* arguments : {"search demo -o fifo", "csv demo.txt -o fifo"}) {
    std::string received;
    std::thread reader([&received] { received = readFile("fifo"); });
    ProgramRun run = runProgram(arguments, "");
    reader.join();
    EXPECT_EQ(run.exitStatus, 0) << arguments << " " << run.err;
    EXPECT_NE(received.find("4501"), std::string::npos) << arguments;
    EXPECT_TRUE(fs::is_fifo("fifo")) << arguments;
  }
  BREVANE_NEEDS(mknod("null", S_IFCHR | 0666, makedev(1, 3)) == 0 &&
                    mknod("full", S_IFCHR | 0666, makedev(1, 7)) == 0,
                "mknod needs root");
  // The saved-state file linked to a device, and outputs that are devices.
  const std::string state = readFile(kSavedStateFileName);
  fs::rename(kSavedStateFileName, "state.csv");
  fs::create_symlink("null", kSavedStateFileName);
  EXPECT_EQ(runProgram("", "c\nx\nr\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\ns\nq\n").err, "");
  EXPECT_TRUE(fs::is_character_file("null"));
  EXPECT_TRUE(fs::is_symlink(kSavedStateFileName));
  EXPECT_EQ(runProgram("csv demo.txt -o null", "").exitStatus, 0);
  EXPECT_EQ(runProgram("search demo -s state.csv -o null", "").exitStatus, 0);
  EXPECT_TRUE(fs::is_character_file("null"));
  ProgramRun full = runProgram("csv demo.txt -o full", "");
  EXPECT_EQ(full.exitStatus, 1);
  EXPECT_EQ(full.err, "brevane: could not write output file full: No space left on device\n");
  EXPECT_TRUE(fs::is_character_file("full"));
  EXPECT_EQ(readFile("state.csv"), state);
}

TEST(FileSeamTest, AnInputThatShrinksWhileItIsReadEndsCleanly) {
  ScratchDirectory dir;
  writeStateWithBig();
  ASSERT_EQ(runProgram("search big -o big.txt", "").exitStatus, 0);
  const std::string whole = readFile("big.txt");
  for (int run = 0; run < 10; ++run) {
    writeFile("input.txt", whole);
    const pid_t pid = startProgram({"csv", "input.txt", "-o", "out.csv"}, "");
    // Cut the input to a tenth while the conversion reads it.
    std::this_thread::sleep_for(std::chrono::milliseconds(2 + 3 * run));
    fs::resize_file("input.txt", whole.size() / 10);
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status)) << "run " << run << ": ended by signal " << WTERMSIG(status);
    EXPECT_TRUE(WEXITSTATUS(status) == 0 || WEXITSTATUS(status) == 1) << run;
    EXPECT_EQ(temporaries().size(), 0u) << run;
  }
}

TEST(FileSeamTest, FilesThatMerelyLookLikeTemporariesAreKept) {
  ScratchDirectory dir;
  const std::string kept[] = {std::string(kSavedStateFileName) + ".tmp-backup",
                              std::string(kSavedStateFileName) + ".tmp-1234-0",
                              "out.txt.tmp-backup", ".brevane-notes.tmp"};
  for (const std::string& name : kept) writeFile(name, "the user's own");
  writeStateWithBig();
  // A save, a console search and a command-line search all write beside the look-alikes, so each
  // writer's clean-up has had its chance to take them. The contents are compared, not just the
  // names.
  EXPECT_EQ(runProgram("", "ld\ns\ncl\ndemo\nout.txt\n\nq\n").err, "");
  EXPECT_EQ(runProgram("search demo -o out.txt", "").exitStatus, 0);
  for (const std::string& name : kept) EXPECT_EQ(readFile(name), "the user's own") << name;
}

TEST(FileSeamTest, TheLongestNamesWorkEverywhere) {
  ScratchDirectory dir;
  writeStateWithBig();
  writeFile("demo.txt", testing::searchHeading("x", "demo") + testing::kDemoLines);
  // 255 bytes is the usual limit for one file name on Linux. A temporary named by adding to the
  // target's name would not fit: 250 bytes and a suffix of ten make 260.
  for (size_t length : {size_t{246}, size_t{250}, size_t{255}}) {
    const std::string name(length, 'n');
    EXPECT_EQ(runProgram("search demo -o " + name, "").exitStatus, 0) << length;
    EXPECT_EQ(readFile(name), testing::searchHeading(name, "demo") + testing::kDemoLines);
    EXPECT_EQ(runProgram("csv demo.txt -o " + name, "").exitStatus, 0) << length;
    // The conversion has replaced the search's lines, so the comparison after the console run can
    // only succeed if the console wrote the file again.
    EXPECT_EQ(readFile(name).substr(0, 6), "r1,r2,") << length;
    ProgramRun console = runProgram("", "ld\ncl\ndemo\n" + name + "\n\nq\n");
    EXPECT_EQ(console.out.find("could not write"), std::string::npos) << length;
    EXPECT_EQ(readFile(name), testing::searchHeading(name, "demo") + testing::kDemoLines);
  }
}

// Runs `program` in "work" as a user who owns nothing here: as "nobody"
// when this process is root (who may write anything), else as this user.
// `arguments` are shell words; its two streams are taken together.
ProgramRun runAsSomeoneElse(const std::string& program, const std::string& arguments,
                            const std::string& script) {
  const std::string prefix =
      getuid() == 0 ? "setpriv --reuid=65534 --regid=65534 --clear-groups " : "";
  writeFile("script.in", script);
  const std::string command = "cd '" + fs::current_path().string() + "/work' && " + prefix + "'" +
                              program + "' " + arguments + " < ../script.in > ../script.out 2>&1";
  const int shell = std::system(command.c_str());
  return {WIFEXITED(shell) ? WEXITSTATUS(shell) : -1, readFile("script.out"), ""};
}

// Every writer, the console's search and save and each command line's, in a
// folder its user may write or may not, over a file its user may write or
// may not: a file is written only where its user could open it for writing
// and a new file can be made beside it; it is never written in place, and
// what is refused keeps its content and mode.
TEST(FileSeamTest, EveryWriterWritesOnlyWhereItsUserMayAndNeverInPlace) {
  ScratchDirectory dir;
  fs::create_directory("work");
  std::string program = BREVANE_BINARY;
  if (getuid() == 0) {
    // Root's build may lie where nobody cannot enter (a clone in a folder of
    // mktemp -d): nobody runs a copy in this scratch folder instead.
    ASSERT_EQ(chmod(".", 0755), 0);
    program = fs::current_path().string() + "/brevane";
    fs::copy_file(BREVANE_BINARY, program);
    ASSERT_EQ(chmod(program.c_str(), 0755), 0);
    BREVANE_NEEDS(
        std::system(("setpriv --reuid=65534 --regid=65534 --clear-groups test -x '" + program + "'")
                        .c_str()) == 0,
        "the user nobody (65534) cannot run the program copied to " + fs::current_path().string());
  }
  const std::string demo = testing::kDemoAnswers;
  const std::string state = formatSavedState(std::vector<AppData>{testing::demoObject()});
  struct Writer {
    const char* what;
    const char* target;
    std::string arguments;
    std::string script;
    bool console;  // refusals show as the console's message, with status 0
  };
  const Writer writers[] = {
      {"the console's search", "out.txt", "", demo + "cl\ndemo\nout.txt\n\nq\n", true},
      {"the console's save", kSavedStateFileName, "", demo + "s\nq\n", true},
      {"search -o", "out.txt", "search demo -s ../state.csv -o out.txt", "", false},
      {"search --csv -o", "out.txt", "search demo --csv -s ../state.csv -o out.txt", "", false},
      {"the family CSV", "out.txt", "search --all --csv -s ../state.csv -o out.txt", "", false},
      {"report -o", "out.txt", "report demo -s ../state.csv -o out.txt", "", false},
      {"solve -o", "out.txt", "solve demo -s ../state.csv -o out.txt", "", false},
      {"csv -o", "out.txt", "csv ../lines.txt -o out.txt", "", false},
      {"new", kSavedStateFileName, "new other", "", false},
  };
  struct Place {
    const char* what;
    mode_t folderMode;
    const char* existing;  // the file's old content, or nullptr: none
    mode_t fileMode;
    bool written;
    const char* reason;  // what the command line says when it is refused
  };
  const Place places[] = {
      {"a read-only file", 0777, "old", 0444, false, "Permission denied"},
      {"a writable file in a closed folder", 0555, "old", 0666, false,
       "safely: the folder is not writable"},
      {"a new file in a closed folder", 0555, nullptr, 0, false, "Permission denied"},
      {"a writable file in an open folder", 0777, "old", 0666, true, ""},
  };
  writeFile("state.csv", state);
  writeFile(kSavedStateFileName, state);
  ASSERT_EQ(runProgram("search demo -o lines.txt", "").exitStatus, 0);
  ASSERT_EQ(chmod(".", 0755), 0);
  ASSERT_EQ(chmod("state.csv", 0644), 0);
  ASSERT_EQ(chmod("lines.txt", 0644), 0);
  for (const Writer& w : writers) {
    for (const Place& p : places) {
      const std::string what = std::string(w.what) + ", " + p.what;
      const std::string target = std::string("work/") + w.target;
      ASSERT_EQ(chmod("work", 0777), 0);
      for (const auto& entry : fs::directory_iterator("work")) fs::remove(entry.path());
      // An edit loads the saved state before it replaces it.
      const bool edit = std::string(w.what) == "new";
      const std::string old = p.existing == nullptr ? "" : edit ? state : p.existing;
      if (p.existing != nullptr) {
        writeFile(target, old);
        ASSERT_EQ(chmod(target.c_str(), p.fileMode), 0);
      }
      ASSERT_EQ(chmod("work", p.folderMode), 0);
      const ProgramRun run = runAsSomeoneElse(program, w.arguments, w.script);
      ASSERT_EQ(chmod("work", 0777), 0);
      if (p.written) {
        EXPECT_EQ(run.exitStatus, 0) << what << "\n" << run.out;
        EXPECT_NE(readFile(target), old) << what;
        continue;
      }
      EXPECT_EQ(run.exitStatus, w.console ? 0 : 1) << what << "\n" << run.out;
      EXPECT_EQ(readFile(target), p.existing == nullptr ? "<missing>" : old) << what;
      if (p.existing != nullptr) {
        struct stat info {};
        ASSERT_EQ(stat(target.c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 07777, p.fileMode) << what;
      }
      if (!w.console) {
        EXPECT_NE(run.out.find(p.reason), std::string::npos) << what << "\n" << run.out;
      }
      EXPECT_TRUE(testing::temporariesIn("work").empty()) << what;
    }
  }
}

}  // namespace
}  // namespace brevane
