// brevane list, search and csv, run on the built binary.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "state/SavedStateFormat.h"

namespace brevane {
namespace {

namespace fs = std::filesystem;
using testing::demoObject;
using testing::kDemoLines;
using testing::ProgramRun;
using testing::readFile;
using testing::runProgram;
using testing::ScratchDirectory;
using testing::writeFile;

// Ends the message of a command line that could not be understood; in the tables below those runs
// exit with 2, and messages without it go with 1 or 0.
const std::string kHint = "Try 'brevane --help'.\n";
// The demo's accepted lines are two R2 values by two L1 values, the rest being equal. dvchk falls
// by the 100,000 that r2 rises, from -34430 to -134430, and does not change with L1.
const std::string kDemoCsv =
    "r1,r2,L1,L2,p1,p2,dvchk,m1,m2\n"
    "11,300000,450000,4501,1,1,-34430,49412,59\n"
    "11,300000,451000,4501,1,1,-34430,49412,59\n"
    "11,400000,450000,4501,1,1,-134430,49412,59\n"
    "11,400000,451000,4501,1,1,-134430,49412,59\n";

// The files in the working directory but the scripts of runProgram.
std::vector<std::string> files() {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(".")) {
    names.push_back(entry.path().filename().string());
  }
  // A directory is iterated in no particular order, so the names are sorted to let two listings be
  // compared with ==.
  std::sort(names.begin(), names.end());
  return names;
}

// A saved-state file with the demo object, one that cannot be searched, and `more`.
void writeState(const std::string& path, std::vector<AppData> more = {}) {
  // Only L2 is filled, with 1..11, so R1 keeps its eleven 0s and is the one reason that a search
  // refuses this object.
  AppData zero("zero");
  zero.setData(kL2, 1, 11, 1);
  std::vector<AppData> objects = {demoObject(), zero};
  objects.insert(objects.end(), more.begin(), more.end());
  writeFile(path, formatSavedState(objects));
}

TEST(BatchCommandsTest, ListSearchAndCsv) {
  ScratchDirectory dir;
  writeState(kSavedStateFileName);
  // What "cl" writes for the demo object into cl.txt, in a console session.
  ASSERT_EQ(runProgram("", "ld\ncl\ndemo\ncl.txt\n\nq\n").exitStatus, 0);
  const std::string console = readFile("cl.txt");
  // Removed so that the search case below has to create cl.txt itself; the text kept in `console`
  // is what it must then match byte for byte.
  fs::remove("cl.txt");

  struct Case {
    const char* arguments;
    std::string out;
    std::string err;
    const char* file;  // the file written, when not standard output
    std::string contents;
  };
  // The figure is 11 to the sixth power. This message goes to standard error even when the lines
  // go to a file, so that with "-o -" standard output holds the lines and nothing else.
  const std::string demoFound = "4 of 1,771,561 combinations accepted, written to ";
  const Case cases[] = {
      {"list", "demo\nzero\n", "", nullptr, ""},
      {"search demo -o cl.txt", "", demoFound + "cl.txt\n", "cl.txt", console},
      {"search demo", "", demoFound + "app.csv\n", "app.csv",
       testing::searchHeading("", "demo") + kDemoLines},
      {"search -o - demo", testing::searchHeading("", "demo") + kDemoLines,
       demoFound + "standard output\n", nullptr, ""},
      {"search demo --csv -o demo.csv", "", demoFound + "demo.csv\n", "demo.csv", kDemoCsv},
      {"search demo --csv -o -", kDemoCsv, demoFound + "standard output\n", nullptr, ""},
      {"csv cl.txt", kDemoCsv, "", nullptr, ""},
      {"csv cl.txt -o from-text.csv", "", "", "from-text.csv", kDemoCsv},
  };
  // The cases share one directory and their order matters: "csv cl.txt" reads the file that
  // "search demo -o cl.txt" wrote earlier in the table.
  for (const Case& c : cases) {
    ProgramRun run = runProgram(c.arguments, "");
    EXPECT_EQ(run.exitStatus, 0) << c.arguments;
    EXPECT_EQ(run.out, c.out) << c.arguments;
    EXPECT_EQ(run.err, c.err) << c.arguments;
    if (c.file != nullptr) {
      EXPECT_EQ(readFile(c.file), c.contents) << c.arguments;
    }
  }
  // csv reads standard input without IN, and for "-".
  for (const char* arguments : {"csv", "csv -"}) {
    ProgramRun run = runProgram(arguments, console);
    EXPECT_EQ(run.out, kDemoCsv) << arguments;
  }
  ProgramRun saved = runProgram("list -s " + std::string(kSavedStateFileName), "");
  EXPECT_EQ(saved.out, "demo\nzero\n");
}

TEST(BatchCommandsTest, ListWritesNamesOnlyOnceTheFileProvedWhole) {
  ScratchDirectory dir;
  // More bytes of names than list holds at once: it reads the file twice.
  std::vector<AppData> objects;
  std::string names;
  for (int n = 0; n < 90; ++n) {
    AppData object = demoObject();
    // The number in front keeps the names distinct. Ninety names of a little over 100,000 bytes
    // come to about 9 MB of output.
    object.setName(std::to_string(n) + std::string(100000, 'x'));
    names += object.getName() + "\n";
    objects.push_back(object);
  }
  const std::string text = formatSavedState(objects);
  struct Case {
    std::string text;
    std::string out;
    std::string err;
  };
  // The second text is cut at the last " R1", so 89 records are whole before the fault appears. A
  // list that printed names while reading would already have written them, but the expected output
  // is empty.
  const Case cases[] = {
      {text, names, ""},
      // Ends inside the last record: not one name.
      {text.substr(0, text.rfind(" R1")), "",
       "brevane: cannot load BrevaneSystemSavedState.csv: it ends inside record 90 of 90\n"},
  };
  for (const Case& c : cases) {
    writeFile(kSavedStateFileName, c.text);
    ProgramRun run = runProgram("list", "");
    EXPECT_EQ(run.exitStatus, c.err.empty() ? 0 : 1);
    // Sizes are compared first and the text only as a condition, so a failure does not print
    // megabytes of names.
    EXPECT_EQ(run.out.size(), c.out.size());
    EXPECT_TRUE(run.out == c.out);
    EXPECT_EQ(run.err, c.err);
  }
}

TEST(BatchCommandsTest, ShowTellsEverythingOfAnObject) {
  ScratchDirectory dir;
  writeState(kSavedStateFileName);
  ProgramRun run = runProgram("show demo", "");
  EXPECT_EQ(run.exitStatus, 0);
  EXPECT_EQ(run.err, "");
  // The m1 and m2 columns follow from R1 and L2 of the same row by whole-number division: 98824 /
  // 2 is 49412 in row 2, and 179266 / 501 is 357. The 0s in R2 and L1 do not stop a search; the
  // last line still says ready.
  EXPECT_EQ(run.out,
            "demo\n"
            "downdrift: l\n"
            "volumes: left 1, right 2, gross 3\n"
            "R1      R2      L1    L2     m1      m2\n"
            " 1  300000  450000     1  98824  179266\n"
            " 2  400000  451000   501  49412     357\n"
            " 3       0       0  1001  32941     179\n"
            " 4       0       0  1501  24706     119\n"
            " 5       0       0  2001  19764      89\n"
            " 6       0       0  2501  16470      71\n"
            " 7       0       0  3001  14117      59\n"
            " 8       0       0  3501  12353      51\n"
            " 9       0       0  4001  10980      44\n"
            "10       0       0  4501   9882      39\n"
            "11       0       0  5001   8984      35\n"
            "search: ready\n");
  run = runProgram("show zero", "");
  EXPECT_EQ(run.exitStatus, 0);
  // With R1 at 0 there is nothing to divide by, so m1 shows "-", while L2 at 1 still gives m2 its
  // full 179266.
  EXPECT_NE(run.out.find("\n 0   0   0   1   -  179266\n"), std::string::npos) << run.out;
  EXPECT_TRUE(run.out.ends_with("search: refused, R1 holds 0 in 11 of its 11 values\n")) << run.out;
}

// Every case checks four things: the exit status, an empty standard output, the exact message, and
// that no file name has appeared or gone. Status 2 marks a wrong command line and 1 a request that
// failed; listing a saved state that does not exist yet counts as success. After "--" an argument
// is a name even if it starts with a dash, which is why "-- -o" is reported as a second name and
// not as an option without its value.
TEST(BatchCommandsTest, ErrorsSayWhyAndLeaveNoOutput) {
  struct Case {
    const char* arguments;
    std::string err;
    int status;
  };
  const std::string load = "brevane: cannot load ";
  const Case cases[] = {
      // No saved state yet lists nothing, and says how to make one.
      {"list -s missing.csv",
       "brevane: no saved state here yet: missing.csv: No such file or directory (in DIR); "
       "brevane new NAME -s missing.csv makes one\n",
       0},
      {"show demo -s /no/such.csv",
       "brevane: no saved state here yet: /no/such.csv: No such file or directory; brevane new "
       "NAME -s /no/such.csv makes one\n",
       1},
      {"search demo -s half.csv -o out.txt", load + "half.csv: it ends inside record 1 of 3\n", 1},
      {"list -s out.txt", load + "out.txt: line 3 holds no count of objects\n", 1},
      {"search demo -s folder -o out.txt", load + "folder: not a regular file\n", 1},
      {"search ghost -o out.txt", "brevane: no object named ghost in BrevaneSystemSavedState.csv\n",
       1},
      {"search zero -o out.txt",
       "brevane: cannot search zero: R1 and L2 must hold no 0 (division by zero)\n", 1},
      {"search demo -o no/such/out.txt",
       "brevane: could not write output file no/such/out.txt: No such file or directory\n", 1},
      {"search demo -o folder", "brevane: could not write output file folder: Is a directory\n", 1},
      {"csv bad.txt -o out.txt", "brevane: bad.txt:5: not a search output line\n", 1},
      {"csv missing.txt", "brevane: cannot read missing.txt: No such file or directory\n", 1},
      {"search demo --bogus", "brevane: unknown option '--bogus'\n" + kHint, 2},
      {"search", "brevane: search needs the name of an object\n" + kHint, 2},
      // A second name makes a family, which only the CSV form writes.
      {"search demo extra", "brevane: several names need --csv\n" + kHint, 2},
      {"search demo -o", "brevane: option '-o' needs a file name\n" + kHint, 2},
      {"list extra", "brevane: unexpected argument 'extra'\n" + kHint, 2},
      {"csv a.txt b.txt", "brevane: unexpected argument 'b.txt'\n" + kHint, 2},
      {"csv --csv", "brevane: unknown option '--csv'\n" + kHint, 2},
      {"show", "brevane: show needs the name of an object\n" + kHint, 2},
      {"report", "brevane: report needs the name of an object\n" + kHint, 2},
      {"report ghost", "brevane: no object named ghost in BrevaneSystemSavedState.csv\n", 1},
      {"report zero", "brevane: cannot search zero: R1 and L2 must hold no 0 (division by zero)\n",
       1},
      {"report demo -o no/such/r.html",
       "brevane: could not write output file no/such/r.html: No such file or directory\n", 1},
      {"report demo -o BrevaneSystemSavedState.csv",
       "brevane: could not write output file BrevaneSystemSavedState.csv: it is the saved-state "
       "file\n",
       1},
      {"report demo --csv", "brevane: unknown option '--csv'\n" + kHint, 2},
      {"show demo extra", "brevane: unexpected argument 'extra'\n" + kHint, 2},
      {"show ghost", "brevane: no object named ghost in BrevaneSystemSavedState.csv\n", 1},
      {"show demo -s out.txt", load + "out.txt: line 3 holds no count of objects\n", 1},
      {"search -o out.txt -- -odd",
       "brevane: no object named -odd in BrevaneSystemSavedState.csv\n", 1},
      {"search demo -- -o", "brevane: several names need --csv\n" + kHint, 2},
      {"show demo -- -o", "brevane: unexpected argument '-o'\n" + kHint, 2},
  };
  for (const Case& c : cases) {
    // A fresh directory for each case, so that a file left behind by one cannot be taken for part
    // of the next one's starting state.
    ScratchDirectory dir;
    writeState(kSavedStateFileName);
    // The third line promises 3 objects and the file stops there, hence "inside record 1 of 3".
    writeFile("half.csv", "x\n\n3\n");
    // A search output that is already there serves twice: as the target that failing commands
    // name, and as a file that is no saved state.
    writeFile("out.txt", testing::searchHeading("out.txt", "demo") + kDemoLines);
    fs::create_directory("folder");
    writeFile("bad.txt", "\tx\n\tdemo\n\n" + kDemoLines.substr(0, 80) + "oops\n");
    // Taken after the setup and before the run, so the comparison below shows a partial or
    // temporary output that was left behind.
    const std::vector<std::string> before = files();
    ProgramRun run = runProgram(c.arguments, "");
    EXPECT_EQ(run.exitStatus, c.status) << c.arguments;
    EXPECT_EQ(run.out, "") << c.arguments;
    EXPECT_EQ(run.err, testing::inTheWorkingFolder(c.err)) << c.arguments;
    EXPECT_EQ(files(), before) << c.arguments;
  }
}

TEST(BatchCommandsTest, AMissingNameSuggestsTheNearestStoredOne) {
  struct Case {
    const char* arguments;
    std::string suggested;
  };
  const std::string missing = " in BrevaneSystemSavedState.csv";
  const Case cases[] = {
      // The one that differs in case alone, though alt0 is as few edits away and first.
      {"search Alt3 -o out.txt", "; did you mean alt3?"},
      {"rm Alt3", "; did you mean alt3?"},
      // One edit from alt3, two from alt0.
      {"show alt33", "; did you mean alt3?"},
      // One edit from each of five: no guess.
      {"show alt", ""},
  };
  // Names that differ only in their last digit, so a typed name can be close to one of them or
  // equally close to all five.
  std::vector<AppData> alts;
  for (const char* name : {"alt0", "alt1", "alt2", "alt3", "alt4"}) alts.emplace_back(name);
  for (const Case& c : cases) {
    ScratchDirectory dir;
    writeState(kSavedStateFileName, alts);
    const std::string state = readFile(kSavedStateFileName);
    ProgramRun run = runProgram(c.arguments, "");
    // Drops the command word; the expected message then cuts at the next space, so "search Alt3 -o
    // out.txt" yields "Alt3".
    const std::string typed =
        std::string(c.arguments).substr(std::string(c.arguments).find(' ') + 1);
    EXPECT_EQ(run.exitStatus, 1) << c.arguments;
    EXPECT_EQ(run.err, "brevane: no object named " + typed.substr(0, typed.find(' ')) + missing +
                           c.suggested + "\n")
        << c.arguments;
    // Matters most for rm: a suggestion is only text, and the object it names must still be in the
    // file.
    EXPECT_EQ(readFile(kSavedStateFileName), state) << c.arguments;
  }
}

TEST(BatchCommandsTest, AFailedSearchLeavesNoPartOfItsOutput) {
  BREVANE_SKIP_WITHOUT_POSIX("a file-size limit (ulimit)");
#ifndef _WIN32
  ScratchDirectory dir;
  writeState(kSavedStateFileName, {testing::everythingAccepted()});
  const std::vector<std::string> before = files();
  // 132 MB of lines against a 512-byte limit on the files the program writes.
  ProgramRun run = runProgram("search big -o big.txt", "", "ulimit -f 1");
  // Writing past the limit raises SIGXFSZ, which by default kills the process. A plain exit status
  // of 1 with a message needs the program to outlive the signal and see the failed write.
  EXPECT_EQ(run.exitStatus, 1);
  EXPECT_EQ(run.err, "brevane: could not write output file big.txt: File too large\n");
  // The output had been begun when the write failed, so an unchanged listing means that neither
  // big.txt nor a temporary file remains.
  EXPECT_EQ(files(), before);
#endif
}

TEST(BatchCommandsTest, ABrokenPipeEndsQuietly) {
  BREVANE_SKIP_WITHOUT_POSIX("a shell pipe and SIGPIPE");
#ifndef _WIN32
  ScratchDirectory dir;
  writeState(kSavedStateFileName, {testing::everythingAccepted()});
  // Makes the input for the csv command below, and shows that the same search succeeds when
  // nothing cuts it short.
  ASSERT_EQ(runProgram("search big -o big.txt", "").exitStatus, 0);
  for (const char* command : {"csv big.txt", "search big --csv -o -", "search big -o -"}) {
    // The braces let echo record the program's own exit status in a file, because the status of
    // the whole pipe is that of head. head leaves after two lines, while the program still has far
    // more to write.
    const std::string shell = std::string("{ '") + BREVANE_BINARY + "' " + command +
                              " 2> err.txt; echo $? > status.txt; } | head -n 2 > /dev/null";
    ASSERT_EQ(std::system(shell.c_str()), 0) << command;
    const std::string status = readFile("status.txt");
    // 141 is 128 + 13, the shell's way of reporting a process ended by SIGPIPE; a normal exit with
    // 0 is accepted too. In both cases nothing may be said on standard error.
    EXPECT_TRUE(status == "141\n" || status == "0\n") << command << ": " << status;
    EXPECT_EQ(readFile("err.txt"), "") << command;
  }
#endif
}

TEST(BatchCommandsTest, StandardOutputInAFileIsOnlyAppendedTo) {
  BREVANE_SKIP_WITHOUT_POSIX("a shell's >> redirection");
#ifndef _WIN32
  ScratchDirectory dir;
  writeState(kSavedStateFileName, {testing::everythingAccepted()});
  ASSERT_EQ(runProgram("search big --csv -o big.csv", "").exitStatus, 0);
  writeFile("appended.csv", "kept\n");
  // Many blocks of lines after what the file held.
  ASSERT_EQ(runProgram("search big --csv -o - >> appended.csv", "").exitStatus, 0);
  // The line held before must survive in front, and the rest must equal the output written to a
  // named file. Compared as a condition so that a failure does not print both texts.
  EXPECT_TRUE(readFile("appended.csv") == "kept\n" + readFile("big.csv"));
#endif
}

TEST(BatchCommandsTest, CsvOfTheTextSearchIsTheCsvSearch) {
  ScratchDirectory dir;
  // A fixed seed, so that a failing object comes up again on the next run.
  std::mt19937 random(4711);
  std::vector<AppData> objects;
  for (int n = 0; n < 12; ++n) {
    AppData object("random");
    for (int indicator : {kR1, kR2, kL1, kL2}) {
      for (int s = 0; s < 11; ++s) object.getData(indicator)[s] = testing::randomValue(random);
    }
    if (n % 2 == 0) {
      // Near the demo object's values, so that lines are accepted.
      object = demoObject();
      // Slot 2 holds 0 in the demo's R2 and L1, so new values there leave slots 0 and 1 alone and
      // the demo's own four lines are still accepted.
      object.getData(kR2)[2] = std::uniform_int_distribution<int32_t>(-400000, 600000)(random);
      object.getData(kL1)[2] = std::uniform_int_distribution<int32_t>(440000, 460000)(random);
    }
    // A 0 in R1 or L2 makes search refuse the object, so any that the random values brought in is
    // replaced before saving.
    for (int s = 0; s < 11; ++s) {
      if (object.getR1()[s] == 0) object.getData(kR1)[s] = 1;
      if (object.getL2()[s] == 0) object.getData(kL2)[s] = -1;
    }
    objects.push_back(object);
  }
  // Names that the shell passes as they are.
  std::vector<AppData> named;
  for (size_t n = 0; n < objects.size(); ++n) {
    named.push_back(objects[n]);
    named.back().setName("object " + std::to_string(n));
  }
  writeFile(kSavedStateFileName, formatSavedState(named));
  int accepted = 0;
  for (size_t n = 0; n < named.size(); ++n) {
    // The name contains a space, so single quotes keep it one argument for the shell.
    const std::string name = "'object " + std::to_string(n) + "'";
    ASSERT_EQ(runProgram("search " + name + " -o text.txt", "").exitStatus, 0) << n;
    ASSERT_EQ(runProgram("search " + name + " --csv -o search.csv", "").exitStatus, 0) << n;
    ProgramRun converted = runProgram("csv text.txt", "");
    EXPECT_EQ(converted.exitStatus, 0) << n;
    EXPECT_EQ(converted.out, readFile("search.csv")) << n;
    // Adds 1 when the CSV is longer than its heading line, that is, when at least one line was
    // accepted.
    accepted += converted.out.size() > kDemoCsv.find('\n') + 1;
  }
  // Without this the test could pass by comparing nothing but headings.
  EXPECT_GT(accepted, 0);
}

}  // namespace
}  // namespace brevane
