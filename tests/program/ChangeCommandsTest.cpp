// `brevane sweep` and `brevane nearest` as a script runs them: the demo's
// figures, an object that accepts nothing brought to balance with --into,
// the errors, and the saved state left alone but for --into.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "TestSupport.h"
#include "platform/FolderLock.h"
#include "state/SavedStateFormat.h"

namespace brevane {
namespace {

using testing::demoObject;
using testing::exists;
using testing::ProgramRun;
using testing::readFile;
using testing::runProgram;
using testing::ScratchDirectory;
using testing::writeFile;

const std::string kFile = kSavedStateFileName;

// The demo, the demo with L1 moved off its window ("away"), one whose R2
// holds one value eleven times ("flat", whose R2 has no step), and three
// whose L1 answers tell a right answer from its near misses: "abut", whose
// shifts that balance are two intervals that meet (-5,292..-792 for 450000
// and -791..+3,709 for 0, in the L1 window 449,209..453,709); "tie", whose
// two values lie 1,000 outside the window on either side; and "none", which
// no choice balances.
std::vector<AppData> objects() {
  AppData away = demoObject();
  away.setName("away");
  away.setData(kL1, 470000, 471000, 1000);
  AppData flat = demoObject();
  flat.setName("flat");
  flat.setData(kR2, 300000, 300000, 0);
  AppData abut = demoObject();
  abut.setName("abut");
  abut.setData(kL1, 450000, 454501, 4501);
  AppData tie = demoObject();
  tie.setName("tie");
  tie.setData(kL1, 448209, 454709, 6500);
  AppData none = demoObject();
  none.setName("none");
  none.setData(kR1, 1, 1, 0);
  none.setData(kL2, 1, 1, 0);
  // The demo's L1 with 445498 beside it, whose shifts 3,711..8,211 leave one
  // shift (+3,710) between them and the demo's margin.
  AppData gap = demoObject();
  gap.setName("gap");
  gap.getData(kL1)[2] = 445498;
  return {demoObject(), away, flat, abut, tie, none, gap};
}

std::string savedObjects() {
  return formatSavedState(objects());
}

TEST(ChangeCommandsTest, TheDemosSweepAndMargins) {
  ScratchDirectory dir;
  writeFile(kFile, savedObjects());
  const ProgramRun csv = runProgram("sweep demo --csv", "");
  ASSERT_EQ(csv.exitStatus, 0) << csv.err;
  std::istringstream lines(csv.out);
  std::string line;
  std::getline(lines, line);
  EXPECT_EQ(line, "range,shift,accepted,distinct,note");
  std::vector<std::string> rows, atZero;
  while (std::getline(lines, line)) {
    rows.push_back(line);
    if (line.find(",0,") == line.find(',')) atZero.push_back(line);
  }
  EXPECT_EQ(rows.size(), 84u);
  EXPECT_EQ(atZero, (std::vector<std::string>{"R1,0,4,4,", "R2,0,4,4,", "L1,0,4,4,", "L2,0,4,4,"}));
  EXPECT_EQ(rows[42], "L1,-10000,0,0,");
  EXPECT_EQ(rows[53], "L1,1000,4,4,");

  const ProgramRun text = runProgram("sweep demo --range l1", "");
  EXPECT_NE(text.out.find("     0              0              4              4  (the object)\n"),
            std::string::npos)
      << text.out;
  EXPECT_TRUE(text.out.ends_with(
      "L1: accepts from -1 to +3 steps of 1,000, most (4 distinct) from 0 to +2\n"
      "L1's 9 slots that hold 0 move too\n"))
      << text.out;

  // At +3 the nine 0s of R2 have all become 300,000: 20 lines of 4 values,
  // no more than the object's own 4, and from +4 18 lines of 2.
  const ProgramRun r2 = runProgram("sweep demo --range r2", "");
  EXPECT_TRUE(r2.out.ends_with(
      "    +3       +300,000             20              4\n"
      "    +4       +400,000             18              2\n"
      "    +5       +500,000             18              2\n"
      "    +6       +600,000             18              2\n"
      "    +7       +700,000              0              0\n"
      "    +8       +800,000              0              0\n"
      "    +9       +900,000              0              0\n"
      "   +10     +1,000,000              0              0\n"
      "R2: accepts from -1 to +6 steps of 100,000, most (4 distinct) from 0 to +3\n"
      "R2's 9 slots that hold 0 move too\n"))
      << r2.out;

  const ProgramRun nearest = runProgram("nearest demo", "");
  EXPECT_EQ(nearest.exitStatus, 0);
  EXPECT_EQ(nearest.out,
            "demo: 4 of 1,771,561 combinations accepted\n"
            "R1 may move from 0 to +1 and still balance (within 1,000 steps of 1)\n"
            "R2 may move from -155,163 to +644,835 and still balance\n"
            "L1 may move from -1,791 to +3,709 and still balance\n"
            "L2 may move from -500 to +3,000 and still balance (within 1,000 steps of 500)\n");
  EXPECT_EQ(runProgram("nearest demo --range r2 --csv", "").out,
            "range,kind,low,high,accepted,distinct,note\nR2,margin,-155163,644835,4,4,\n");
  // Neither touches the saved state.
  EXPECT_EQ(readFile(kFile), savedObjects());
}

TEST(ChangeCommandsTest, AnObjectThatAcceptsNothingIsBroughtToBalance) {
  ScratchDirectory dir;
  writeFile(kFile, savedObjects());
  const ProgramRun nearest = runProgram("nearest away --range l1", "");
  EXPECT_EQ(nearest.out,
            "away: 0 of 1,771,561 combinations accepted\n"
            "L1 must move by -16,291 to balance: 2 lines, 2 distinct, its values then 453709, "
            "454709, -16291, -16291, -16291, -16291, -16291, -16291, -16291, -16291, -16291 "
            "(L1's 9 slots that hold 0 move too)\n");
  const ProgramRun into = runProgram("nearest away --range l1 --into balanced", "");
  EXPECT_EQ(into.exitStatus, 0);
  EXPECT_TRUE(
      into.err.starts_with("brevane: saved balanced, away with L1 moved by -16,291 (8 objects in "))
      << into.err;
  // The fill's 0s move with the rest, and the message says where they went.
  EXPECT_TRUE(into.err.ends_with("): L1's slots 3..11 held 0 and now hold -16291\n")) << into.err;
  const ProgramRun search = runProgram("search balanced -o balanced.txt", "");
  EXPECT_EQ(search.err, "2 of 1,771,561 combinations accepted, written to balanced.txt\n");
}

// sweep's rows and summary: a shift that would leave 32 bits is "not
// possible" (an empty CSV field), a negative --by counts k the other way, and
// an object no shift brings to balance accepts nothing.
TEST(ChangeCommandsTest, SweepsAtTheEndsOfTheIntegersAndTheOtherWay) {
  ScratchDirectory dir;
  writeFile(kFile, savedObjects());
  const std::string head = ": the lines accepted with one range moved, the others as they are\n\n";
  struct Case {
    const char* arguments;
    std::string out;
  };
  const Case cases[] = {
      {"sweep demo --range r1 --by 2147483647 --steps 1 --csv",
       "range,shift,accepted,distinct,note\nR1,-2147483647,0,0,\nR1,0,4,4,\n"
       "R1,2147483647,,,R1 would leave 32 bits\n"},
      {"sweep demo --range r1 --by -2147483648 --steps 1 --csv",
       "range,shift,accepted,distinct,note\nR1,2147483648,,,R1 would leave 32 bits\nR1,0,4,4,\n"
       "R1,-2147483648,0,0,\n"},
      {"sweep demo --range r1 --by 2147483647 --steps 1",
       "demo" + head +
           "R1, by steps of 2,147,483,647:\n"
           "     k          shift       accepted       distinct\n"
           "    -1 -2,147,483,647              0              0\n"
           "     0              0              4              4  (the object)\n"
           "    +1 +2,147,483,647  not possible: R1 would leave 32 bits\n"
           "R1: accepts from 0 to 0 steps of 2,147,483,647, most (4 distinct) at 0\n"},
      {"sweep demo --range l2 --steps 2 --by -500",
       "demo" + head +
           "L2, by steps of 500:\n"
           "     k          shift       accepted       distinct\n"
           "    -2         +1,000              4              4\n"
           "    -1           +500              4              4\n"
           "     0              0              4              4  (the object)\n"
           "    +1           -500              4              4\n"
           "    +2         -1,000              0              0\n"
           "L2: accepts from -2 to +1 steps of 500, most (4 distinct) from -2 to +1\n"},
      {"sweep none --range r2 --steps 1 --by 5 --csv",
       "range,shift,accepted,distinct,note\nR2,-5,0,0,\nR2,0,0,0,\nR2,5,0,0,\n"},
      {"sweep none --range r2 --steps 1 --by 5",
       "none" + head +
           "R2, by steps of 5:\n"
           "     k          shift       accepted       distinct\n"
           "    -1             -5              0              0\n"
           "     0              0              0              0  (the object)\n"
           "    +1             +5              0              0\n"
           "R2: accepts nothing from -1 to +1 steps of 5\n"
           "R2's 9 slots that hold 0 move too\n"},
  };
  for (const Case& c : cases) testing::expectRun(c.arguments, 0, c.out, "");
}

// nearest's answers for L1, exact over every shift: two intervals of shifts
// that meet make one margin, two a shift apart do not, and of two shifts as
// near, the positive one is taken.
TEST(ChangeCommandsTest, NearestJoinsMeetingIntervalsAndTakesThePositiveShiftOnATie) {
  ScratchDirectory dir;
  writeFile(kFile, savedObjects());
  struct Case {
    const char* arguments;
    std::string out;
  };
  const Case cases[] = {
      {"nearest abut --range l1",
       "abut: 2 of 1,771,561 combinations accepted\n"
       "L1 may move from -5,292 to +3,709 and still balance\n"},
      {"nearest abut --range l1 --csv",
       "range,kind,low,high,accepted,distinct,note\nL1,margin,-5292,3709,2,2,\n"},
      {"nearest tie --range l1",
       "tie: 0 of 1,771,561 combinations accepted\n"
       "L1 must move by +1,000 to balance: 2 lines, 2 distinct, its values then 449209, 455709, "
       "1000, 1000, 1000, 1000, 1000, 1000, 1000, 1000, 1000 (L1's 9 slots that hold 0 move "
       "too)\n"},
      {"nearest tie --range l1 --csv",
       "range,kind,low,high,accepted,distinct,note\nL1,nearest,1000,1000,2,2,\n"},
      {"nearest gap --range l1 --csv",
       "range,kind,low,high,accepted,distinct,note\nL1,margin,-1791,3709,4,4,\n"},
  };
  for (const Case& c : cases) testing::expectRun(c.arguments, 0, c.out, "");
}

// --into saves a copy moved by the shift nearest says: none for an object
// that balances (whatever its margin), and the copy then accepts what
// nearest said.
TEST(ChangeCommandsTest, IntoSavesTheCopyMovedByTheShiftNearestGives) {
  ScratchDirectory dir;
  writeFile(kFile, savedObjects());
  struct Case {
    const char* object;
    const char* range;
    const char* shift;
    const char* searched;    // the copy's search
    const char* zeros = "";  // where the slots that held 0 went
  };
  const Case cases[] = {
      {"demo", "r1", "0", "4 of 1,771,561"},
      {"demo", "r2", "0", "4 of 1,771,561"},
      {"demo", "l1", "0", "4 of 1,771,561"},
      {"demo", "l2", "0", "4 of 1,771,561"},
      {"abut", "l1", "0", "2 of 1,771,561"},
      {"tie", "l1", "+1,000", "2 of 1,771,561", ": L1's slots 3..11 held 0 and now hold 1000"},
  };
  size_t count = objects().size();
  for (const Case& c : cases) {
    const std::string copy = std::string(c.object) + "-" + c.range;
    const ProgramRun into = runProgram(
        std::string("nearest ") + c.object + " --range " + c.range + " --into " + copy, "");
    EXPECT_EQ(into.exitStatus, 0) << copy;
    EXPECT_EQ(into.err, "brevane: saved " + copy + ", " + c.object + " with " +
                            (c.range[0] == 'r' ? "R" : "L") + std::string(1, c.range[1]) +
                            " moved by " + c.shift + " (" + std::to_string(++count) +
                            " objects in " + kFile + ")" + c.zeros + "\n")
        << copy;
    const ProgramRun search = runProgram("search " + copy + " -o copy.txt", "");
    EXPECT_EQ(search.err, std::string(c.searched) + " combinations accepted, written to copy.txt\n")
        << copy;
    if (std::string(c.shift) == "0") {
      const ProgramRun shown = runProgram("show " + copy, "");
      const ProgramRun own = runProgram(std::string("show ") + c.object, "");
      EXPECT_EQ(shown.out.substr(shown.out.find('\n')), own.out.substr(own.out.find('\n'))) << copy;
    }
  }
  // The tie's copy holds its L1 values moved up by 1,000.
  EXPECT_NE(runProgram("show tie-l1", "").out.find("449209"), std::string::npos);
}

TEST(ChangeCommandsTest, WrongRequestsSayWhy) {
  ScratchDirectory dir;
  writeFile(kFile, savedObjects());
  const std::string hint = "\nTry 'brevane --help'.\n";
  struct Case {
    const char* arguments;
    int status;
    std::string err;
  };
  const Case cases[] = {
      {"sweep Demo", 1,
       "brevane: no object named Demo in BrevaneSystemSavedState.csv; did you mean demo?\n"},
      {"nearest Demo", 1,
       "brevane: no object named Demo in BrevaneSystemSavedState.csv; did you mean demo?\n"},
      {"sweep flat --range r2", 2,
       "brevane: R2's step (slot 1 less slot 0) is 0: give --by" + hint},
      {"sweep demo --steps 1001", 2,
       "brevane: --steps takes a whole number from 1 to 1000, not '1001'" + hint},
      {"sweep demo --steps x", 2,
       "brevane: --steps takes a whole number from 1 to 1000, not 'x'" + hint},
      {"sweep demo --steps 5x", 2,
       "brevane: --steps takes a whole number from 1 to 1000, not '5x'" + hint},
      {"sweep demo --by 1000.5", 2,
       "brevane: --by takes a whole 32-bit number other than 0, not '1000.5'" + hint},
      {"sweep demo --by 2147483648", 2,
       "brevane: --by takes a whole 32-bit number other than 0, not '2147483648'" + hint},
      {"sweep demo --by 0", 2,
       "brevane: --by takes a whole 32-bit number other than 0, not '0'" + hint},
      {"sweep demo --range m1", 2, "brevane: --range takes r1, r2, l1 or l2, not 'm1'" + hint},
      {"nearest demo --into copy", 2, "brevane: --into needs --range or --ranges" + hint},
      {"sweep demo --ranges r1", 2,
       "brevane: --ranges takes two different ranges of r1, r2, l1 and l2, as r1,l1, not 'r1'" +
           hint},
      {"nearest demo --ranges l1,L1", 2,
       "brevane: --ranges takes two different ranges of r1, r2, l1 and l2, as r1,l1, not "
       "'l1,L1'" +
           hint},
      {"sweep demo --ranges r1,m1", 2,
       "brevane: --ranges takes two different ranges of r1, r2, l1 and l2, as r1,l1, not "
       "'r1,m1'" +
           hint},
      {"sweep demo --ranges r1,l1 --range r1", 2,
       "brevane: --range and --ranges cannot both be given" + hint},
      {"sweep demo --ranges r1,l1 --steps 101", 2,
       "brevane: --steps takes a whole number from 1 to 100, not '101'" + hint},
      {"nearest demo --ranges r1,l1 --steps 1001", 2,
       "brevane: --steps takes a whole number from 1 to 1000, not '1001'" + hint},
      {"sweep demo --ranges r1,l1 --by 1", 2,
       "brevane: --by with --ranges takes two whole 32-bit numbers other than 0, as 1,1000, not "
       "'1'" +
           hint},
      {"nearest demo --ranges r1,l1 --by 1,0 --into copy", 2,
       "brevane: --by with --ranges takes two whole 32-bit numbers other than 0, as 1,1000, not "
       "'1,0'" +
           hint},
      {"sweep flat --ranges l1,r2", 2,
       "brevane: R2's step (slot 1 less slot 0) is 0: give --by" + hint},
      {"nearest flat --ranges l1,r2", 2,
       "brevane: R2's step (slot 1 less slot 0) is 0: give --by" + hint},
      {"nearest Demo --ranges r1,l1", 1,
       "brevane: no object named Demo in BrevaneSystemSavedState.csv; did you mean demo?\n"},
      {"nearest none --ranges r1,l2 --by 1,1 --steps 2 --into copy", 1,
       "brevane: no pair of R1 and L2 within 2 steps each balances for none\n"},
      {"swep demo --ranges r1,l1", 2,
       "brevane: unknown command 'swep'; did you mean 'sweep'?" + hint},
      {"sweep demo --range r1,l1", 2,
       "brevane: --range takes r1, r2, l1 or l2, not 'r1,l1'" + hint},
      {"nearest away --range l1 --into demo", 1,
       "brevane: an object named demo exists in BrevaneSystemSavedState.csv\n"},
      {"nearest none --range l1 --into copy", 1,
       "brevane: no shift of L1 balances none: no r1, L2, m1 and m2 of this object satisfy m1 = "
       "m2 \u00d7 (L2 div r1) + (278091 div r1): change R1 or L2\n"},
      {"nearest none --range l2 --into copy", 1,
       "brevane: no shift of L2 balances none: no multiple of 1 within 1,000 steps balances\n"},
      {"nearest Demo --range l1 --into copy", 1,
       "brevane: no object named Demo in BrevaneSystemSavedState.csv; did you mean demo?\n"},
      {"nearest demo --by 3", 2, "brevane: --steps and --by need --ranges" + hint},
      {"nearest --range l1 --into copy", 2, "brevane: nearest needs the name of an object" + hint},
      {"nearest Away --range l1 --into copy", 1,
       "brevane: no object named Away in BrevaneSystemSavedState.csv; did you mean away?\n"},
      // An output that cannot be written is found before the copy is saved.
      {"nearest away --range l1 --into balanced -o nodir/out.txt", 1,
       "brevane: could not write output file nodir/out.txt: No such file or directory\n"},
  };
  for (const Case& c : cases) testing::expectRun(c.arguments, c.status, "", c.err);
  // 1,000 steps each way is the most a sweep takes.
  const ProgramRun longest = runProgram("sweep demo --range l1 --steps 1000 --csv", "");
  EXPECT_EQ(longest.exitStatus, 0) << longest.err;
  EXPECT_EQ(std::count(longest.out.begin(), longest.out.end(), '\n'), 1 + 2001);
  // --by gives the step of a range that has none: its 11 values of 300000
  // with the demo's two L1 values, in the r2 window 244,837..644,835 from
  // 300000 - 55,163 up.
  const ProgramRun by = runProgram("sweep flat --range r2 --by 100000 --steps 2 --csv", "");
  EXPECT_EQ(by.out,
            "range,shift,accepted,distinct,note\nR2,-200000,0,0,\nR2,-100000,0,0,\nR2,0,22,2,\n"
            "R2,100000,22,2,\nR2,200000,22,2,\n");
  EXPECT_EQ(readFile(kFile), savedObjects());
}

// --into decides from the one read it makes under the folder's lock: a
// change made while it waits for the lock is what it checks, answers and
// copies, never a state it read before.
TEST(ChangeCommandsTest, IntoAnswersAndCopiesTheStateReadUnderTheLock) {
  BREVANE_SKIP_WITHOUT_POSIX("a shell line with redirections");
  AppData zeroInR1 = demoObject();
  zeroInR1.setName("away");
  zeroInR1.setData(kR1, 0, 10, 1);
  AppData balancing = demoObject();
  balancing.setName("away");
  struct Case {
    const char* what;
    AppData awayBecomes;
    int status;
    std::string said;
  };
  const Case cases[] = {
      {"a 0 put into R1", zeroInR1, 1,
       "brevane: cannot search away: R1 and L2 must hold no 0 (division by zero)\n"},
      {"values that balance", balancing, 0,
       "brevane: saved balanced, away with L1 moved by 0 (3 objects in "
       "BrevaneSystemSavedState.csv)\n"},
  };
  for (const Case& c : cases) {
    ScratchDirectory dir;
    writeFile(kFile, savedObjects());
    const std::vector<AppData> changed = {demoObject(), c.awayBecomes};
    std::optional<FolderLock> held;
    held.emplace();
    ASSERT_TRUE(held->acquire(kFile).ok());
    const std::string command = "'" BREVANE_BINARY
                                "' nearest away --range l1 --into balanced -o answer.txt "
                                "2> into.err; echo $? > into.status";
    std::thread into([&] { std::system(command.c_str()); });
    std::string waiting;
    for (int tries = 0; tries < 500 && waiting.empty(); ++tries) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
      waiting = exists("into.err") ? readFile("into.err") : "";
    }
    ASSERT_NE(waiting, "") << c.what << ": nearest --into did not wait for the lock";
    writeFile(kFile, formatSavedState(changed));
    held.reset();
    into.join();
    EXPECT_EQ(readFile("into.status"), std::to_string(c.status) + "\n") << c.what;
    EXPECT_EQ(readFile("into.err"), waiting + c.said) << c.what;
    if (c.status != 0) {
      EXPECT_FALSE(exists("answer.txt")) << c.what;
      EXPECT_EQ(readFile(kFile), formatSavedState(changed)) << c.what;
      continue;
    }
    // The answer is the changed object's, and so is the copy.
    EXPECT_EQ(readFile("answer.txt"), runProgram("nearest away --range l1", "").out) << c.what;
    EXPECT_EQ(runProgram("show balanced", "").out.substr(8),
              runProgram("show away", "").out.substr(4))
        << c.what;
  }
}

// Two ranges at once, on an object no single range brings to balance: R1
// by -3 with L1 by +40,000 does, and --into saves that copy.
TEST(ChangeCommandsTest, TwoRangesAtOnceBalanceTheSite) {
  ScratchDirectory dir;
  writeFile(kFile, savedObjects());
  ASSERT_EQ(runProgram("new site --r1 5:15 --r2 100000:600000:50000 --l1 400000:410000:1000 "
                       "--l2 2000:7000:500",
                       "")
                .exitStatus,
            0);
  const std::string state = readFile(kFile);
  const ProgramRun text = runProgram("nearest site --ranges r1,l1", "");
  EXPECT_EQ(text.exitStatus, 0);
  EXPECT_EQ(text.out,
            "site: 0 of 1,771,561 combinations accepted\n"
            "R1 by -3 with L1 by +40,000 (3 + 40 steps) balances: 8 lines, 8 distinct\n");
  struct Case {
    const char* arguments;
    std::string out;
  };
  const Case cases[] = {
      {"nearest site --ranges r1,l1 --csv",
       "range_a,range_b,kind,shift_a,shift_b,accepted,distinct,note\n"
       "R1,L1,nearest,-3,40000,8,8,\n"},
      {"nearest site --ranges r1,l1 --steps 39 --csv",
       "range_a,range_b,kind,shift_a,shift_b,accepted,distinct,note\n"
       "R1,L1,none,,,,,no pair of R1 and L1 within 39 steps each balances\n"},
      {"nearest demo --ranges l1,r2 --csv",
       "range_a,range_b,kind,shift_a,shift_b,accepted,distinct,note\n"
       "L1,R2,object,0,0,4,4,\n"},
      // The same pair in steps of 1 and 10,000: 4 steps of L1.
      {"nearest site --ranges r1,l1 --by 1,10000",
       "site: 0 of 1,771,561 combinations accepted\n"
       "R1 by -3 with L1 by +40,000 (3 + 4 steps) balances: 8 lines, 8 distinct\n"},
      {"sweep site --ranges r1,l1 --steps 1 --csv",
       "range_a,shift_a,range_b,shift_b,accepted,distinct,note\n"
       "R1,-1,L1,-1000,0,0,\nR1,-1,L1,0,0,0,\nR1,-1,L1,1000,0,0,\n"
       "R1,0,L1,-1000,0,0,\nR1,0,L1,0,0,0,\nR1,0,L1,1000,0,0,\n"
       "R1,1,L1,-1000,0,0,\nR1,1,L1,0,0,0,\nR1,1,L1,1000,0,0,\n"},
      // R1 of 1..11 cannot move down: its cells say why.
      {"sweep demo --ranges r1,l2 --steps 1 --csv",
       "range_a,shift_a,range_b,shift_b,accepted,distinct,note\n"
       "R1,-1,L2,-500,,,R1 would hold 0\nR1,-1,L2,0,,,R1 would hold 0\n"
       "R1,-1,L2,500,,,R1 would hold 0\n"
       "R1,0,L2,-500,4,4,\nR1,0,L2,0,4,4,\nR1,0,L2,500,4,4,\n"
       "R1,1,L2,-500,4,4,\nR1,1,L2,0,4,4,\nR1,1,L2,500,4,4,\n"},
      {"sweep demo --ranges r1,l2 --steps 1",
       "demo: the distinct lines accepted with R1 and L2 moved, the others as they are\n\n"
       "  R1 \\ L2   -1    0   +1\n"
       "       -1    x    x    x\n"
       "        0    4  [4]    4\n"
       "       +1    4    4    4\n"
       "rows: R1 by steps of 1; columns: L2 by steps of 500\n"
       "a cell: its distinct lines (k thousands, M millions), . none accepted,\n"
       "x not possible, [ ] the object\n"
       "x: R1 would hold 0\n"
       "fewest steps in the map: the object balances as it is: 4 lines, 4 distinct\n"},
  };
  for (const Case& c : cases) testing::expectRun(c.arguments, 0, c.out, "");
  // Plain nearest: no single range balances, so its text ends with the best
  // pair of all six and the command that saves it; one range asked for, or
  // the CSV, keep to their rows.
  const ProgramRun plain = runProgram("nearest site", "");
  EXPECT_EQ(plain.exitStatus, 0);
  const std::string advice =
      "two ranges at once: R1 by -3 with L1 by +40,000 (3 + 40 steps) balances: 8 lines, 8 "
      "distinct (brevane nearest site --ranges r1,l1 --into NEW saves it)\n";
  EXPECT_TRUE(
      plain.out.starts_with("site: 0 of 1,771,561 combinations accepted\nR1: no shift "
                            "balances: no multiple of 1 within 1,000 steps balances\n"))
      << plain.out;
  EXPECT_TRUE(
      plain.out.ends_with("\nL2: no shift balances: no multiple of 500 within 1,000 "
                          "steps balances\n" +
                          advice))
      << plain.out;
  EXPECT_EQ(runProgram("nearest site --range l1", "").out.find("two ranges"), std::string::npos);
  const ProgramRun csv = runProgram("nearest site --csv", "");
  EXPECT_EQ(std::count(csv.out.begin(), csv.out.end(), '\n'), 5) << csv.out;
  EXPECT_TRUE(csv.out.starts_with("range,kind,low,high,accepted,distinct,note\nR1,none,"));
  // The console off a terminal says nothing of it: no note, not a byte more
  // on standard output than the search's own display.
  const ProgramRun console =
      runProgram("",
                 "c\nsite\nr\n5\n15\n1\n100000\n600000\n50000\n400000\n410000\n1000\n2000\n7000\n"
                 "500\n\n\n\ncl\nsite\nsite.txt\n\nq\nq\n");
  EXPECT_EQ(console.exitStatus, 0);
  EXPECT_EQ(console.err, "");
  EXPECT_EQ(console.out.find("two ranges"), std::string::npos);
  EXPECT_EQ(console.out.find("note:"), std::string::npos);
  EXPECT_NE(console.out.find("90.9 % complete"), std::string::npos) << console.out;
  // None of those touched the file; --into saves the moved copy, which then
  // accepts what nearest said.
  EXPECT_EQ(readFile(kFile), state);
  const ProgramRun into = runProgram("nearest site --ranges r1,l1 --into fixed", "");
  EXPECT_EQ(into.exitStatus, 0);
  EXPECT_EQ(into.out, text.out);
  EXPECT_EQ(into.err,
            "brevane: saved fixed, site with R1 moved by -3 and L1 by +40,000 (9 "
            "objects in BrevaneSystemSavedState.csv)\n");
  EXPECT_EQ(runProgram("search fixed -o fixed.txt", "").err,
            "8 of 1,771,561 combinations accepted, written to fixed.txt\n");
  const ProgramRun shown = runProgram("show fixed", "");
  EXPECT_NE(shown.out.find(" 2  100000  440000  2000"), std::string::npos) << shown.out;
  // A copy of an object that balances is unmoved.
  const ProgramRun same = runProgram("nearest demo --ranges l1,r2 --into same", "");
  EXPECT_EQ(same.err,
            "brevane: saved same, demo with L1 moved by 0 and R2 by 0 (10 objects in "
            "BrevaneSystemSavedState.csv)\n");
}

// --into holds the folder's lock from its read to its write, as copy does:
// copies made at the same time by both all land.
TEST(ChangeCommandsTest, CopiesIntoTheFileAtTheSameTimeAllLand) {
  BREVANE_SKIP_WITHOUT_POSIX("a shell running commands at once");
  ScratchDirectory dir;
  writeFile(kFile, savedObjects());
  const std::string program = std::string("'") + BREVANE_BINARY + "'";
  std::string script;
  for (int writer = 0; writer < 4; ++writer) {
    const std::string w = std::to_string(writer);
    script += "(for n in 1 2 3 4 5 6 7 8; do " + program + " nearest away --range l1 --into n" + w +
              "-$n && " + program + " nearest away --ranges r2,l1 --into p" + w + "-$n && " +
              program + " copy demo c" + w + "-$n || exit 1; done) & ";
  }
  script += "for job in 1 2 3 4; do wait -n || exit 1; done";
  writeFile("at-once.sh", script + "\n");
  ASSERT_EQ(std::system("bash at-once.sh >/dev/null 2>&1"), 0);
  std::vector<AppData> saved;
  ASSERT_TRUE(parseSavedState(readFile(kFile), &saved).ok());
  EXPECT_EQ(saved.size(), objects().size() + 4 * 8 * 3);
}

}  // namespace
}  // namespace brevane
