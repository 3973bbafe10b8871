/*
 * Pins the exact wording of the sweep and nearest-shift reports, both as text for a reader and as
 * CSV. The sweeps and answers are built by hand through sweepOf and answerOf, so each expected
 * string follows from numbers written beside it and not from a search. Strings are compared whole,
 * so a change in spacing, sign, plural or thousands mark fails a test. Where the wording also
 * depends on an object's own values, these come from testing::demoObject.
 */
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
// (-1: a shift that is not possible), each line distinct unless `distinct`
// gives the distinct counts.
RangeSweep sweepOf(RangeId range, int64_t step, const std::vector<int64_t>& counts,
                   const std::vector<int64_t>& distinct = {}) {
  RangeSweep sweep{range, step, {}};
  // Nine counts give k from -4 to +4, and a single count gives k = 0. The cast comes before the
  // minus so that the negation is done on a signed number.
  const int first = -static_cast<int>(counts.size() / 2);
  for (size_t n = 0; n < counts.size(); ++n) {
    const int k = first + static_cast<int>(n);
    // Both stay empty for a shift that is not possible, which keeps it apart from a possible shift
    // that accepts 0 lines.
    std::optional<uint64_t> accepted, differ;
    std::string note;
    if (counts[n] >= 0) {
      accepted = static_cast<uint64_t>(counts[n]);
      // When given, distinct is read at the same index as counts, so it must be at least as long.
      differ = static_cast<uint64_t>(distinct.empty() ? counts[n] : distinct[n]);
    } else {
      note = std::string(labelOf(range)) + " would leave 32 bits";
    }
    // The product is formed in 64 bits because step is int64_t. A negative step turns the shift's
    // sign: k = 1 with step -3 is a shift of -3.
    sweep.rows.push_back({k, k * step, accepted, differ, note});
  }
  return sweep;
}

TEST(ChangeTextTest, ASweepIsSummedUpInOneLine) {
  struct Case {
    RangeSweep sweep;
    std::string said;
  };
  // In the first case k starts at -4, so the counts 2, 4, 4, 4, 2 fall on -1 to +3 and the 4s on 0
  // to +2. A negative step is worded by its size, -3 as "steps of 3". One run is followed by a
  // comma before "most", several runs by a semicolon.
  const Case cases[] = {
      {sweepOf(RangeId::kL1, 1000, {0, 0, 0, 2, 4, 4, 4, 2, 0}),
       "L1: accepts from -1 to +3 steps of 1,000, most (4 distinct) from 0 to +2"},
      {sweepOf(RangeId::kR2, 5, {0, 0, 0, 0, 0}), "R2: accepts nothing from -2 to +2 steps of 5"},
      {sweepOf(RangeId::kR1, -3, {-1, 1, 1234567, 2, 0}),
       "R1: accepts from -1 to +1 steps of 3, most (1,234,567 distinct) at 0"},
      // A single accepting shift is still one run.
      {sweepOf(RangeId::kL1, 10, {0, 0, 7, 0, 0}),
       "L1: accepts from 0 to 0 steps of 10, most (7 distinct) at 0"},
      // Within one run, "most" names where it is, not the span around it.
      {sweepOf(RangeId::kR2, 1, {0, 6, 4, 6, 0}),
       "R2: accepts from -1 to +1 steps of 1, most (6 distinct) at -1 and +1"},
      // Runs apart are named one by one, and "most" where it is.
      {sweepOf(RangeId::kL2, 1, {5, 0, 0, 0, 5}),
       "L2: accepts at -2 and +2 steps of 1; most (5 distinct) at -2 and +2"},
      {sweepOf(RangeId::kL1, 5000, {0, 6, 0, 0, 0, 4, 0, 0, 0, 6, 4}),
       "L1: accepts at -4, 0, and +4 to +5 steps of 5,000; most (6 distinct) at -4 and +4"},
      {sweepOf(RangeId::kL1, 5000, {0, 6, 0, 0, 0, 4, 0, 0, 0, 6, 6}),
       "L1: accepts at -4, 0, and +4 to +5 steps of 5,000; most (6 distinct) at -4 and +4 to +5"},
      {sweepOf(RangeId::kL1, 5000, {0, 2, 0, 0, 0, 4, 0, 0, 0, 6, 6}),
       "L1: accepts at -4, 0, and +4 to +5 steps of 5,000; most (6 distinct) from +4 to +5"},
      // "Most" counts the lines that differ: 20 lines of 4 distinct values
      // (a fill's 0s moved into a window) are fewer than 6 that all differ.
      {sweepOf(RangeId::kR2, 1, {0, 6, 20, 4, 0}, {0, 6, 4, 4, 0}),
       "R2: accepts from -1 to +1 steps of 1, most (6 distinct) at -1"},
      // A shift that is not possible parts two runs as a count of 0 does.
      {sweepOf(RangeId::kR1, 2, {0, 3, -1, 3, 1}),
       "R1: accepts at -1 and +1 to +2 steps of 2; most (3 distinct) at -1 and +1"},
  };
  for (const Case& c : cases) EXPECT_EQ(sweepSummary(c.sweep), c.said) << c.said;
}

