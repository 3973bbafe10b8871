// The built program against the ways that objects or files could be lost by
// the command line and the console together: names the file cannot hold,
// writers aimed at a saved state, locks through links, waits, signals that
// end a write, outputs that are pipes, endless answers and raw escapes.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "TestSupport.h"
#include "platform/FolderLock.h"
#include "platform/OutputFile.h"
#include "state/SavedStateFormat.h"

namespace brevane {
namespace {

namespace fs = std::filesystem;
using testing::demoObject;
using testing::exists;
using testing::ProgramRun;
using testing::readFile;
using testing::runProgram;
using testing::savedDemo;
using testing::ScratchDirectory;
using testing::temporariesIn;
using testing::writeFile;

const std::string kFile = kSavedStateFileName;

TEST(ReliabilityTest, NoWriterReplacesASavedState) {
  struct Case {
    const char* arguments;
    const char* refused;  // the output named in the message
  };
  const Case cases[] = {
      {"csv /dev/null -o BrevaneSystemSavedState.csv", "BrevaneSystemSavedState.csv"},
      {"search demo -s alt.csv -o BrevaneSystemSavedState.csv", "BrevaneSystemSavedState.csv"},
      {"report demo -s alt.csv -o BrevaneSystemSavedState.csv", "BrevaneSystemSavedState.csv"},
      {"search demo -s alt.csv -o ./alt.csv", "./alt.csv"},
      {"report demo -s alt.csv -o link.csv", "link.csv"},
      {"search demo --csv -s alt.csv -o link.csv", "link.csv"},
      // Another folder's saved state, by its own name or any other.
      {"search demo -o proj/BrevaneSystemSavedState.csv", "proj/BrevaneSystemSavedState.csv"},
      {"search demo --csv -o proj/kept.csv", "proj/kept.csv"},
      {"search --all --csv -o proj/kept.csv", "proj/kept.csv"},
      {"report demo -o proj/BrevaneSystemSavedState.csv", "proj/BrevaneSystemSavedState.csv"},
      {"solve demo -o proj/kept.csv", "proj/kept.csv"},
      {"csv /dev/null -o proj/windows.csv", "proj/windows.csv"},
  };
  for (const Case& c : cases) {
    ScratchDirectory dir;
    writeFile(kFile, savedDemo());
    writeFile("alt.csv", savedDemo() + "\n");
    fs::create_symlink("alt.csv", "link.csv");
    fs::create_directory("proj");
    // The header's line with a Windows line end.
    const std::string demo = savedDemo();
    const std::string windows =
        demo.substr(0, demo.find('\n')) + "\r" + demo.substr(demo.find('\n'));
    const std::pair<std::string, std::string> others[] = {
        {"proj/BrevaneSystemSavedState.csv", savedDemo()},
        {"proj/kept.csv", savedDemo()},
        {"proj/windows.csv", windows}};
    for (const auto& [name, content] : others) writeFile(name, content);
    const ProgramRun run = runProgram(c.arguments, "");
    EXPECT_EQ(run.exitStatus, 1) << c.arguments;
    const bool here = !std::string(c.refused).starts_with("proj/");
    EXPECT_EQ(run.err,
              std::string("brevane: could not write output file ") + c.refused +
                  (here ? ": it is the saved-state file\n" : ": it is a saved-state file\n"))
        << c.arguments;
    EXPECT_EQ(readFile(kFile), savedDemo()) << c.arguments;
    EXPECT_EQ(readFile("alt.csv"), savedDemo() + "\n") << c.arguments;
    for (const auto& [name, content] : others) EXPECT_EQ(readFile(name), content) << c.arguments;
    EXPECT_TRUE(temporariesIn(".").empty()) << c.arguments;
  }
  // The console's search, at its own prompt.
  ScratchDirectory dir;
  fs::create_directory("proj");
  writeFile("proj/kept.csv", savedDemo());
  const testing::BinaryRun run =
      testing::runBinary(testing::kDemoAnswers + "cl\ndemo\nproj/kept.csv\n\nq\n");
  EXPECT_NE(run.output.find("could not write output file proj/kept.csv\n"), std::string::npos);
  EXPECT_EQ(readFile("proj/kept.csv"), savedDemo());
  // A file whose first line only begins like the header is an output like any other.
  writeFile("proj/notes.csv", "Brevane Saved State System File  - do not alter! (a copy)\n");
  EXPECT_EQ(runProgram("search demo -s proj/kept.csv -o proj/notes.csv", "").exitStatus, 0);
}

// Thirty edits at once through a link whose target does not exist yet: each
// must lock the folder the file is written in, or some are lost.
TEST(ReliabilityTest, EditsThroughADanglingLinkAllLand) {
  ScratchDirectory dir;
  fs::create_directory("a");
  fs::create_directory("b");
  fs::create_symlink("../b/state.csv", "a/link.csv");
  std::string script =
      "for i in $(seq 30); do '" BREVANE_BINARY "' new X$i -s a/link.csv 2>/dev/null & done; wait";
  ASSERT_EQ(std::system(script.c_str()), 0);
  const ProgramRun listed = runProgram("list -s b/state.csv", "");
  ASSERT_EQ(listed.exitStatus, 0) << listed.err;
  size_t names = 0;
  for (char c : listed.out) names += c == '\n';
  EXPECT_EQ(names, 30u) << listed.out;
  EXPECT_TRUE(fs::is_symlink("a/link.csv"));
}

// Every command that changes the saved state, when it waits for the lock,
// says so at once with the same words when its standard error is no
// terminal, and once the lock is free makes the change it makes unhindered.
TEST(ReliabilityTest, AnEditWaitingForTheLockSaysWhy) {
  const char* const changes[] = {
      "new waited",
      "set demo --volumes 1,2,3",
      "copy demo twin",
      "rename demo renamed",
      "rm demo",
      "nearest demo --range l1 --into near",
      "nearest demo --ranges l1,r2 --into near",
  };
  for (const char* change : changes) {
    // What it says and leaves with no one else holding the lock.
    std::string unhinderedErr, unhinderedFile;
    {
      ScratchDirectory dir;
      writeFile(kFile, savedDemo());
      const ProgramRun run = runProgram(change, "");
      ASSERT_EQ(run.exitStatus, 0) << change << ": " << run.err;
      unhinderedErr = run.err;
      unhinderedFile = readFile(kFile);
    }
    ScratchDirectory dir;
    writeFile(kFile, savedDemo());
    std::optional<FolderLock> held;
    held.emplace();
    ASSERT_TRUE(held->acquire(kFile).ok());
    const std::string command = std::string("'" BREVANE_BINARY "' ") + change +
                                " >/dev/null 2> waited.err; echo $? > waited.status";
    std::thread edit([&] { std::system(command.c_str()); });
    // The message comes, whole, while the lock is still held; standard
    // error may take it in more than one write. A loaded machine may be
    // slow to start the program: the deadline is generous.
    const std::string notice =
        "brevane: waiting for " + fs::current_path().string() + ", locked by another brevane\n";
    std::string said;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (said.size() < notice.size() && std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
      said = exists("waited.err") ? readFile("waited.err") : "";
    }
    EXPECT_FALSE(exists("waited.status")) << change << ": did not wait";
    EXPECT_EQ(readFile(kFile), savedDemo()) << change << ": changed the file under the lock";
    held.reset();
    edit.join();
    EXPECT_EQ(said, notice) << change;
    EXPECT_EQ(readFile("waited.status"), "0\n") << change;
    EXPECT_EQ(readFile("waited.err"), notice + unhinderedErr) << change;
    EXPECT_EQ(readFile(kFile), unhinderedFile) << change;
  }
}

// Everything the terminal `master` shows within `ms` milliseconds.
std::string shownWithin(int master, int ms) {
  std::string shown;
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  while (std::chrono::steady_clock::now() < until) {
    pollfd ready{master, POLLIN, 0};
    if (poll(&ready, 1, 10) <= 0) continue;
    char bytes[256];
    const ssize_t got = read(master, bytes, sizeof bytes);
    if (got <= 0) break;
    shown.append(bytes, static_cast<size_t>(got));
  }
  return shown;
}

// With its standard error at a terminal (a person watching), a short wait
// for the lock passes without a word; the word comes after a second.
TEST(ReliabilityTest, AtATerminalAnEditSaysWhyItWaitsAfterASecond) {
  ScratchDirectory dir;
  writeFile(kFile, savedDemo());
  const int master = posix_openpt(O_RDWR | O_NOCTTY);
  ASSERT_GE(master, 0);
  ASSERT_EQ(grantpt(master), 0);
  ASSERT_EQ(unlockpt(master), 0);
  const std::string terminal = ptsname(master);
  std::optional<FolderLock> held;
  held.emplace();
  ASSERT_TRUE(held->acquire(kFile).ok());
  const pid_t child = fork();
  if (child == 0) {
    const int err = open(terminal.c_str(), O_RDWR | O_NOCTTY);
    const int out = open("/dev/null", O_WRONLY);
    dup2(out, 1);
    dup2(err, 2);
    execl(BREVANE_BINARY, BREVANE_BINARY, "new", "waited", static_cast<char*>(nullptr));
    _exit(127);
  }
  EXPECT_EQ(shownWithin(master, 600), "") << "said before a second had passed";
  EXPECT_EQ(shownWithin(master, 2000), "brevane: waiting for " + fs::current_path().string() +
                                           ", locked by another brevane\r\n");
  held.reset();
  int status = 0;
  waitpid(child, &status, 0);
  close(master);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_EQ(runProgram("list", "").out, "demo\nwaited\n");
}

// A signal from outside during a write leaves no temporary behind and ends
// the program as the signal does.
TEST(ReliabilityTest, EverySignalThatEndsAWriteRemovesItsTemporary) {
  const int signals[] = {SIGTERM, SIGPIPE, SIGQUIT, SIGALRM, SIGUSR1, SIGUSR2, SIGXCPU, SIGRTMIN};
  for (int signal : signals) {
    ScratchDirectory dir;
    writeFile(kFile, formatSavedState(std::vector<AppData>{testing::everythingAccepted()}));
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // Core dumps of SIGQUIT and SIGXCPU are not wanted here.
      const rlimit noCore{0, 0};
      setrlimit(RLIMIT_CORE, &noCore);
      const char* arguments[] = {BREVANE_BINARY, "search", "big", "-o", "out.txt", nullptr};
      execv(BREVANE_BINARY, const_cast<char* const*>(arguments));
      _exit(127);
    }
    // Wait for the temporary to be there, then signal.
    for (int tries = 0; tries < 1000 && testing::bytesBeingWrittenBy(child) < 0; ++tries) {
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    const bool writing = testing::bytesBeingWrittenBy(child) >= 0;
    kill(child, signal);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    if (!writing || WIFEXITED(status)) {
      ADD_FAILURE() << "signal " << signal << ": the search was not caught mid-write";
      continue;
    }
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << "signal " << signal;
    EXPECT_TRUE(temporariesIn(".").empty()) << "signal " << signal;
    EXPECT_FALSE(exists("out.txt")) << "signal " << signal;
  }
}

// When a command ends, nothing of it is left: no process that holds the old
// content of the file it replaced.
TEST(ReliabilityTest, ACommandLeavesNoProcessHoldingItsFiles) {
  ScratchDirectory dir;
  writeFile(kFile, formatSavedState(std::vector<AppData>{testing::everythingAccepted()}));
  for (int run = 0; run < 2; ++run) {
    ASSERT_EQ(runProgram("search big -o big.txt", "").exitStatus, 0);
  }
  ASSERT_GT(fs::file_size("big.txt"), size_t{8} << 20) << "the old content must be large";
  // Every descriptor of every process, for one that names a file here.
  const std::string here = fs::current_path().string() + "/";
  for (const auto& process : fs::directory_iterator("/proc")) {
    std::error_code error;
    for (const auto& fd : fs::directory_iterator(process.path() / "fd", error)) {
      const fs::path target = fs::read_symlink(fd.path(), error);
      EXPECT_FALSE(!error && target.string().starts_with(here))
          << process.path() << " holds " << target;
    }
  }
}

TEST(ReliabilityTest, AnOutputThatIsAPipeIsWrittenDirectly) {
  ScratchDirectory dir;
  writeFile(kFile, savedDemo());
  const ProgramRun plain = runProgram("search demo -o -", "");
  ASSERT_EQ(plain.exitStatus, 0);
  for (const char* output : {"/dev/stdout", "/dev/fd/1"}) {
    const ProgramRun run = runProgram(std::string("search demo -o ") + output, "");
    EXPECT_EQ(run.exitStatus, 0) << output << ": " << run.err;
    // The heading names the output as given.
    std::string expected = plain.out;
    expected.insert(1, output);
    EXPECT_EQ(run.out, expected) << output;
  }
}

TEST(ReliabilityTest, NamesInMessagesCannotCommandTheTerminal) {
  struct Case {
    const char* arguments;
    std::string err;
  };
  const Case cases[] = {
      {"show \"$(printf '\\033]0;PWNED\\a')\"",
       "brevane: no object named \\x1b]0;PWNED\\x07 in BrevaneSystemSavedState.csv\n"},
      {"rm \"$(printf 'x\\033[2J')\"",
       "brevane: no object named x\\x1b[2J in BrevaneSystemSavedState.csv\n"},
      {"show x -s \"$(printf 'a\\tb')\"",
       "brevane: no saved state here yet: a\\tb: No such file or directory (in DIR); brevane new "
       "NAME -s a\\tb makes one\n"},
      {"\"$(printf '\\033c')\"", "brevane: unknown command '\\x1bc'\nTry 'brevane --help'.\n"},
  };
  for (const Case& c : cases) {
    ScratchDirectory dir;
    writeFile(kFile, savedDemo());
    const ProgramRun run = runProgram(c.arguments, "");
    EXPECT_NE(run.exitStatus, 0) << c.arguments;
    EXPECT_EQ(run.err, testing::inTheWorkingFolder(c.err)) << c.arguments;
  }
}

// An endless line is read in flat memory: the answer is cut and the rest of
// the line dropped, and the dialogue goes on with the next line.
TEST(ReliabilityTest, AnEndlessAnswerIsCutInFlatMemory) {
  ScratchDirectory dir;
  const std::string command =
      "{ head -c 100000000 /dev/zero; printf '\\nq\\n'; } | '" BREVANE_BINARY "' > endless.out";
  ASSERT_EQ(std::system(command.c_str()), 0);
  rusage usage{};
  ASSERT_EQ(getrusage(RUSAGE_CHILDREN, &usage), 0);
  EXPECT_LT(usage.ru_maxrss, 64 * 1024) << "kilobytes at most";
  const std::string out = readFile("endless.out");
  EXPECT_NE(out.find("invalid input\n"), std::string::npos);
  EXPECT_LT(out.size(), size_t{10000});

  // A name longer than an answer keeps its first 1 MiB.
  const std::string name(size_t{3} << 20, 'n');
  // "c", the name, the direction and the fifteen numbers, left empty.
  ProgramRun run = runProgram("", "c\n" + name + "\nr\n" + std::string(15, '\n') + "ls\nq\n");
  EXPECT_EQ(run.exitStatus, 0);
  EXPECT_NE(run.out.find(std::string(size_t{1} << 20, 'n') + "\n"), std::string::npos);
  EXPECT_EQ(run.out.find(std::string((size_t{1} << 20) + 1, 'n')), std::string::npos);
}

// A temporary that cannot be made for any reason but the folder's permission
// leaves the old file as it was: writing in place would lose it.
TEST(ReliabilityTest, ATemporaryNameTooLongKeepsTheOldOutput) {
  ScratchDirectory dir;
  // A folder path so long that the target fits and its temporary's name does not.
  std::string folder = ".";
  while (folder.size() < 4072) {
    folder.push_back('/');
    folder.append(std::min<size_t>(200, 4072 - folder.size()), 'd');
    ASSERT_EQ(mkdir(folder.c_str(), 0755), 0);
  }
  const std::string target = folder + "/" + std::string(15, 'o');
  ASSERT_EQ(target.size(), 4088u);
  writeFile(target, "old content\n");
  // An unnamed file is refused its name at the commit, a named temporary at once.
  OutputFile file;
  Status written = file.open(target);
  if (written.ok()) {
    file.append("new content\n");
    written = file.close();
  }
  EXPECT_EQ(written.error(), ENAMETOOLONG);
  EXPECT_EQ(readFile(target), "old content\n");
  EXPECT_TRUE(temporariesIn(folder).empty());
}

// A small file system mounted for one test, and unmounted after it.
class SmallFileSystem {
 public:
  explicit SmallFileSystem(const std::string& options) {
    fs::create_directory("small");
    mounted_ = mount("brevane-test", "small", "tmpfs", 0, options.c_str()) == 0;
  }
  ~SmallFileSystem() {
    if (mounted_) umount("small");
  }
  bool mounted() const { return mounted_; }

