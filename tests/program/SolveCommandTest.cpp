// `brevane solve` as a script runs it: the windows of an object as CSV and
// as text, and the errors the other commands give.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestSupport.h"
#include "state/SavedStateFormat.h"

namespace brevane {
namespace {

using testing::demoObject;
using testing::ProgramRun;
using testing::readFile;
using testing::runProgram;
using testing::ScratchDirectory;
using testing::siteObject;
using testing::writeFile;

// File name shared by the tests below; it is relative, so each test first makes a ScratchDirectory
// and writes the file there.
const std::string kFile = kSavedStateFileName;

// The demo, an object no choice balances, one with a zero divisor, and one
// with more windows than the text lists (large R1 and L2 balance always).
std::string savedObjects() {
  AppData none("none");
  none.setData(kR1, 1, 1, 0);
  none.setData(kL2, 1, 1, 0);
  AppData zero("zero");
  AppData many("many");
  many.setData(kR1, 300000, 310000, 1000);
  many.setData(kL2, 200000, 210000, 1000);
  return formatSavedState(std::vector<AppData>{demoObject(), none, zero, many, siteObject()});
}

TEST(SolveCommandTest, WindowsAsCsvAndAsText) {
  ScratchDirectory dir;
  writeFile(kFile, savedObjects());
  struct Case {
    const char* arguments;
    std::string out;
  };
  const Case cases[] = {
      {"solve demo --csv",
       "r1,L2,m1,m2,L1_low,L1_high,r2_low,r2_high\n11,4501,49412,59,449209,453709,244837,644835\n"},
      {"solve demo",
       "demo: 1 of its 14,641 choices of r1, L2, m1 and m2 can balance\n"
       "r1 11, L2 4501, m1 49412, m2 59: L1 449,209..453,709, r2 244,837..644,835\n"
       "its own values in the windows of 1 choice:\n"
       "r1 11, L2 4501, m1 49412, m2 59: L1 450,000 and 451,000 with r2 300,000 and 400,000\n"},
      {"solve none --csv", "r1,L2,m1,m2,L1_low,L1_high,r2_low,r2_high\n"},
      {"solve none",
       "none: 0 of its 1 choices of r1, L2, m1 and m2 can balance\n"
       "no r1, L2, m1 and m2 of this object satisfy m1 = m2 \u00d7 (L2 div r1) + (278091 div r1): "
       "change R1 or L2\ntwo ranges at once: no pair of ranges within 100 steps each balances\n"},
      // "change R1 or L2", and by how much: the best pair of two ranges.
      {"solve site",
       "site: 0 of its 14,641 choices of r1, L2, m1 and m2 can balance\n"
       "no r1, L2, m1 and m2 of this object satisfy m1 = m2 \u00d7 (L2 div r1) + (278091 div r1): "
       "change R1 or L2\n"
       "two ranges at once: R1 by -3 with L1 by +40,000 (3 + 40 steps) balances: 8 lines, 8 "
       "distinct (brevane nearest site --ranges r1,l1 --into NEW saves it)\n"},
  };
  for (const Case& c : cases) testing::expectRun(c.arguments, 0, c.out, "");
  // 121 choices balance: the text lists twenty and says how many more.
  const ProgramRun many = runProgram("solve many", "");
  EXPECT_EQ(many.out.substr(0, many.out.find('\n')),
            "many: 121 of its 121 choices of r1, L2, m1 and m2 can balance");
  EXPECT_NE(many.out.find("\n... and 101 more (--csv lists all)\n"), std::string::npos);
  const ProgramRun all = runProgram("solve many --csv -o many.csv", "");
  EXPECT_EQ(all.exitStatus, 0);
  size_t rows = 0;
  for (char c : readFile("many.csv")) rows += c == '\n';
  EXPECT_EQ(rows, 122u);
}

TEST(SolveCommandTest, ErrorsAsTheOtherCommandsGiveThem) {
  ScratchDirectory dir;
  writeFile(kFile, savedObjects());
  struct Case {
    std::string arguments;
    int status;
    std::string err;
  };
  const std::vector<Case> cases = {
      {"solve nobody", 1, "brevane: no object named nobody in " + kFile + "\n"},
      {"solve", 2, "brevane: solve needs the name of an object\nTry 'brevane --help'.\n"},
      {"solve zero", 1,
       "brevane: cannot solve zero: R1 and L2 must hold no 0 (division by zero)\n"},
      {"solve demo -o " + kFile, 1,
       "brevane: could not write output file " + kFile + ": it is the saved-state file\n"},
      {"solve demo --r1 1:2", 2, "brevane: unknown option '--r1'\nTry 'brevane --help'.\n"},
  };
  for (const Case& c : cases) testing::expectRun(c.arguments, c.status, "", c.err);
  EXPECT_EQ(readFile(kFile), savedObjects());
}

}  // namespace
}  // namespace brevane