TEST(ChangeTextTest, ASweepAsTextAndAsCsv) {
  const AppData demo = testing::demoObject();
  // The three counts fall on k = -1, 0 and +1, so the rows cover a plain shift, the object itself
  // and a shift that is not possible.
  const std::vector<RangeSweep> sweeps = {sweepOf(RangeId::kL1, 1000, {2, 4, -1})};
  EXPECT_EQ(sweepText(demo, sweeps),
            "demo: the lines accepted with one range moved, the others as they are\n"
            "\n"
            "L1, by steps of 1,000:\n"
            "     k          shift       accepted       distinct\n"
            "    -1         -1,000              2              2\n"
            "     0              0              4              4  (the object)\n"
            "    +1         +1,000  not possible: L1 would leave 32 bits\n"
            "L1: accepts from -1 to 0 steps of 1,000, most (4 distinct) at 0\n"
            "L1's 9 slots that hold 0 move too\n");
  // The CSV writes shifts without thousands marks, since a comma would split the field. The
  // impossible shift keeps its row, with accepted and distinct empty and the reason in the note.
  EXPECT_EQ(sweepCsv(sweeps),
            "range,shift,accepted,distinct,note\nL1,-1000,2,2,\nL1,0,4,4,\n"
            "L1,1000,,,L1 would leave 32 bits\n");
  // A note with a comma is one quoted field.
  RangeSweep quoted = sweepOf(RangeId::kR1, 1, {-1});
  // The note is replaced by hand because the one sweepOf writes holds no comma.
  quoted.rows.front().note = "R1 would hold 0, twice";
  EXPECT_EQ(sweepCsv({quoted}),
            "range,shift,accepted,distinct,note\nR1,0,,,\"R1 would hold 0, twice\"\n");
}

