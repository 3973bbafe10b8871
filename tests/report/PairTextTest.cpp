#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "TestData.h"
#include "report/PairText.h"

namespace brevane::report {
namespace {

using search::PairRange;
using search::PairRow;

// A 3 x 3 map of R1 by 1 and L2 by 500 whose cells hold `accepted` (-1: not
// possible), i ascending, then j; each line distinct.
std::vector<PairRow> mapOf(const std::vector<int64_t>& accepted) {
  std::vector<PairRow> rows;
  for (size_t n = 0; n < accepted.size(); ++n) {
    const int i = static_cast<int>(n / 3) - 1, j = static_cast<int>(n % 3) - 1;
    search::ShiftCounts counts;
    if (accepted[n] < 0) {
      counts.note = "R1 would hold 0";
    } else {
      counts.accepted = counts.distinct = static_cast<uint64_t>(accepted[n]);
    }
    rows.push_back({i, j, i, j * 500, counts});
  }
  return rows;
}

// The map's closing line names the balancing cell of fewest steps: never a
// cell that is not possible, and the object only for the cell (0, 0).
TEST(PairTextTest, TheMapsClosingLineNamesTheFewestStepsThatBalance) {
  const PairRange r1{RangeId::kR1, 1}, l2{RangeId::kL2, 500};
  const struct {
    std::vector<int64_t> cells;
    std::string closing;
  } cases[] = {
      {{0, -1, 0, 0, 0, 0, 0, 0, 3},
       "fewest steps in the map: R1 by +1 with L2 by +500 (1 + 1 steps) balances: 3 lines, 3 "
       "distinct\n"},
      {{0, 0, 0, 0, 0, 2, 0, 0, 0},
       "fewest steps in the map: R1 as it is with L2 by +500 (0 + 1 steps) balances: 2 lines, 2 "
       "distinct\n"},
      {{0, 0, 0, 0, 4, 0, 0, 0, 9},
       "fewest steps in the map: the object balances as it is: 4 lines, 4 distinct\n"},
      {{0, 0, 0, 0, 0, 0, 0, 0, 0},
       "fewest steps in the map: no pair of R1 and L2 within 1 steps each balances\n"},
  };
  for (const auto& c : cases) {
    const std::string text = pairSweepText(testing::demoObject(), r1, l2, 1, mapOf(c.cells));
    EXPECT_TRUE(text.ends_with(c.closing)) << text;
  }
}

// What plain nearest, solve and the console say of the best pair: the pair
// and the command that saves it (--by where a range's own step is not the
// one the pair was found in), that none balances, or nothing for an object
// that balances already.
TEST(PairTextTest, TheBestPairOfAllRangesAndTheCommandThatSavesIt) {
  AppData none("none");
  none.setData(kR1, 1, 1, 0);
  none.setData(kL2, 1, 1, 0);
  // The site with R1 from 15 down to 5: its step is -1, the pair's 1.
  ObjectValues downhill = testing::siteObject().values();
  downhill.name = "downhill";
  for (int s = 0; s < kSlots; ++s) downhill.range(RangeId::kR1)[s] = 15 - s;
  const AppData down(downhill);
  AppData blank = testing::siteObject();
  blank.setName("my site");
  struct Case {
    AppData object;
    std::string advice;
    std::string stateFile = {};
  };
  const Case cases[] = {
      {testing::siteObject(),
       "two ranges at once: R1 by -3 with L1 by +40,000 (3 + 40 steps) balances: 8 lines, 8 "
       "distinct (brevane nearest site --ranges r1,l1 --into NEW saves it)"},
      {down,
       "two ranges at once: R1 by -3 with L1 by +40,000 (3 + 40 steps) balances: 8 lines, 8 "
       "distinct (brevane nearest downhill --ranges r1,l1 --by 1,1000 --into NEW saves it)"},
      // A command to paste: the name as a shell reads it, and the saved
      // state's file where it is not the default.
      {blank,
       "two ranges at once: R1 by -3 with L1 by +40,000 (3 + 40 steps) balances: 8 lines, 8 "
       "distinct (brevane nearest 'my site' --ranges r1,l1 -s 'other state.csv' --into NEW "
       "saves it)",
       "other state.csv"},
      {none, "two ranges at once: no pair of ranges within 100 steps each balances"},
      {testing::demoObject(), ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(pairAdvice(c.object, c.stateFile), c.advice) << c.object.getName();
  }
}

}  // namespace
}  // namespace brevane::report
