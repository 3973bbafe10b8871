// A family of alternatives made with copy and set, searched into one CSV
// whose rows are each alternative's own search, a name column first.

#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "state/SavedStateFormat.h"

namespace brevane {
namespace {

// pandas reads the CSVs in the Linux run; the Windows run's bytes are held to
// Linux's by the comparison of the two builds, and wine reaches no Python.
#ifdef _WIN32
#define NEEDS_PANDAS() \
  GTEST_SKIP() << "pandas reads the CSV in the Linux run, whose bytes the Windows run's equal"
#else
#define NEEDS_PANDAS()                                                               \
  BREVANE_NEEDS(std::system("/usr/bin/python3 -c 'import pandas' 2>/dev/null") == 0, \
                "pandas is not installed")
#endif

using testing::ProgramRun;
using testing::readFile;
using testing::runProgram;
using testing::ScratchDirectory;
using testing::writeFile;

// The demo and two alternatives of it, one with a name a CSV must quote.
void makeFamily() {
  writeFile(kSavedStateFileName, formatSavedState(std::vector<AppData>{testing::demoObject()}));
  for (const char* command :
       {"copy demo wide", "set wide --r2=100000:600000:50000", "copy demo \"shifted, \\\"L1\\\"\"",
        "set \"shifted, \\\"L1\\\"\" --l1 449000:459000:1000"}) {
    ASSERT_EQ(runProgram(command, "").exitStatus, 0) << command;
  }
}

// The rows of `csv` after its header, each behind `prefix`.
std::string rowsBehind(const std::string& csv, const std::string& prefix) {
  std::istringstream lines(csv.substr(csv.find('\n') + 1));
  std::string rows;
  for (std::string line; std::getline(lines, line);) rows += prefix + line + "\n";
  return rows;
}

TEST(FamilyTest, OneCsvHoldsEachAlternativesOwnSearch) {
  ScratchDirectory dir;
  makeFamily();
  std::string expected = "name,r1,r2,L1,L2,p1,p2,dvchk,m1,m2\n";
  std::string counts;
  const std::pair<std::string, std::string> members[] = {
      {"demo", "demo"}, {"wide", "wide"}, {"\"shifted, \\\"L1\\\"\"", "\"shifted, \"\"L1\"\"\""}};
  for (const auto& [argument, field] : members) {
    const ProgramRun own = runProgram("search " + argument + " --csv -o -", "");
    ASSERT_EQ(own.exitStatus, 0) << argument;
    expected += rowsBehind(own.out, field + ",");
    counts += own.err.substr(0, own.err.find(", written"));
  }
  const ProgramRun named = runProgram("search demo wide \"shifted, \\\"L1\\\"\" --csv", "");
  EXPECT_EQ(named.exitStatus, 0) << named.err;
  EXPECT_EQ(named.out, expected);
  const ProgramRun all = runProgram("search --all --csv -o family.csv", "");
  EXPECT_EQ(all.exitStatus, 0) << all.err;
  EXPECT_EQ(readFile("family.csv"), expected);
  EXPECT_EQ(all.err.substr(0, 29), "3 members searched, 0 skipped") << all.err;
  // The three alternatives accept different lines: the family shows it.
  EXPECT_GT(std::count(expected.begin(), expected.end(), '\n'), 10);

  // One name keeps the columns as they are, unless asked.
  EXPECT_EQ(runProgram("search demo --csv --name-column", "").out.substr(0, 5), "name,");
  EXPECT_EQ(runProgram("search demo --csv -o -", "").out.substr(0, 3), "r1,");

  // pandas reads a name column of strings and nine of integers.
  NEEDS_PANDAS();
  const std::string check =
      "/usr/bin/python3 -c 'import pandas; f = pandas.read_csv(\"family.csv\"); "
      "assert list(f.columns) == [\"name\", \"r1\", \"r2\", \"L1\", \"L2\", \"p1\", \"p2\", "
      "\"dvchk\", \"m1\", \"m2\"]; assert f.dtypes[\"name\"] == object; "
      "assert all(str(t).startswith(\"int\") for t in f.dtypes[1:]); "
      "assert set(f[\"name\"]) == {\"demo\", \"wide\", \"shifted, \\\"L1\\\"\"}'";
  EXPECT_EQ(std::system(check.c_str()), 0) << check;
}

// The page of a family goes to report.html unless -o says otherwise; each
// member's part, and its count line on standard error, is its own search's.
TEST(FamilyTest, AFamilysPageDrawsEachMemberFromItsOwnSearch) {
  ScratchDirectory dir;
  writeFile(kSavedStateFileName,
            formatSavedState(std::vector<AppData>{testing::demoObject(), testing::nothingAccepted(),
                                                  testing::everythingAccepted()}));
  const ProgramRun run = runProgram("report demo empty big --verbose", "");
  ASSERT_EQ(run.exitStatus, 0) << run.err;
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err,
            "demo: 4 of 1,771,561 combinations accepted, written to report.html\n"
            "empty: 0 of 1,771,561 combinations accepted, written to report.html\n"
            "big: 1,771,561 of 1,771,561 combinations accepted (1 distinct), written to "
            "report.html\n"
            "3 members searched, 0 skipped, 1,771,565 lines accepted, written to report.html\n");
  const std::string page = readFile("report.html");
  const size_t empty = page.find("<summary>empty</summary>");
  const size_t big = page.find("<summary>big</summary>");
  ASSERT_TRUE(empty != std::string::npos && big != std::string::npos && empty < big);
  const std::string emptyPart = page.substr(empty, big - empty);
  EXPECT_NE(emptyPart.find("0 of 1,771,561 combinations accepted"), std::string::npos);
  EXPECT_EQ(emptyPart.find("<h2>Values in accepted lines</h2>"), std::string::npos);
  EXPECT_NE(page.substr(big).find("<title>r1 = 300000: 1,771,561 lines</title>"),
            std::string::npos);
}

TEST(FamilyTest, WrongFamiliesSayWhy) {
  ScratchDirectory dir;
  makeFamily();
  struct Case {
    const char* arguments;
    int status;
    std::string err;
  };
  const std::string hint = "\nTry 'brevane --help'.\n";
  const Case cases[] = {
      {"search demo wide", 2, "brevane: several names need --csv" + hint},
      {"search --all", 2, "brevane: several names need --csv" + hint},
      {"search demo --name-column", 2, "brevane: --name-column needs --csv" + hint},
      {"search demo demo --csv", 2, "brevane: the name demo is given twice" + hint},
      {"search --all demo --csv", 2, "brevane: --all takes no names" + hint},
      {"search demo Wide --csv", 1,
       "brevane: no object named Wide in BrevaneSystemSavedState.csv; did you mean wide?\n"},
  };
  for (const Case& c : cases) testing::expectRun(c.arguments, c.status, "", c.err);
}

// A member that cannot be searched (a 0 in R1) is named and skipped by every
// family command; the others are written whole, and the status is 1 so that
// a script notices.
TEST(FamilyTest, AMemberThatCannotBeSearchedIsNamedNotFatal) {
  ScratchDirectory dir;
  makeFamily();
  ASSERT_EQ(runProgram("copy demo y", "").exitStatus, 0);
  ASSERT_EQ(runProgram("set y --r1 0:10", "").exitStatus, 0);
  const std::string skipped = "brevane: skipped y: R1 and L2 must hold no 0\n";
  const ProgramRun csv = runProgram("search --all --csv", "");
  EXPECT_EQ(csv.exitStatus, 1);
  EXPECT_TRUE(csv.err.starts_with(skipped)) << csv.err;
  EXPECT_EQ(csv.out.find("\ny,"), std::string::npos);
  EXPECT_EQ(csv.out, runProgram("search demo wide \"shifted, \\\"L1\\\"\" --csv", "").out);

  const ProgramRun page = runProgram("report --all -o family.html", "");
  EXPECT_EQ(page.exitStatus, 1);
  EXPECT_TRUE(page.err.starts_with(skipped)) << page.err;
  const std::string html = readFile("family.html");
  EXPECT_NE(html.find("<tr><td>y</td><td class=\"words\">R1 0..10 by 1</td><td class=\"words\" "
                      "colspan=\"6\">not searched: R1 and L2 must hold no 0</td></tr>"),
            std::string::npos);
  EXPECT_EQ(html.find("<summary>y</summary>"), std::string::npos);
  EXPECT_NE(html.find("<summary>wide</summary>"), std::string::npos);

  // compare: each member's own counts, and the one not searched with why.
  const ProgramRun compared = runProgram("compare --all --csv", "");
  EXPECT_EQ(compared.exitStatus, 1);
  EXPECT_EQ(compared.err, skipped);
  EXPECT_EQ(compared.out,
            "name,differs,accepted,distinct,stops_at,windows,l1_to_balance_low,"
            "l1_to_balance_high,r2_to_balance_low,r2_to_balance_high,r1_low,r1_high,r1_step,"
            "r2_low,r2_high,r2_step,l1_low,l1_high,l1_step\n"
            "demo,(the first),4,4,accepts,1,-1791,3709,-155163,644835,1,11,1,300000,400000,"
            "100000,450000,451000,1000\n"
            "wide,R2 100000..600000 by 50000,16,16,accepts,1,-1791,3709,-355163,544835,1,11,1,"
            "100000,600000,50000,450000,451000,1000\n"
            "\"shifted, \"\"L1\"\"\",L1 449000..459000 by 1000,8,8,accepts,1,-9791,4709,-155163,"
            "644835,1,11,1,300000,400000,100000,449000,459000,1000\n"
            "y,R1 0..10 by 1,,,not searched: R1 and L2 must hold no 0,,,,,,0,10,1,300000,400000,"
            "100000,450000,451000,1000\n");
  for (const char* name : {"wide", "\"shifted, \\\"L1\\\"\""}) {
    const ProgramRun own = runProgram(std::string("search ") + name + " -o own.txt", "");
    EXPECT_EQ(own.exitStatus, 0) << name;
    const std::string count = own.err.substr(0, own.err.find(' '));
    EXPECT_NE(compared.out.find("," + count + "," + count + ",accepts"), std::string::npos) << name;
  }
  const ProgramRun text = runProgram("compare demo wide", "");
  EXPECT_EQ(text.exitStatus, 0);
  EXPECT_EQ(text.out,
            "name  differs                     accepted  distinct  stops at  windows\n"
            "demo  (the first)                        4         4  accepts         1\n"
            "wide  R2 100000..600000 by 50000        16        16  accepts         1\n");
}

// Off a terminal a family's search and page end with one line that sums up
// the members; --verbose puts each member's own line before it. A member
// skipped is named either way.
TEST(FamilyTest, OffATerminalOneLineSumsUpTheMembers) {
  ScratchDirectory dir;
  makeFamily();
  ASSERT_EQ(runProgram("copy demo y", "").exitStatus, 0);
  ASSERT_EQ(runProgram("set y --r1 0:10", "").exitStatus, 0);
  const std::string skipped = "brevane: skipped y: R1 and L2 must hold no 0\n";
  for (const std::string where : {"f.csv", "f.html"}) {
    std::string command = where == "f.csv" ? "search --all --csv -o " : "report --all -o ";
    command += where;
    const std::string summary =
        "3 members searched, 1 skipped, 28 lines accepted, written to " + where + "\n";
    const ProgramRun quiet = runProgram(command, "");
    EXPECT_EQ(quiet.exitStatus, 1) << command;
    EXPECT_EQ(quiet.err, skipped + summary) << command;
    const ProgramRun verbose = runProgram(command + " --verbose", "");
    EXPECT_EQ(verbose.exitStatus, 1) << command;
    EXPECT_EQ(verbose.err,
              skipped + "demo: 4 of 1,771,561 combinations accepted, written to " + where +
                  "\nwide: 16 of 1,771,561 combinations accepted, written to " + where +
                  "\nshifted, \"L1\": 8 of 1,771,561 combinations "
                  "accepted, written to " +
                  where + "\n" + summary)
        << command;
  }
  // One member searched: the words in the singular.
  const ProgramRun one = runProgram("search demo --csv --name-column -o one.csv", "");
  EXPECT_EQ(one.err, "1 member searched, 0 skipped, 4 lines accepted, written to one.csv\n");
}

// compare's columns tell its members apart: one that differs in its volumes
// (a field with commas, quoted), in its direction, in nothing; one that
// accepts nothing with a window (stops at p1), one whose r2 lies off its
// window (stops at dvchk), one with no window (stops at p2).
TEST(FamilyTest, CompareTellsEveryMemberApart) {
  ScratchDirectory dir;
  AppData volumes = testing::demoObject();
  volumes.setName("volumes");
  volumes.setData(kVolumes, 7, 8, 9);
  AppData direction = testing::demoObject();
  direction.setName("direction");
  direction.setDirection("r");
  AppData twin = testing::demoObject();
  twin.setName("twin");
  AppData tie = testing::demoObject();
  tie.setName("tie");
  tie.setData(kL1, 448209, 454709, 6500);
  AppData far = testing::demoObject();
  far.setName("far");
  far.setData(kR2, 700000, 800000, 100000);
  AppData none = testing::demoObject();
  none.setName("none");
  none.setData(kR1, 1, 1, 0);
  none.setData(kL2, 1, 1, 0);
  writeFile(kSavedStateFileName,
            formatSavedState(std::vector<AppData>{testing::demoObject(), volumes, direction, twin,
                                                  tie, far, none}));
  const ProgramRun csv = runProgram("compare --all --csv -o compare.csv", "");
  EXPECT_EQ(csv.exitStatus, 0) << csv.err;
  EXPECT_EQ(csv.out, "");
  // After the counts, the shifts: the demo's margins, tie's nearest L1 (to
  // the bottom of its window, 449209, the positive side of a tie with its
  // top), far's nearest R2 (to its window's top, 644835), none where no
  // shift balances; then every range, as they all vary.
  EXPECT_EQ(readFile("compare.csv"),
            "name,differs,accepted,distinct,stops_at,windows,l1_to_balance_low,"
            "l1_to_balance_high,r2_to_balance_low,r2_to_balance_high,r1_low,r1_high,r1_step,"
            "r2_low,r2_high,r2_step,l1_low,l1_high,l1_step,l2_low,l2_high,l2_step\n"
            "demo,(the first),4,4,accepts,1,-1791,3709,-155163,644835,1,11,1,300000,400000,"
            "100000,450000,451000,1000,1,5001,500\n"
            "volumes,\"left 7, right 8, gross 9\",4,4,accepts,1,-1791,3709,-155163,644835,1,11,1,"
            "300000,400000,100000,450000,451000,1000,1,5001,500\n"
            "direction,downdrift r,4,4,accepts,1,-1791,3709,-155163,644835,1,11,1,300000,400000,"
            "100000,450000,451000,1000,1,5001,500\n"
            "twin,the same values,4,4,accepts,1,-1791,3709,-155163,644835,1,11,1,300000,400000,"
            "100000,450000,451000,1000,1,5001,500\n"
            "tie,\"L1 448209..454709 by 6500, then 0\",0,0,p1,1,1000,1000,,,1,11,1,300000,400000,"
            "100000,448209,454709,6500,1,5001,500\n"
            "far,\"R2 700000..800000 by 100000, then 0\",0,0,dvchk,1,,,-55165,-55165,1,11,1,700000,"
            "800000,100000,450000,451000,1000,1,5001,500\n"
            "none,R1 all 1; L2 all 1,0,0,p2,0,,,,,1,1,0,300000,400000,100000,450000,451000,1000,1,"
            "1,0\n");
  const ProgramRun text = runProgram("compare demo volumes tie far none", "");
  EXPECT_EQ(text.exitStatus, 0) << text.err;
  EXPECT_EQ(
      text.out,
      "name     differs                              accepted  distinct  stops at  windows\n"
      "demo     (the first)                                 4         4  accepts         1\n"
      "volumes  left 7, right 8, gross 9                    4         4  accepts         1\n"
      "tie      L1 448209..454709 by 6500, then 0           0         0  p1              1\n"
      "far      R2 700000..800000 by 100000, then 0         0         0  dvchk           1\n"
      "none     R1 all 1; L2 all 1                          0         0  p2              0\n");
  // pandas reads 22 fields a row, the counts and ranges as integers; a
  // shift that nothing balances is missing, its column then of floats.
  NEEDS_PANDAS();
  const std::string check =
      "/usr/bin/python3 -c 'import pandas; f = pandas.read_csv(\"compare.csv\"); "
      "assert f.shape == (7, 22), f.shape; "
      "assert f[\"differs\"][1] == \"left 7, right 8, gross 9\"; "
      "assert [str(f.dtypes[c]) for c in (\"accepted\", \"distinct\", \"windows\")] == "
      "[\"int64\"] * 3; "
      "assert {str(t) for t in f.dtypes[\"r1_low\":]} == {\"int64\"}, f.dtypes; "
      "assert f[\"l1_to_balance_low\"].isna().tolist() == [False] * 5 + [True] * 2'";
  EXPECT_EQ(std::system(check.c_str()), 0) << check;
}

// A saved state with no objects is a family of none: its CSV is the header
// alone, and a page or a comparison, which compares its members with the
// first, is refused.
TEST(FamilyTest, AnEmptySavedStateIsAFamilyOfNone) {
  ScratchDirectory dir;
  writeFile(kSavedStateFileName, formatSavedState(std::vector<AppData>{}));
  writeFile("report.html", "old page");
  struct Case {
    const char* arguments;
    int status;
    const char* out;
    const char* err;
  };
  const Case cases[] = {
      {"report --all", 1, "",
       "brevane: BrevaneSystemSavedState.csv holds no objects: nothing to report\n"},
      {"search --all --csv", 0, "name,r1,r2,L1,L2,p1,p2,dvchk,m1,m2\n", ""},
      {"compare --all", 1, "",
       "brevane: BrevaneSystemSavedState.csv holds no objects: nothing to compare\n"},
      {"compare --all --csv -o report.html", 1, "",
       "brevane: BrevaneSystemSavedState.csv holds no objects: nothing to compare\n"},
  };
  for (const Case& c : cases) {
    const ProgramRun run = runProgram(c.arguments, "");
    EXPECT_EQ(run.exitStatus, c.status) << c.arguments;
    EXPECT_EQ(run.out, c.out) << c.arguments;
    EXPECT_EQ(run.err, c.err) << c.arguments;
    EXPECT_EQ(readFile("report.html"), "old page") << c.arguments;
    EXPECT_TRUE(testing::temporariesIn(".").empty()) << c.arguments;
  }
}

}  // namespace
}  // namespace brevane