 private:
  bool mounted_ = false;
};

// With no inode left, no temporary can be made: the old output stays whole.
TEST(ReliabilityTest, AFileSystemWithoutInodesKeepsTheOldOutput) {
  BREVANE_NEEDS(geteuid() == 0, "mounting a small file system needs root");
  ScratchDirectory dir;
  SmallFileSystem small("size=1m,nr_inodes=5");
  BREVANE_NEEDS(small.mounted(), "no tmpfs here");
  writeFile("small/out.txt", "old content\n");
  for (int n = 0; n < 10; ++n) writeFile("small/f" + std::to_string(n), "x");
  writeFile(kFile, savedDemo());
  const ProgramRun run = runProgram("search demo -o small/out.txt", "");
  EXPECT_EQ(run.exitStatus, 1);
  EXPECT_EQ(readFile("small/out.txt"), "old content\n");
  // The console's search, which may write in place where a folder refuses it a file.
  const ProgramRun console = runProgram("", "ld\ncl\ndemo\nsmall/out.txt\n\nq\n");
  EXPECT_NE(console.out.find("could not write output file small/out.txt\n"), std::string::npos);
  EXPECT_EQ(readFile("small/out.txt"), "old content\n");
}

// An empty name reads as '' in a message, never as nothing, and an empty
// output name is no output name, for every command alike.
TEST(ReliabilityTest, EmptyNamesAreShownAndAnEmptyOutputIsTheDefault) {
  struct Case {
    const char* arguments;
    const char* err;    // the start of standard error
    const char* out;    // the start of standard output
    const char* wrote;  // the file written, or ""
  };
  const Case cases[] = {
      {"rm ''", "brevane: no object named '' in BrevaneSystemSavedState.csv", "", ""},
      {"solve demo -o ''", "", "demo: 1 of its 14,641 choices", ""},
      {"csv /dev/null -o ''", "", "r1,r2,L1,L2,p1,p2,dvchk,m1,m2\n", ""},
      {"search demo -o ''", "4 of 1,771,561 combinations accepted", "", "app.csv"},
      {"report demo -o ''", "4 of 1,771,561 combinations accepted", "", "report.html"},
  };
  for (const Case& c : cases) {
    ScratchDirectory dir;
    writeFile(kFile, savedDemo());
    const ProgramRun run = runProgram(c.arguments, "");
    EXPECT_TRUE(run.err.starts_with(c.err)) << c.arguments << ": " << run.err;
    EXPECT_TRUE(run.out.starts_with(c.out)) << c.arguments << ": " << run.out;
    EXPECT_EQ(run.err.find("  ("), std::string::npos) << c.arguments << ": " << run.err;
    if (*c.wrote != '\0') {
      EXPECT_TRUE(exists(c.wrote)) << c.arguments;
    }
  }
}

// Under limits of the address space that make each command run out at some
// point from its start to its end: every run either ends as it should or
// says "brevane: out of memory" with status 1, the old files whole and no
// temporary left; none is killed by an uncaught exception.
TEST(ReliabilityTest, RunningOutOfMemoryLeavesEveryFileWhole) {
#ifdef BREVANE_SANITIZED
  GTEST_SKIP() << "the sanitizers' shadow memory needs more address space than any limit here";
#else
  struct Case {
    const char* arguments;
    const char* script;
  };
  const Case cases[] = {
      {"report --all -o page.html", ""},
      {"search --all --csv -o rows.csv", ""},
      {"search site7 -o lines.txt", ""},
      {"new extra", ""},
      {"", "ld\ns\nq\n"},
  };
  ScratchDirectory dir;
  // Objects whose page and rows take some memory.
  std::vector<AppData> objects;
  for (int n = 0; n < 40; ++n) {
    AppData object = demoObject();
    object.setName("site" + std::to_string(n));
    objects.push_back(object);
  }
  const std::string state = formatSavedState(objects);
  const std::pair<std::string, std::string> files[] = {{"page.html", "old page"},
                                                       {"rows.csv", "old rows"},
                                                       {"lines.txt", "old lines"},
                                                       {kFile, state}};
  int starts = 1024;
  for (int fails = starts, ends = 4 << 20; ends - fails > 64;) {
    const int middle = fails + (ends - fails) / 2;
    (runProgram("--version", "", "ulimit -v " + std::to_string(middle)).exitStatus == 0 ? ends
                                                                                        : fails) =
        middle;
    starts = ends;
  }
  for (const Case& c : cases) {
    const std::string command = std::string(c.arguments) + c.script;
    int failures = 0;
    // True when the run in `kib` KiB ran to its end; checks a run that did not.
    const auto endsIn = [&](int kib) {
      for (const auto& [file, old] : files) writeFile(file, old);
      const ProgramRun run = runProgram(c.arguments, c.script, "ulimit -v " + std::to_string(kib));
      if (run.exitStatus == 0) return true;
      const std::string what = command + " in " + std::to_string(kib) + " KiB";
      EXPECT_EQ(run.exitStatus, 1) << what << ": " << run.err;
      EXPECT_TRUE(run.err.ends_with("brevane: out of memory\n")) << what << ": " << run.err;
      ++failures;
      for (const auto& [file, old] : files) EXPECT_EQ(readFile(file), old) << what << ": " << file;
      EXPECT_TRUE(temporariesIn(".").empty()) << what;
      return false;
    };
    // The least limit in which it ends, to 64 KiB, from the least in which
    // the program starts; then the limits just below it.
    int fails = starts, ends = 4 << 20;
    ASSERT_TRUE(endsIn(ends)) << command;
    while (ends - fails > 64) {
      const int middle = fails + (ends - fails) / 2;
      (endsIn(middle) ? ends : fails) = middle;
    }
    for (int below = 1; below <= 8; ++below) endsIn(ends - 64 * below);
    EXPECT_GT(failures, 0) << command << ": memory never ran out in the program";
  }
#endif
}

// The console whose standard output cannot take its text fails, as a
// command does: one message on standard error and status 1.
TEST(ReliabilityTest, AConsoleThatCannotWriteItsOutputFails) {
  struct Case {
    const char* output;  // the shell's redirection of standard output
    const char* reason;
  };
  const Case cases[] = {
      {"> /dev/full", "No space left on device"},
      {">&-", "Bad file descriptor"},
  };
  for (const Case& c : cases) {
    ScratchDirectory dir;
    const std::string command = std::string("printf 'ls\\nq\\n' | '" BREVANE_BINARY "' ") +
                                c.output + " 2> err.txt; echo $? > status.txt";
    ASSERT_EQ(std::system(command.c_str()), 0);
    EXPECT_EQ(readFile("status.txt"), "1\n") << c.output;
    EXPECT_EQ(readFile("err.txt"), std::string("brevane: write error: ") + c.reason + "\n")
        << c.output;
  }
}

}  // namespace
}  // namespace brevane