TEST(ChangeTextTest, SlotsHoldingZeroAreNamedWhenTheyMove) {
  // Slots are named from 1 in the texts, so the zeros at indexes 2 to 10 here are slots 3..11.
  const Range fill = {5, 6, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  const Range apart = {0, 6, 0, 0, 7, 8, 9, 1, 2, 3, 0};
  const Range once = {5, 6, 7, 8, 9, 10, 11, 12, 0, 14, 15};
  const Range none = {5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
  EXPECT_EQ(zeroSlotsNote(fill, RangeId::kR2), "R2's 9 slots that hold 0 move too");
  EXPECT_EQ(zeroSlotsNote(once, RangeId::kL1), "L1's 1 slot that holds 0 moves too");
  // With no slot at 0 the note is empty, not a sentence about 0 slots.
  EXPECT_EQ(zeroSlotsNote(none, RangeId::kL1), "");
  struct Case {
    Range range;
    int64_t shift;
    std::string said;
  };
  // A slot that held 0 ends up holding the shift itself, so one number serves all the slots named.
  // Neighbouring slots join into a span: apart has zeros at indexes 0, 2, 3 and 10, said as 1,
  // 3..4, 11. Nothing is said for a shift of 0 or a range without zeros.
  const Case cases[] = {
      {fill, -16291, "L1's slots 3..11 held 0 and now hold -16291"},
      {apart, 40, "L1's slots 1, 3..4, 11 held 0 and now hold 40"},
      {once, 3, "L1's slot 9 held 0 and now holds 3"},
      {fill, 0, ""},
      {none, 3, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(movedZerosText(c.range, RangeId::kL1, c.shift), c.said);
}

// One range's answer: scanned in `steps` steps of `step` (0: exact).
RangeNearest answerOf(RangeId range, NearestShift::Kind kind, int64_t low, int64_t high,
                      uint64_t accepted, int64_t step = 0, int steps = 0, const char* why = "",
                      uint64_t distinct = 0) {
  NearestShift shift;
  shift.distinct = distinct;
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
  // A nearest shift has equal ends, here 1250 twice. The demo's L1 holds 450000, 451000 and nine
  // zeros, so the values become 451250, 452250 and nine times 1250.
  const RangeNearest nearest =
      answerOf(RangeId::kL1, NearestShift::kNearest, 1250, 1250, 1, 0, 0, "", 1);
  // Moving R1 by -2 turns 1..11 into -1..9. R1 had no 0 before the move, so its line carries no
  // note on zero slots.
  const RangeNearest scannedNearest =
      answerOf(RangeId::kR1, NearestShift::kNearest, -2, -2, 3, 1, 1000, "", 2);
  // The comma in the reason makes the CSV quote its last field, while the text line shows it bare.
  const RangeNearest none =
      answerOf(RangeId::kR2, NearestShift::kNone, 0, 0, 0, 0, 0, "a reason, with a comma");
  struct Case {
    RangeNearest answer;
    std::string line;
    std::string row;
  };
  // A step other than 0 adds the "within" words, so a scanned answer states how far it looked. The
  // CSV row has no field for that, but it does give a margin's counts, which the text line leaves
  // out.
  const Case cases[] = {
      {margin, "L1 may move from -1,791 to +3,709 and still balance", "L1,margin,-1791,3709,4,0,"},
      {answerOf(RangeId::kL2, NearestShift::kMargin, -500, 3000, 4, 500, 1000),
       "L2 may move from -500 to +3,000 and still balance (within 1,000 steps of 500)",
       "L2,margin,-500,3000,4,0,"},
      {nearest,
       "L1 must move by +1,250 to balance: 1 line, 1 distinct, its values then 451250, 452250, "
       "1250, 1250, 1250, 1250, 1250, 1250, 1250, 1250, 1250 (L1's 9 slots that hold 0 move "
       "too)",
       "L1,nearest,1250,1250,1,1,"},
      {scannedNearest,
       "R1 must move by -2 to balance (within 1,000 steps of 1): 3 lines, 2 distinct, its "
       "values then -1, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9",
       "R1,nearest,-2,-2,3,2,"},
      {none, "R2: no shift balances: a reason, with a comma",
       "R2,none,,,,,\"a reason, with a comma\""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(nearestLine(demo, c.answer), c.line);
    // Each answer is passed as a list of its own, so the header is expected before every row.
    EXPECT_EQ(nearestCsv({c.answer}),
              "range,kind,low,high,accepted,distinct,note\n" + c.row + "\n");
  }
  EXPECT_EQ(nearestText(demo, 4, {margin}),
            "demo: 4 of 1,771,561 combinations accepted\n"
            "L1 may move from -1,791 to +3,709 and still balance\n");
}

}  // namespace
}  // namespace brevane::report
