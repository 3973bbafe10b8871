#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "TestData.h"
#include "report/ChangeText.h"

namespace brevane::report {
namespace {

using search::NearestShift;

// A sweep of `range` by `step` whose rows, from k = -(n/2), hold `counts`
// (-1: a shift that is not possible).
RangeSweep sweepOf(RangeId range, int64_t step, const std::vector<int64_t>& counts) {
  RangeSweep sweep{range, step, {}};
  const int first = -static_cast<int>(counts.size() / 2);
  for (size_t n = 0; n < counts.size(); ++n) {
    const int k = first + static_cast<int>(n);
    std::optional<uint64_t> accepted;
    if (counts[n] >= 0) accepted = static_cast<uint64_t>(counts[n]);
    sweep.rows.push_back({k, k * step, accepted});
  }
  return sweep;
}

TEST(ChangeTextTest, ASweepIsSummedUpInOneLine) {
  struct Case {
    RangeSweep sweep;
    std::string said;
  };
  const Case cases[] = {
      {sweepOf(RangeId::kL1, 1000, {0, 0, 0, 2, 4, 4, 4, 2, 0}),
       "L1: accepts from -1 to +3 steps of 1,000, most (4) from 0 to +2"},
      {sweepOf(RangeId::kR2, 5, {0, 0, 0, 0, 0}), "R2: accepts nothing from -2 to +2 steps of 5"},
      {sweepOf(RangeId::kR1, -3, {-1, 1, 1234567, 2, 0}),
       "R1: accepts from -1 to +1 steps of 3, most (1,234,567) at 0"},
      // A single accepting shift is still one run.
      {sweepOf(RangeId::kL1, 10, {0, 0, 7, 0, 0}),
       "L1: accepts from 0 to 0 steps of 10, most (7) at 0"},
      // Within one run, "most" names where it is, not the span around it.
      {sweepOf(RangeId::kR2, 1, {0, 6, 4, 6, 0}),
       "R2: accepts from -1 to +1 steps of 1, most (6) at -1 and +1"},
      // Runs apart are named one by one, and "most" where it is.
      {sweepOf(RangeId::kL2, 1, {5, 0, 0, 0, 5}),
       "L2: accepts at -2 and +2 steps of 1; most (5) at -2 and +2"},
      {sweepOf(RangeId::kL1, 5000, {0, 6, 0, 0, 0, 4, 0, 0, 0, 6, 4}),
       "L1: accepts at -4, 0, and +4 to +5 steps of 5,000; most (6) at -4 and +4"},
      {sweepOf(RangeId::kL1, 5000, {0, 6, 0, 0, 0, 4, 0, 0, 0, 6, 6}),
       "L1: accepts at -4, 0, and +4 to +5 steps of 5,000; most (6) at -4 and +4 to +5"},
      {sweepOf(RangeId::kL1, 5000, {0, 2, 0, 0, 0, 4, 0, 0, 0, 6, 6}),
       "L1: accepts at -4, 0, and +4 to +5 steps of 5,000; most (6) from +4 to +5"},
      // A shift that is not possible parts two runs as a count of 0 does.
      {sweepOf(RangeId::kR1, 2, {0, 3, -1, 3, 1}),
       "R1: accepts at -1 and +1 to +2 steps of 2; most (3) at -1 and +1"},
  };
  for (const Case& c : cases) EXPECT_EQ(sweepSummary(c.sweep), c.said) << c.said;
}

TEST(ChangeTextTest, ASweepAsTextAndAsCsv) {
  const AppData demo = testing::demoObject();
  const std::vector<RangeSweep> sweeps = {sweepOf(RangeId::kL1, 1000, {2, 4, -1})};
  EXPECT_EQ(sweepText(demo, sweeps),
            "demo: the lines accepted with one range moved, the others as they are\n"
            "\n"
            "L1, by steps of 1,000:\n"
            "     k          shift       accepted\n"
            "    -1         -1,000              2\n"
            "     0              0              4  (the object)\n"
            "    +1         +1,000   not possible\n"
            "L1: accepts from -1 to 0 steps of 1,000, most (4) at 0\n");
  EXPECT_EQ(sweepCsv(sweeps), "range,shift,accepted\nL1,-1000,2\nL1,0,4\nL1,1000,\n");
}

// One range's answer: scanned in `steps` steps of `step` (0: exact).
RangeNearest answerOf(RangeId range, NearestShift::Kind kind, int64_t low, int64_t high,
                      uint64_t accepted, int64_t step = 0, int steps = 0, const char* why = "") {
  NearestShift shift;
  shift.kind = kind;
  shift.low = low;
  shift.high = high;
  shift.accepted = accepted;
  shift.step = step;
  shift.scannedSteps = steps;
  shift.why = why;
  return {range, shift};
}

TEST(ChangeTextTest, EachRangesNearestShiftOrMarginInOneLine) {
  const AppData demo = testing::demoObject();
  const RangeNearest margin = answerOf(RangeId::kL1, NearestShift::kMargin, -1791, 3709, 4);
  const RangeNearest nearest = answerOf(RangeId::kL1, NearestShift::kNearest, 1250, 1250, 1);
  const RangeNearest scannedNearest =
      answerOf(RangeId::kR1, NearestShift::kNearest, -2, -2, 3, 1, 1000);
  const RangeNearest none = answerOf(RangeId::kR2, NearestShift::kNone, 0, 0, 0, 0, 0, "a reason");
  struct Case {
    RangeNearest answer;
    std::string line;
    std::string row;
  };
  const Case cases[] = {
      {margin, "L1 may move from -1,791 to +3,709 and still balance", "L1,margin,-1791,3709,4"},
      {answerOf(RangeId::kL2, NearestShift::kMargin, -500, 3000, 4, 500, 1000),
       "L2 may move from -500 to +3,000 and still balance (within 1,000 steps of 500)",
       "L2,margin,-500,3000,4"},
      {nearest,
       "L1 must move by +1,250 to balance: 1 line accepted, its values then 451250, 452250, "
       "1250, 1250, 1250, 1250, 1250, 1250, 1250, 1250, 1250",
       "L1,nearest,1250,1250,1"},
      {scannedNearest,
       "R1 must move by -2 to balance (within 1,000 steps of 1): 3 lines accepted, its values "
       "then -1, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9",
       "R1,nearest,-2,-2,3"},
      {none, "R2: no shift balances: a reason", "R2,none,,,"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(nearestLine(demo, c.answer), c.line);
    EXPECT_EQ(nearestCsv({c.answer}), "range,kind,low,high,accepted\n" + c.row + "\n");
  }
  EXPECT_EQ(nearestText(demo, 4, {margin}),
            "demo: 4 of 1,771,561 combinations accepted\n"
            "L1 may move from -1,791 to +3,709 and still balance\n");
}

}  // namespace
}  // namespace brevane::report
