// brevane new, set, copy, rename and rm, run on the built binary.

#include <gtest/gtest.h>
#ifndef _WIN32
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <chrono>
#include <filesystem>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "TestSupport.h"
#include "state/SavedStateFormat.h"

namespace brevane {
namespace {

namespace fs = std::filesystem;
using testing::ProgramRun;
using testing::readFile;
using testing::runProgram;
using testing::ScratchDirectory;
using testing::writeFile;

// Runs edit commands in scratch folders and judges them by what they leave in the saved state, in
// most tests along with the exit status and the exact words on standard error. The expected file
// comes from one of three places: a console session given the same edit, the text that was there
// before, or objects built here and compared with the parsed file. File names are relative, so a
// ScratchDirectory has to exist before the first write or run. The last two tests start processes
// of their own, to check that edits made at once are all kept and that a killed edit leaves a file
// that still parses.
const std::string kFile = kSavedStateFileName;
const std::string kHint = "Try 'brevane --help'.\n";

// The saved state that a console session with `script` leaves, in a folder of its own.
std::string savedByTheConsole(const std::string& before, const std::string& script) {
  ScratchDirectory dir;
  if (!before.empty()) writeFile(kFile, before);
  // The closing s and q are added here, so a script must end back at the console's main menu. The
  // check is an EXPECT because gtest's ASSERT macros need a function that returns void; after a
  // failure the file is still read and compared.
  EXPECT_EQ(testing::runBinary(script + "s\nq\n").exitStatus, 0);
  return readFile(kFile);
}

// The saved state that the commands leave, run one after another.
std::string savedByCommands(const std::string& before, const std::vector<std::string>& commands) {
  ScratchDirectory dir;
  if (!before.empty()) writeFile(kFile, before);
  for (const std::string& command : commands) {
    ProgramRun run = runProgram(command, "");
    // A failed command is reported with its own text, and the ones after it still run on whatever
    // file it left.
    EXPECT_EQ(run.exitStatus, 0) << command << ": " << run.err;
  }
  return readFile(kFile);
}

// The console's kDemoAnswers must describe this same object. R1 has no step and counts by 1, so
// 1:11 fills eleven slots; L2 does too, as (5001 - 1) / 500 + 1 = 11; R2 and L1 get two values
// each.
const std::string kDemoNew =
    "new demo --direction l --r1 1:11 --r2 300000:400000:100000 --l1 450000:451000:1000 "
    "--l2 1:5001:500 --volumes 1,2,3";

TEST(EditCommandsTest, EachCommandSavesWhatTheConsoleSaves) {
  const std::vector<AppData> two = {testing::demoObject(), testing::everythingAccepted()};
  const std::string state = formatSavedState(two);
  struct Case {
    const char* what;
    std::vector<std::string> commands;
    std::string script;  // the same through the console's dialogues, after "ld"
  };
  // A blank answer stands for an option left out: the 15 empty lines of the second case are three
  // answers for each of four ranges and three volumes. Creating asks for the volumes in the
  // option's order, but the dv dialogue is answered 5, 4, 6 for --volumes 4,5,6, so there the
  // right one comes before the left.
  const Case cases[] = {
      {"new, all given", {kDemoNew}, testing::kDemoAnswers},
      {"new, nothing given", {"new blank"}, "c\nblank\nr\n" + std::string(15, '\n')},
      {"new, a step left out and a range of two",
       {"new pier --r1 5:6 --l2 -3:3:3 --volumes -1,0,1"},
       "c\npier\nr\n5\n6\n\n\n\n\n\n\n\n-3\n3\n3\n-1\n0\n1\n"},
      {"set a range, the direction and the volumes",
       {"set demo --r2 7:9 --direction r --volumes 4,5,6"},
       "v\ndemo\nev\nr2\n7\n9\n\nev\ndv\n5\n4\n6\nb\n"},
      {"rename", {"rename big huge"}, "v\nbig\nen\nhuge\nb\n"},
      {"rm", {"rm demo"}, "r\ndemo\n"},
  };
  for (const Case& c : cases) {
    // The label decides the starting state, so a case whose label begins with "new" runs without a
    // file and without the "ld" that loads one. Rewording a label can change what its case does.
    const bool fromEmpty = std::string(c.what).starts_with("new");
    // "new" starts from no file at all; the others from the two objects.
    const std::string consoleScript = fromEmpty ? c.script : "ld\n" + c.script;
    std::string byConsole = savedByTheConsole(fromEmpty ? "" : state, consoleScript);
    // This must match the label in the table word for word. The direction is then patched into the
    // console's file: six characters replace six at the first match, which relies on demo being
    // the first object. If the pattern were not there, replace would throw on npos.
    if (std::string(c.what) == "set a range, the direction and the volumes") {
      // The console has no question for the direction alone.
      byConsole.replace(byConsole.find("\nl\n11\n"), 6, "\nr\n11\n");
    }
    EXPECT_EQ(savedByCommands(fromEmpty ? "" : state, c.commands), byConsole) << c.what;
  }
}

// A fill of fewer than eleven slots says which keep their values, since the
// search takes those too: a set's from before, a new object's zeros, with
// the way to fill all eleven; a range of one value throughout says nothing.
TEST(EditCommandsTest, AFillSaysWhichSlotsKeepTheirValues) {
  struct Case {
    const char* arguments;
    std::string err;
  };
  const std::string changed = "brevane: changed demo (1 object in " + kFile + ")\n";
  // The demo's R1 is 1 to 11, so 5:6 fills slots 1 and 2 and leaves 3 to 11 in the rest. Its R2 is
  // 300000, 400000 and then zeros, so 1:10 leaves the 0 in slot 11. A step of 0, as in 7:7:0,
  // fills every slot and earns no note. For a new object the note on the fill comes before those
  // on zeros, and the result comes last.
  const Case cases[] = {
      {"set demo --r1 5:6",
       "note: R1 slots 3..11 keep 3..11 from before; the search takes all eleven\n" + changed},
      {"set demo --r2 1:10",
       "note: R2 slot 11 keeps 0 from before; the search takes all eleven\n" + changed},
      {"set demo --l1 7:7:0", changed},
      {"new fresh --r2 1:2",
       "note: R2 slots 3..11 hold 0; the search takes all eleven (a step of 0 fills all eleven "
       "with one value)\n"
       "note: R1 holds 0 in 11 of its 11 values; a search needs no 0 in R1 or L2\n"
       "note: L2 holds 0 in 11 of its 11 values; a search needs no 0 in R1 or L2\n"
       "brevane: added fresh (2 objects in " +
           kFile + ")\n"},
  };
  for (const Case& c : cases) {
    ScratchDirectory dir;
    // Written anew for each case, since the slots a note reports depend on the demo's own values
    // and an earlier set would change them.
    writeFile(kFile, formatSavedState(std::vector<AppData>{testing::demoObject()}));
    const ProgramRun run = runProgram(c.arguments, "");
    EXPECT_EQ(run.exitStatus, 0) << c.arguments;
    EXPECT_EQ(run.err, c.err) << c.arguments;
  }
}

TEST(EditCommandsTest, ACopyKeepsEveryField) {
  ScratchDirectory dir;
  AppData odd = testing::demoObject();
  // The semicolon, space and carriage return check that a name survives saving, parsing and
  // copying unchanged.
  odd.setName("odd; name\r");
  odd.setDirection("l");
  // The right and gross volumes are the two ends of the 32-bit range, so a narrowing or a sign
  // slip on the way through the file would show.
  odd.setData(kVolumes, -7, 2147483647, -2147483648);
  writeFile(kFile, formatSavedState(std::vector<AppData>{odd}));
  // Passed as a list, so the name with its space and carriage return stays one argument.
  ProgramRun run = runProgram(std::vector<std::string>{"copy", "odd; name\r", "twin"}, "");
  EXPECT_EQ(run.exitStatus, 0) << run.err;
  // The name is shown with its carriage return escaped.
  EXPECT_EQ(run.err, "brevane: copied odd; name\\r to twin (2 objects in " + kFile + ")\n");
  std::vector<AppData> objects;
  ASSERT_TRUE(parseSavedState(readFile(kFile), &objects).ok());
  // Fatal, because the lines below index both objects. The copy is expected after its source,
  // differing from it in the name alone.
  ASSERT_EQ(objects.size(), 2u);
  AppData twin = odd;
  twin.setName("twin");
  EXPECT_EQ(objects[0], odd);
  EXPECT_EQ(objects[1], twin);
}

TEST(EditCommandsTest, WrongInputSaysWhyAndLeavesTheFileAsItWas) {
  struct Case {
    const char* arguments;
    std::string err;
    int status;
  };
  const std::string load = "brevane: cannot load ";
  // Status 1 means the command was well formed but the saved state refused it; status 2 means the
  // command line itself was wrong, and the hint follows. 1:2147483648 is one past the largest
  // 32-bit number, and 1:+2 shows that a plus sign is not taken.
  const Case cases[] = {
      {"new demo", "brevane: an object named demo exists in " + kFile + "\n", 1},
      {"copy demo big", "brevane: an object named big exists in " + kFile + "\n", 1},
      {"rename big demo", "brevane: an object named demo exists in " + kFile + "\n", 1},
      {"set ghost --r1 1:2", "brevane: no object named ghost in " + kFile + "\n", 1},
      {"rm ghost", "brevane: no object named ghost in " + kFile + "\n", 1},
      {"copy ghost x", "brevane: no object named ghost in " + kFile + "\n", 1},
      {"rm demo -s half.csv", load + "half.csv: it ends inside record 1 of 3\n", 1},
      {"set demo -s missing.csv",
       "brevane: no saved state here yet: missing.csv: No such file or directory (in DIR); "
       "brevane new NAME -s missing.csv makes one\n",
       1},
      {"new x --r1 1",
       "brevane: option '--r1' needs LOW:HIGH or LOW:HIGH:STEP, whole 32-bit "
       "numbers, not '1'\n" +
           kHint,
       2},
      {"new x --r1 1:2:3:4",
       "brevane: option '--r1' needs LOW:HIGH or LOW:HIGH:STEP, whole 32-bit "
       "numbers, not '1:2:3:4'\n" +
           kHint,
       2},
      {"new x --l2 1:2147483648",
       "brevane: option '--l2' needs LOW:HIGH or LOW:HIGH:STEP, whole "
       "32-bit numbers, not '1:2147483648'\n" +
           kHint,
       2},
      {"new x --r2 1:+2",
       "brevane: option '--r2' needs LOW:HIGH or LOW:HIGH:STEP, whole 32-bit "
       "numbers, not '1:+2'\n" +
           kHint,
       2},
      {"new x --l1 1.5:2",
       "brevane: option '--l1' needs LOW:HIGH or LOW:HIGH:STEP, whole 32-bit "
       "numbers, not '1.5:2'\n" +
           kHint,
       2},
      {"set demo --volumes 1,2",
       "brevane: option '--volumes' needs LEFT,RIGHT,GROSS, three whole "
       "32-bit numbers, not '1,2'\n" +
           kHint,
       2},
      {"new x --direction L", "brevane: option '--direction' needs r or l, not 'L'\n" + kHint, 2},
      {"new x --r1", "brevane: option '--r1' needs a value\n" + kHint, 2},
      {"new x --bogus", "brevane: unknown option '--bogus'\n" + kHint, 2},
      {"copy demo --r1 1:2", "brevane: unknown option '--r1'\n" + kHint, 2},
      {"new", "brevane: new needs the name of an object\n" + kHint, 2},
      {"copy demo", "brevane: copy needs the name of an object and a new name\n" + kHint, 2},
      {"rm demo big", "brevane: unexpected argument 'big'\n" + kHint, 2},
  };
  for (const Case& c : cases) {
    ScratchDirectory dir;
    const std::vector<AppData> two = {testing::demoObject(), testing::everythingAccepted()};
    writeFile(kFile, formatSavedState(two));
    // Its third line announces three records and none follow, hence "inside record 1 of 3". It is
    // made for every case, and compared at the end like the main file.
    writeFile("half.csv", "x\n\n3\n");
    const std::string before = readFile(kFile);
    ProgramRun run = runProgram(c.arguments, "");
    EXPECT_EQ(run.exitStatus, c.status) << c.arguments;
    // The expected text of the missing.csv case holds DIR where the message names the folder,
    // which differs from run to run; inTheWorkingFolder settles the two before they are compared.
    EXPECT_EQ(run.err, testing::inTheWorkingFolder(c.err)) << c.arguments;
    EXPECT_EQ(run.out, "") << c.arguments;
    EXPECT_EQ(readFile(kFile), before) << c.arguments;
    EXPECT_EQ(readFile("half.csv"), "x\n\n3\n") << c.arguments;
  }
}

// A change that would make a file no reader takes is refused in the same
// words by every command that adds an object, and the file stays as it was.
TEST(EditCommandsTest, AnAddTheReaderWouldRefuseLeavesTheFileAsItWas) {
  ScratchDirectory dir;
  // The demo and 999,999 records named n that hold no value: the most a
  // saved state may hold.
  const std::string demo = testing::savedDemo();
  // Steps past three newlines to the start of the demo's record, so the lines before it can be
  // replaced by ones with the full count.
  const size_t records = demo.find('\n', demo.find('\n', demo.find('\n') + 1) + 1) + 1;
  std::string full = "Brevane Saved State System File  - do not alter!\n\n" +
                     std::to_string(kMaxSavedRecords) + "\n" +
                     demo.substr(records, demo.size() - records - 1);
  // Starting at 1 leaves room for the demo, so the total is exactly kMaxSavedRecords. Each record
  // is 20 lines, the name and 19 empty ones. The repeated name must be acceptable to the reader,
  // or the commands would fail on loading and not on the limit.
  for (int32_t n = 1; n < kMaxSavedRecords; ++n) full += "n\n" + std::string(19, '\n');
  full += "4";
  writeFile(kFile, full);
  const std::string refused = "brevane: the saved state would hold more than 1,000,000 objects\n";
  const std::string zeros =
      "note: R1 holds 0 in 11 of its 11 values; a search needs no 0 in R1 or L2\n"
      "note: L2 holds 0 in 11 of its 11 values; a search needs no 0 in R1 or L2\n";
  // Only new has notes before the refusal, as x is given neither R1 nor L2. The demo already holds
  // values in both, and the nearest commands reach the limit through --into.
  const std::pair<const char*, std::string> cases[] = {
      {"new x", zeros + refused},
      {"copy demo twin", refused},
      {"nearest demo --range l1 --into near", refused},
      {"nearest demo --ranges l1,r2 --into near", refused},
  };
  for (const auto& [arguments, err] : cases) {
    const ProgramRun run = runProgram(arguments, "");
    EXPECT_EQ(run.exitStatus, 1) << arguments;
    EXPECT_EQ(run.err, err) << arguments;
    EXPECT_EQ(run.out, "") << arguments;
  }
  // One comparison after the loop serves all four commands, since none of them may touch the file.
  EXPECT_EQ(readFile(kFile), full);
}

// Every edit command at once: each writer adds, changes, copies, renames
// and removes its own objects while the others do theirs. An edit that read
// the file outside the lock would undo another's, and an object would be
// missing, left over or hold another's volumes.
TEST(EditCommandsTest, CommandsAtTheSameTimeLoseNoChange) {
  BREVANE_SKIP_WITHOUT_POSIX("fork; the Windows lock's test is FileSeamWin32Test");
#ifndef _WIN32
  // The folder starts with no saved state, so the first new commands of the eight writers also
  // compete to create it.
  ScratchDirectory dir;
  constexpr int kWriters = 8;
  constexpr int kRounds = 50;
  std::vector<pid_t> writers;
  for (int w = 0; w < kWriters; ++w) {
    const pid_t pid = fork();
    // The child has to leave through _exit: falling out of this block would make it start writers
    // of its own and then run the rest of the test program a second time.
    if (pid == 0) {
      for (int n = 0; n < kRounds; ++n) {
        // Writer and round make the id unique, for example 3-17, so no two writers touch the same
        // object and any clash comes from the shared file alone.
        const std::string id = std::to_string(w) + "-" + std::to_string(n);
        std::vector<std::string> round = {
            "new w" + id + " --r1 1:11 --l2 1:11",
            "set w" + id + " --volumes " + std::to_string(w) + "," + std::to_string(n) + ",7",
            "copy w" + id + " c" + id,
            "rename c" + id + " r" + id,
        };
        // Every other round's first object goes again.
        if (n % 2 == 1) round.push_back("rm w" + id);
        for (const std::string& edit : round) {
          const std::string command = "'" BREVANE_BINARY "' " + edit + " 2>/dev/null";
          if (std::system(command.c_str()) != 0) _exit(1);
        }
      }
      _exit(0);
    }
    writers.push_back(pid);
  }
  for (pid_t pid : writers) {
    int status = 0;
    waitpid(pid, &status, 0);
    // WEXITSTATUS means something only after a normal exit, so WIFEXITED is asked first. A writer
    // exits with 1 at its first failed edit.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  std::vector<AppData> objects;
  ASSERT_TRUE(parseSavedState(readFile(kFile), &objects).ok());
  // Every round leaves its r object, which has the volumes because the copy is made after the set;
  // even rounds keep the w object too. That makes 8 * 50 + 8 * 25 = 600 objects.
  std::map<std::string, AppData> expected;
  for (int w = 0; w < kWriters; ++w) {
    for (int n = 0; n < kRounds; ++n) {
      const std::string id = std::to_string(w) + "-" + std::to_string(n);
      AppData object("r" + id);
      object.setData(kR1, 1, 11, 1);
      object.setData(kL2, 1, 11, 1);
      object.setData(kVolumes, w, n, 7);
      expected.emplace(object.getName(), object);
      if (n % 2 == 1) continue;
      object.setName("w" + id);
      expected.emplace(object.getName(), object);
    }
  }
  EXPECT_EQ(objects.size(), expected.size());
  for (const AppData& object : objects) {
    const auto wanted = expected.find(object.getName());
    if (wanted == expected.end()) {
      ADD_FAILURE() << "left over: " << object.getName();
      continue;
    }
    EXPECT_EQ(object, wanted->second) << object.getName();
    // Erasing each match makes a second object of the same name count as left over, and whatever
    // remains after the loop was lost. Order is not compared, as it depends on how the writers
    // interleave.
    expected.erase(wanted);
  }
  for (const auto& [name, object] : expected) ADD_FAILURE() << "lost: " << name;
#endif
}

TEST(EditCommandsTest, AKillHalfWayLeavesTheOldFileOrTheNew) {
  BREVANE_SKIP_WITHOUT_POSIX("fork and SIGKILL");
#ifndef _WIN32
  ScratchDirectory dir;
  // A large state makes loading and saving take long enough for a kill to land in the middle of
  // them.
  std::vector<AppData> many(100000, testing::demoObject());
  for (size_t n = 0; n < many.size(); ++n) many[n].setName("site " + std::to_string(n));
  writeFile(kFile, formatSavedState(many));
  for (int delay = 0; delay < 8; ++delay) {
    const pid_t pid = fork();
    if (pid == 0) {
      freopen("/dev/null", "w", stderr);
      // execl puts the program in the child's place, so the signal reaches it directly and not a
      // shell around it.
      execl(BREVANE_BINARY, BREVANE_BINARY, "new", ("added" + std::to_string(delay)).c_str(),
            static_cast<char*>(nullptr));
      _exit(127);
    }
    // Waits 20, 60 and so on up to 300 milliseconds, so the kills fall at different stages of the
    // edit.
    std::this_thread::sleep_for(std::chrono::milliseconds(20 + 40 * delay));
    // SIGKILL cannot be caught, so the program gets no chance to tidy up. If it has already ended,
    // its pid stays reserved until waitpid, and the signal hits no other process.
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    std::vector<AppData> objects;
    ASSERT_TRUE(parseSavedState(readFile(kFile), &objects).ok()) << delay;
    EXPECT_TRUE(objects.size() == many.size() || objects.size() == many.size() + 1) << delay;
    // The file is carried into the next round, so the expected count grows when the edit got
    // through. Only the size of many is used from here on, so the filler needs no proper name.
    many.resize(objects.size(), testing::demoObject());
  }
#endif
}

}  // namespace
}  // namespace brevane
