// The built program against the faults that could lose or damage a person's
// objects or files: links and protected files, signals during a save, stale
// temporary files, files that are not regular or are huge, file-size limits,
// and names that the platform would cut.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "TestSupport.h"
#include "platform/FileReplacement.h"
#include "state/SavedStateFormat.h"

namespace brevane {
namespace {

namespace fs = std::filesystem;
using testing::BinaryRun;
using testing::demoObject;
using testing::kDemoAnswers;
using testing::kMenuPrompt;
using testing::ProgramRun;
using testing::readFile;
using testing::runBinary;
using testing::savedDemo;
using testing::ScratchDirectory;
using testing::temporariesIn;
using testing::writeFile;

// Puts the working folder or the process into a state that could cost a person data, runs the
// built program there and checks what is left on disk. After a save the state must be complete,
// after a failed or interrupted one it must be as before, and no temporary of the save may stay.
// Where output is checked, often only its ending is compared with the messages below. A
// ScratchDirectory comes first in each test or case, as the files are named relative to it.
const std::string kFile = kSavedStateFileName;
const std::string kLoaded = "previous envioronment state has been loaded.\n\n";
const std::string kLoadError = "Error loading previous state. \n\n";
const std::string kSaveError = "could not save state to BrevaneSystemSavedState.csv\n\n";
// A 1 GB address-space limit; the sanitizers' shadow memory cannot live under one.
#ifdef BREVANE_SANITIZED
const std::string kAddressSpaceLimit = "";
#else
// The shell's ulimit -v counts units of 1024 bytes, so this is 1 GiB. It is handed to runBinary as
// a command of its own, to take effect before the program starts.
const std::string kAddressSpaceLimit = "ulimit -v 1048576";
#endif

TEST(FaultTest, ASaveThroughALinkReplacesItsTarget) {
  struct Case {
    const char* what;
    const char* link;  // where the link points
    bool targetExists;
  };
  // The save must land in the file at the end of the chain; for the dangling link that means
  // creating data/new.csv.
  const Case cases[] = {
      {"link into a folder", "data/state.csv", true},
      {"link to a link", "second-link", true},
      {"dangling link", "data/new.csv", false},
  };
  for (const Case& c : cases) {
    ScratchDirectory dir;
    fs::create_directory("data");
    if (c.targetExists) writeFile("data/state.csv", "old");
    fs::create_symlink("data/state.csv", "second-link");
    fs::create_symlink(c.link, kFile);
    BinaryRun run = runBinary(kDemoAnswers + "s\nq\n");
    EXPECT_EQ(run.exitStatus, 0) << c.what;
    // A save that renamed its result onto kFile itself would leave a plain file here and the old
    // data at the target.
    EXPECT_TRUE(fs::is_symlink(kFile)) << c.what;
    EXPECT_EQ(fs::read_symlink(kFile).string(), c.link) << c.what;
    EXPECT_EQ(readFile(c.targetExists ? "data/state.csv" : "data/new.csv"), savedDemo()) << c.what;
    // A temporary could lie beside the link or beside its target, so both folders are searched.
    EXPECT_TRUE(temporariesIn(".").empty() && temporariesIn("data").empty()) << c.what;
  }
}

TEST(FaultTest, ASaveKeepsTheFilesPermissions) {
  // Mode 0444 forbids writing in place, but a file can still be replaced when its folder is
  // writable, so the save must succeed and leave the mode at 0444.
  for (mode_t mode : {mode_t{0600}, mode_t{0640}, mode_t{0444}}) {
    ScratchDirectory dir;
    writeFile(kFile, "old");
    ASSERT_EQ(chmod(kFile.c_str(), mode), 0);
    BinaryRun run = runBinary(kDemoAnswers + "s\nq\n");
    EXPECT_EQ(run.exitStatus, 0);
    struct stat info {};
    ASSERT_EQ(stat(kFile.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, mode) << std::oct << mode;
    EXPECT_EQ(info.st_uid, getuid());
    EXPECT_EQ(readFile(kFile), savedDemo()) << std::oct << mode;
  }
}

// Writes a saved-state file of `count` objects with long names.
void writeLargeState(int count) {
  std::vector<AppData> objects;
  objects.reserve(static_cast<size_t>(count));
  for (int n = 0; n < count; ++n) {
    AppData object = demoObject();
    object.setName("site " + std::to_string(n) + std::string(40, 'x'));
    objects.push_back(object);
  }
  writeFile(kFile, formatSavedState(objects));
}

TEST(FaultTest, ASignalDuringASaveLeavesNoTemporary) {
  for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
    ScratchDirectory dir;
    writeLargeState(30000);
    const std::string before = readFile(kFile);
    std::string script = "ld\n";
    for (int n = 0; n < 200; ++n) script += "s\n";
    writeFile("script.in", script + "q\n");
    pid_t pid = fork();
    if (pid == 0) {
      int in = open("script.in", O_RDONLY);
      int out = open("/dev/null", O_WRONLY);
      dup2(in, 0);
      dup2(out, 1);
      execl(BREVANE_BINARY, BREVANE_BINARY, static_cast<char*>(nullptr));
      _exit(127);
    }
    // Strike as soon as a save has made its temporary.
    bool struck = false;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!struck && std::chrono::steady_clock::now() < deadline) {
      if (testing::bytesBeingWrittenBy(pid) >= 0) {
        kill(pid, signal);
        struck = true;
      }
    }
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(struck) << "no save was seen in progress";
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << signal;
    EXPECT_TRUE(temporariesIn(".").empty()) << signal;
    EXPECT_EQ(readFile(kFile), before) << signal;
  }
}

// A SIGKILL while a save waits for its folder's flush, after the exchange
// and before the old content's name is removed, leaves that name; the next
// write of the file removes it, on either kind of writer.
TEST(FaultTest, AKillDuringTheFolderFlushLeavesATemporaryTheNextWriteRemoves) {
  ScratchDirectory dir;
  writeFile(kFile, savedDemo());
  const std::string before = readFile(kFile);
  const char* earlier = std::getenv("LD_PRELOAD");
  const std::string preload =
      (earlier != nullptr && *earlier != '\0' ? std::string(earlier) + ":" : "") +
      BREVANE_DELAY_FOLDER_SYNC;
  pid_t pid = fork();
  if (pid == 0) {
    setenv("LD_PRELOAD", preload.c_str(), 1);
    int out = open("/dev/null", O_WRONLY);
    dup2(out, 1);
    dup2(out, 2);
    execl(BREVANE_BINARY, BREVANE_BINARY, "set", "demo", "--volumes", "7,8,9",
          static_cast<char*>(nullptr));
    _exit(127);
  }
  // Strike once the new content is in place and the old one still has a name.
  bool struck = false;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (!struck && std::chrono::steady_clock::now() < deadline) {
    if (!temporariesIn(".").empty() && readFile(kFile) != before) {
      kill(pid, SIGKILL);
      struck = true;
    }
  }
  int status = 0;
  waitpid(pid, &status, 0);
  ASSERT_TRUE(struck) << "the save's folder flush was never seen";
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
  const std::vector<std::string> left = temporariesIn(".");
  ASSERT_EQ(left.size(), 1u);
  EXPECT_EQ(readFile(left.front()), before);

  const ProgramRun next = testing::runProgram("set demo --volumes 4,5,6", "");
  EXPECT_EQ(next.exitStatus, 0) << next.err;
  EXPECT_TRUE(temporariesIn(".").empty());
}

TEST(FaultTest, ASaveRemovesStaleTemporariesAndKeepsLiveOnes) {
  ScratchDirectory dir;
  const std::string stale = temporaryName(kFile, 999999, 0);
  const std::string live = temporaryName(kFile, 1, 0);
  writeFile(stale, "left by a killed save");
  writeFile(live, "a save in progress");
  // This process holds the live one as a running save does.
  int held = open(live.c_str(), O_RDONLY);
  // Only the live temporary is locked. The lock lasts as long as this descriptor is open, so the
  // close has to wait until the run is over.
  ASSERT_EQ(flock(held, LOCK_EX), 0);
  BinaryRun run = runBinary(kDemoAnswers + "s\nq\n");
  close(held);
  EXPECT_EQ(run.exitStatus, 0);
  EXPECT_FALSE(testing::exists(stale));
  EXPECT_EQ(readFile(live), "a save in progress");
  EXPECT_EQ(readFile(kFile), savedDemo());
}

TEST(FaultTest, LoadRefusesWhatIsNotASavedStateFile) {
  // Each refusal must come at once, under a 1 GB address-space limit, and
  // leave the object that the session created.
  struct Case {
    const char* what;
    void (*make)();
  };
  // A plain open of a FIFO waits for a writer and /dev/zero never ends, so neither may be read
  // like a file. The ten million records are declared over only 1700 lines, so the declared count
  // must not decide how much memory is taken. A full record has 20 lines, so 20 * 1000001 line
  // ends hold one record more than the million that the next test loads.
  const Case cases[] = {
      {"a FIFO", [] { mkfifo(kFile.c_str(), 0600); }},
      {"/dev/zero", [] { fs::create_symlink("/dev/zero", kFile); }},
      {"a directory", [] { fs::create_directory(kFile); }},
      {"a sparse 2 GB file",
       [] {
         writeFile(kFile, "x\n\n1\n");
         fs::resize_file(kFile, std::uintmax_t{2} << 30);
       }},
      {"ten million records declared",
       [] { writeFile(kFile, "x\n\n10000000\n" + std::string(17 * 100, '\n')); }},
      {"more records held than may be",
       [] { writeFile(kFile, "x\n\n1\n" + std::string(20 * 1000001, '\n')); }},
      {"a password file",
       [] {
         writeFile(kFile, "root:x:0:0:root:/root:/bin/bash\nbin:x:2:2::/bin:\nsys:x:3:3::/dev:\n");
       }},
      {"a search output",
       [] { writeFile(kFile, testing::searchHeading("out.txt", "demo") + testing::kDemoLines); }},
  };
  for (const Case& c : cases) {
    ScratchDirectory dir;
    c.make();
    // The object "keep" is made before the load, and the ls after it shows that a refused load did
    // not clear the list.
    BinaryRun run =
        runBinary("c\nkeep\nr\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\nld\nls\nq\n", kAddressSpaceLimit);
    EXPECT_EQ(run.exitStatus, 0) << c.what;
    const std::string ending = "\n" + kLoadError + kMenuPrompt + "\nkeep\n" + kMenuPrompt + "\n";
    // Without this check a short output would make the subtraction below wrap round, and substr
    // would throw.
    ASSERT_GE(run.output.size(), ending.size()) << c.what;
    EXPECT_EQ(run.output.substr(run.output.size() - ending.size()), ending) << c.what;
  }
}

TEST(FaultTest, TheLargestAllowedLoadFitsUnderAnAddressSpaceLimit) {
  ScratchDirectory dir;
  // A million minimal records: 17 lines each, the last one's closing lines missing.
  std::string text = "x\n\n1000000\n";
  // Each record is 17 lines and three closing ones, which the last record leaves out; the text
  // comes to about 20 MB.
  for (int n = 0; n < 1000000; ++n)
    text += std::string(17, '\n') + (n + 1 < 1000000 ? "\n\n\n" : "");
  writeFile(kFile, text);
  BinaryRun run = runBinary("ld\nq\n", kAddressSpaceLimit);
  EXPECT_EQ(run.exitStatus, 0);
  EXPECT_EQ(run.output, kMenuPrompt + "\n" + kLoaded + kMenuPrompt + "\n");
}

TEST(FaultTest, AFileSizeLimitGivesTheProgramsOwnMessages) {
  ScratchDirectory dir;
  writeFile(kFile, "old");
  // Three objects make a saved state of over 512 bytes, and the search of
  // the everything-accepted object writes 132 MB; the limit is 512 bytes.
  BinaryRun run = runBinary(testing::kEverythingAcceptedAnswers + kDemoAnswers + kDemoAnswers +
                                "cl\nbig\nbig.csv\n\ns\nq\n",
                            "ulimit -f 1");
  // Writing past a file-size limit raises SIGXFSZ, which by default ends the process. Status 0
  // shows that the program lived on to report both failed writes.
  EXPECT_EQ(run.exitStatus, 0);
  const std::string ending = testing::fullProgress() + "could not write output file big.csv\n\n" +
                             kMenuPrompt + "\n" + kSaveError + kMenuPrompt + "\n";
  ASSERT_GE(run.output.size(), ending.size());
  EXPECT_EQ(run.output.substr(run.output.size() - ending.size()), ending);
  EXPECT_EQ(readFile(kFile), "old");
  // No part of the search's output stays to take the space the save needed.
  EXPECT_FALSE(testing::exists("big.csv"));
  EXPECT_TRUE(temporariesIn(".").empty());
}

TEST(FaultTest, ANameWithANulByteOpensNoFile) {
  ScratchDirectory dir;
  writeFile("notes.txt", "my notes");
  // The length is needed because the constructor would otherwise stop at the NUL: 9 characters,
  // the NUL and 4 more make 14.
  const std::string name("notes.txt\0.csv", 14);
  BinaryRun run = runBinary(kDemoAnswers + "cl\ndemo\n" + name + "\n\nq\n");
  EXPECT_EQ(run.exitStatus, 0);
  // No progress stands between the prompt and the message, so the name must be refused before the
  // search runs.
  const std::string ending =
      "Please hit enter to start.could not write output file " + name + "\n\n" + kMenuPrompt + "\n";
  ASSERT_GE(run.output.size(), ending.size());
  EXPECT_EQ(run.output.substr(run.output.size() - ending.size()), ending);
  // C file functions end a name at its first NUL, so passing this one on would open notes.txt.
  EXPECT_EQ(readFile("notes.txt"), "my notes");
}

TEST(FaultTest, SharedNamesKeepEachObjectsValues) {
  ScratchDirectory dir;
  // A second "demo" with values of its own; then "pier", renamed in its view
  // onto the same name and edited there.
  const std::string second = "c\ndemo\nr\n2\n2\n\n3\n3\n\n4\n4\n\n5\n5\n\n6\n7\n8\n";
  const std::string pier = "c\npier\nr\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n";
  // After the rename two earlier objects are also named demo, or "demo" twice before it in the
  // list, so the edit of R1 must follow the object in view and not look it up by name.
  BinaryRun run =
      runBinary(kDemoAnswers + second + pier + "v\npier\nen\ndemo\nev\nr1\n9\n9\n\nb\ns\nq\n");
  EXPECT_EQ(run.exitStatus, 0);
  AppData other("demo");
  other.setData(kR1, 2, 2, 1);
  other.setData(kR2, 3, 3, 1);
  other.setData(kL1, 4, 4, 1);
  other.setData(kL2, 5, 5, 1);
  other.setData(kVolumes, 6, 7, 8);
  AppData renamed("demo");
  renamed.setData(kR1, 9, 9, 1);
  const std::vector<AppData> objects = {demoObject(), other, renamed};
  EXPECT_EQ(readFile(kFile), formatSavedState(objects));
}

TEST(FaultTest, NoOutputWritesOverTheSavedState) {
  struct Case {
    const char* name;  // the output name typed
    bool stateExists;
  };
  // The first five names all lead to the saved-state file, through other spellings, a symbolic
  // link or a hard link, so comparing names would not be enough. In the last case that file does
  // not exist yet, and its name is an ordinary output name.
  const Case cases[] = {
      {"BrevaneSystemSavedState.csv", true},
      {"./BrevaneSystemSavedState.csv", true},
      {"sub/../BrevaneSystemSavedState.csv", true},
      {"link.csv", true},
      {"hard.csv", true},
      {"BrevaneSystemSavedState.csv", false},
  };
  for (const Case& c : cases) {
    ScratchDirectory dir;
    fs::create_directory("sub");
    if (c.stateExists) {
      writeFile(kFile, savedDemo());
      fs::create_symlink(kFile, "link.csv");
      fs::create_hard_link(kFile, "hard.csv");
    }
    for (const char* where : {"cl\ndemo\n", "v\ndemo\nc\n"}) {
      // The first route has just written its output under this name, and the second would find it
      // there as an existing file. On the first pass there is nothing to remove, which is no
      // error.
      if (!c.stateExists) fs::remove(kFile);
      // From the view, b goes back to the menu, where q can end the session.
      const std::string script = kDemoAnswers + where + c.name + "\n\n" +
                                 (std::string(where).starts_with("v") ? "b\n" : "") + "q\n";
      BinaryRun run = runBinary(script);
      EXPECT_EQ(run.exitStatus, 0) << c.name;
      const std::string refusal =
          std::string("Please hit enter to start.could not write output file ") + c.name + "\n\n";
      // This check and the next work both ways: with a state file the refusal must appear and no
      // progress, without one the reverse.
      EXPECT_EQ(run.output.find(refusal) != std::string::npos, c.stateExists)
          << c.name << " " << where;
      EXPECT_EQ(run.output.find("% complete") == std::string::npos, c.stateExists) << c.name;
      if (c.stateExists) {
        EXPECT_EQ(readFile(kFile), savedDemo()) << c.name;
      } else {
        EXPECT_EQ(readFile(kFile), testing::searchHeading(c.name, "demo") + testing::kDemoLines);
      }
    }
    // Every command-line output refuses it too.
    for (const char* command : {"search demo -o ", "report demo -o ", "csv /dev/null -o "}) {
      // The search and report commands take demo from the saved-state file, so they can be tried
      // only where one exists.
      if (!c.stateExists) break;
      testing::ProgramRun run = testing::runProgram(command + std::string(c.name), "");
      EXPECT_EQ(run.exitStatus, 1) << command << c.name;
      EXPECT_EQ(run.err, std::string("brevane: could not write output file ") + c.name +
                             ": it is the saved-state file\n")
          << command;
      EXPECT_EQ(readFile(kFile), savedDemo()) << command << c.name;
    }
  }
}

}  // namespace
}  // namespace brevane
