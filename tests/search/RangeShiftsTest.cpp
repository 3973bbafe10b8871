#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <optional>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "TestData.h"
#include "search/BalanceWindows.h"
#include "search/BudgetSearch.h"
#include "search/PairShifts.h"
#include "search/RangeShifts.h"

namespace brevane {
namespace {

using search::NearestShift;

constexpr int64_t kMin = std::numeric_limits<int32_t>::min();
constexpr int64_t kMax = std::numeric_limits<int32_t>::max();
constexpr RangeId kAll[] = {RangeId::kR1, RangeId::kR2, RangeId::kL1, RangeId::kL2};

// The search's counts of `object` with `range` moved by `shift`, the values
// moved here as `set` would store them; none, and why, where a value would
// leave 32 bits or R1 or L2 would hold 0.
search::ShiftCounts countsMovedByHand(const ObjectValues& object, RangeId range, int64_t shift,
                                      search::Kernel kernel = search::fastestKernel()) {
  ObjectValues moved = object;
  const std::string label(labelOf(range));
  for (int32_t& value : moved.range(range)) {
    const int64_t wide = value + shift;
    if (wide < kMin || wide > kMax)
      return {std::nullopt, std::nullopt, label + " would leave 32 bits"};
    value = static_cast<int32_t>(wide);
  }
  search::SearchSummary summary;
  search::SearchCounts counts;
  if (!search::hasSearchDivisors(moved))
    return {std::nullopt, std::nullopt, label + " would hold 0"};
  EXPECT_TRUE(search::countSearch(moved, kernel, &summary, &counts));
  return {summary.accepted, summary.distinct, {}};
}

std::optional<uint64_t> countMovedByHand(const ObjectValues& object, RangeId range, int64_t shift) {
  return countsMovedByHand(object, range, shift).accepted;
}

bool accepts(const ObjectValues& object, RangeId range, int64_t shift) {
  return countMovedByHand(object, range, shift).value_or(0) > 0;
}

// Objects of several kinds: near the demo, ones that accept nothing, large
// values near the 32-bit ends, ranges with repeated values; L1 and R2 often
// at the windows' edges, so that some accept.
std::vector<ObjectValues> randomObjects(int count) {
  std::mt19937 random(20270101);
  std::vector<ObjectValues> objects = {testing::demoObject().values()};
  for (int n = 0; n < count; ++n) {
    ObjectValues object;
    const auto [r1, l2] = testing::randomDivisors(random, n % 4);
    object.range(RangeId::kR1) = r1;
    object.range(RangeId::kL2) = l2;
    std::vector<int64_t> l1Edges, r2Edges;
    for (const search::BalanceWindow& w : search::solveBalance(object).windows) {
      l1Edges.insert(l1Edges.end(), {w.l1Low, w.l1High});
      r2Edges.insert(r2Edges.end(), {w.r2Low, w.r2High});
    }
    object.range(RangeId::kL1) = testing::edgesAndRandom(random, l1Edges);
    object.range(RangeId::kR2) = testing::edgesAndRandom(random, r2Edges);
    objects.push_back(object);
    // The same with L1 above every L1 window, or R2 below every r2 window:
    // it accepts nothing, and a shift brings it back.
    if (l1Edges.empty()) continue;
    const int64_t above = *std::max_element(l1Edges.begin(), l1Edges.end()) + 1 + random() % 5000;
    const int64_t below = *std::min_element(r2Edges.begin(), r2Edges.end()) - 1 - random() % 5000;
    if (above <= kMax) {
      objects.push_back(object);
      objects.back().range(RangeId::kL1).fill(static_cast<int32_t>(above));
    }
    if (below >= kMin) {
      objects.push_back(object);
      objects.back().range(RangeId::kR2).fill(static_cast<int32_t>(below));
    }
  }
  return objects;
}

// Every sweep's count and distinct count is the search's of the object moved
// by hand (the demo's R2 by +3 moves its nine 0s into the window: 20 lines, 4
// distinct), and a shift that would leave 32 bits or put a 0 into R1 or L2
// has none, and says which.
TEST(RangeShiftsTest, EverySweptCountIsTheSearchOfTheMovedObject) {
  for (const ObjectValues& object : randomObjects(12)) {
    for (RangeId range : kAll) {
      const int64_t step = search::rangeStep(object.range(range));
      const std::vector<search::SweepRow> rows =
          search::sweepRange(object, range, step == 0 ? 1 : step, 3);
      ASSERT_EQ(rows.size(), 7u);
      for (const search::SweepRow& row : rows) {
        const search::ShiftCounts byHand = countsMovedByHand(object, range, row.shift);
        EXPECT_EQ(row.accepted, byHand.accepted) << labelOf(range) << " by " << row.shift;
        EXPECT_EQ(row.distinct, byHand.distinct) << labelOf(range) << " by " << row.shift;
        EXPECT_EQ(row.note, byHand.note) << labelOf(range) << " by " << row.shift;
      }
    }
  }
  // At both ends of the 32-bit range.
  ObjectValues edge = testing::demoObject().values();
  edge.range(RangeId::kL1).fill(static_cast<int32_t>(kMax - 5));
  edge.range(RangeId::kL1)[3] = static_cast<int32_t>(kMin + 5);
  for (const int64_t shift : {int64_t{6}, int64_t{-6}}) {
    EXPECT_EQ(search::shiftedObject(edge, RangeId::kL1, shift), std::nullopt) << shift;
    EXPECT_EQ(search::acceptedWhenShifted(edge, RangeId::kL1, shift), std::nullopt) << shift;
  }
  EXPECT_NE(search::shiftedObject(edge, RangeId::kL1, 5), std::nullopt);
  EXPECT_NE(search::shiftedObject(edge, RangeId::kL1, -5), std::nullopt);
}

// The search's counts of `object` with `a` moved by `shiftA` and `b` by
// `shiftB`, by hand; A's reason first where neither move is possible.
search::ShiftCounts pairMovedByHand(const ObjectValues& object, RangeId a, int64_t shiftA,
                                    RangeId b, int64_t shiftB) {
  ObjectValues movedA = object;
  for (int32_t& value : movedA.range(a)) {
    const int64_t wide = value + shiftA;
    if (wide < kMin || wide > kMax) {
      return {std::nullopt, std::nullopt, std::string(labelOf(a)) + " would leave 32 bits"};
    }
    value = static_cast<int32_t>(wide);
  }
  if ((a == RangeId::kR1 || a == RangeId::kL2) &&
      std::count(movedA.range(a).begin(), movedA.range(a).end(), 0) > 0) {
    return {std::nullopt, std::nullopt, std::string(labelOf(a)) + " would hold 0"};
  }
  // The plain kernel: the count the closed form is held against.
  return countsMovedByHand(movedA, b, shiftB, search::Kernel::kPlain);
}

int stepsOf(const search::PairRow& row) {
  return std::abs(row.i) + std::abs(row.j);
}

// Two ranges at once: every cell of a pair sweep is the search's count of
// the object moved by hand, and the nearest pair balances, with no pair of
// fewer steps that does and none of as few that betterPair puts first.
TEST(RangeShiftsTest, EveryPairCellIsTheSearchOfTheMovedObjectAndTheNearestPairIsFewestSteps) {
  const std::pair<RangeId, RangeId> pairs[] = {
      {RangeId::kR1, RangeId::kL1}, {RangeId::kR2, RangeId::kL1}, {RangeId::kR1, RangeId::kL2},
      {RangeId::kL2, RangeId::kR2}, {RangeId::kL1, RangeId::kR2}, {RangeId::kR2, RangeId::kL2}};
  int nearest = 0;
  std::vector<ObjectValues> objects = randomObjects(3);
  // Near the demo and accepting nothing: L1 of eleven values 2 and 3 steps
  // above its window, R2 below its window, a repeated R2 and 0 slots.
  for (const int32_t above : {455000, 456000}) {
    ObjectValues object = testing::demoObject().values();
    for (int s = 0; s < kSlots; ++s) object.range(RangeId::kL1)[s] = above + 1000 * s;
    objects.push_back(object);
    object.range(RangeId::kR2).fill(200000);
    object.range(RangeId::kR2)[1] = 100000;
    objects.push_back(object);
  }
  ObjectValues low = testing::demoObject().values();
  low.range(RangeId::kR2) = {100000, 140000, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  objects.push_back(low);
  for (size_t n = 0; n < objects.size(); ++n) {
    for (const auto& [rangeA, rangeB] : pairs) {
      const ObjectValues& object = objects[n];
      SCOPED_TRACE(std::to_string(n) + " " + std::string(labelOf(rangeA)) + "," +
                   std::string(labelOf(rangeB)));
      const auto stepOf = [&](RangeId range) {
        const int64_t step = search::rangeStep(object.range(range));
        return step == 0 ? int64_t{1} : step;
      };
      const search::PairRange a{rangeA, stepOf(rangeA)}, b{rangeB, stepOf(rangeB)};
      constexpr int kSteps = 2;
      const std::vector<search::PairRow> rows = search::sweepPair(object, a, b, kSteps);
      ASSERT_EQ(rows.size(), 25u);
      for (size_t at = 0; at < rows.size(); ++at) {
        const search::PairRow& row = rows[at];
        const std::string where = std::to_string(n) + ": " + std::string(labelOf(rangeA)) + " " +
                                  std::to_string(row.i) + ", " + std::string(labelOf(rangeB)) +
                                  " " + std::to_string(row.j);
        // i ascending, then j.
        EXPECT_EQ(row.i, -kSteps + static_cast<int>(at) / 5) << where;
        EXPECT_EQ(row.j, -kSteps + static_cast<int>(at) % 5) << where;
        const search::ShiftCounts byHand =
            pairMovedByHand(object, rangeA, row.i * a.step, rangeB, row.j * b.step);
        EXPECT_EQ(row.counts.accepted, byHand.accepted) << where;
        EXPECT_EQ(row.counts.distinct, byHand.distinct) << where;
        EXPECT_EQ(row.counts.note, byHand.note) << where;
      }
      const search::NearestPair pair = search::nearestPair(object, a, b, kSteps);
      const search::NearestPair byCells =
          search::nearestPair(object, a, b, kSteps, search::PairScan::kCells);
      EXPECT_EQ(std::tuple(pair.kind, pair.i, pair.j, pair.accepted, pair.distinct),
                std::tuple(byCells.kind, byCells.i, byCells.j, byCells.accepted, byCells.distinct))
          << n;
      const bool balances = rows[12].counts.accepted.value_or(0) > 0;
      if (balances) {
        EXPECT_EQ(pair.kind, search::NearestPair::kObject) << n;
        continue;
      }
      std::optional<search::PairRow> best;
      for (const search::PairRow& row : rows) {
        if (row.counts.accepted.value_or(0) == 0) continue;
        if (!best || stepsOf(row) < stepsOf(*best)) best = row;
      }
      if (!best) {
        EXPECT_EQ(pair.kind, search::NearestPair::kNone) << n;
        continue;
      }
      ++nearest;
      ASSERT_EQ(pair.kind, search::NearestPair::kNearest) << n;
      const search::PairRow chosen =
          rows[static_cast<size_t>((pair.i + kSteps) * 5 + pair.j + kSteps)];
      EXPECT_GT(chosen.counts.accepted.value_or(0), 0u) << n;
      EXPECT_EQ(pair.accepted, chosen.counts.accepted.value_or(0)) << n;
      EXPECT_EQ(stepsOf(chosen), stepsOf(*best)) << n;
      for (const search::PairRow& row : rows) {
        if (row.counts.accepted.value_or(0) > 0 && stepsOf(row) == stepsOf(chosen)) {
          EXPECT_FALSE(search::betterPair(row, chosen)) << n << ": " << row.i << ", " << row.j;
        }
      }
    }
  }
  EXPECT_GT(nearest, 2) << "too few objects that a pair brings to balance";
}

// Two pairs as near and as full: the positive side wins. L1 500 below its
// window in slot 0 and 500 above it in the others balances by +1,000 and by
// -1,000, with as many distinct lines; R2 moves nothing in or out.
TEST(RangeShiftsTest, ANearestPairTiedWithItsMirrorGoesToThePositiveSide) {
  ObjectValues object = testing::demoObject().values();
  object.range(RangeId::kL1).fill(454209);
  object.range(RangeId::kL1)[0] = 448709;
  const search::PairRange l1{RangeId::kL1, 1000}, r2{RangeId::kR2, 1};
  const search::NearestPair first = search::nearestPair(object, l1, r2, 3);
  EXPECT_EQ(first.kind, search::NearestPair::kNearest);
  EXPECT_EQ(std::pair(first.i, first.j), std::pair(1, 0));
  EXPECT_EQ(first.shiftA, 1000);
  // The same with L1 second: positive j.
  const search::NearestPair second = search::nearestPair(object, r2, l1, 3);
  EXPECT_EQ(std::pair(second.i, second.j), std::pair(0, 1));
  EXPECT_GT(second.distinct, 0u);
}

// The order of pairs as fewest steps: then more distinct lines, the smaller
// |i|, positive i, positive j. Each case's first pair goes before its second
// and not the other way.
TEST(RangeShiftsTest, PairsAreOrderedByStepsThenDistinctLinesThenTheirSigns) {
  const auto row = [](int i, int j, uint64_t distinct) {
    return search::PairRow{i, j, i, j, {distinct, distinct, {}}};
  };
  const struct {
    search::PairRow first, second;
  } cases[] = {
      {row(1, 1, 1), row(3, 0, 9)},   // fewer steps before more lines
      {row(0, -2, 5), row(2, 0, 4)},  // more lines on a tie of steps
      {row(1, -2, 4), row(2, 1, 4)},  // then the smaller |i|
      {row(2, 1, 4), row(-2, 1, 4)},  // then positive i
      {row(2, 1, 4), row(2, -1, 4)},  // then positive j
      {row(-1, 2, 4), row(-1, -2, 4)},
  };
  for (const auto& c : cases) {
    EXPECT_TRUE(search::betterPair(c.first, c.second)) << c.first.i << "," << c.first.j;
    EXPECT_FALSE(search::betterPair(c.second, c.first)) << c.second.i << "," << c.second.j;
  }
}

// The six pairs of ranges in their order, each range in its nearest step,
// and the best of them by the full map of each, betterPair within a pair:
// the plain path that bestPairOfAllRanges is held against.
search::RangesPair bestPairByMaps(const ObjectValues& object, int steps) {
  std::optional<search::RangesPair> best;
  for (size_t first = 0; first < 4; ++first) {
    for (size_t second = first + 1; second < 4; ++second) {
      const search::PairRange a{kAll[first], search::nearestStep(object.range(kAll[first]))};
      const search::PairRange b{kAll[second], search::nearestStep(object.range(kAll[second]))};
      std::optional<search::PairRow> cell;
      for (const search::PairRow& row : search::sweepPair(object, a, b, steps)) {
        if (row.counts.accepted.value_or(0) > 0 && (!cell || search::betterPair(row, *cell))) {
          cell = row;
        }
      }
      if (!cell) continue;
      const search::RangesPair found{a, b, search::pairOf(*cell)};
      if (!best || stepsOf(*cell) < std::abs(best->pair.i) + std::abs(best->pair.j)) best = found;
    }
  }
  if (best) return *best;
  const search::PairRange r1{RangeId::kR1, search::nearestStep(object.range(RangeId::kR1))};
  const search::PairRange r2{RangeId::kR2, search::nearestStep(object.range(RangeId::kR2))};
  return {r1, r2, {}};
}

void expectSamePair(const search::RangesPair& found, const search::RangesPair& expected,
                    const std::string& where) {
  EXPECT_EQ(found.a.range, expected.a.range) << where;
  EXPECT_EQ(found.b.range, expected.b.range) << where;
  EXPECT_EQ(found.a.step, expected.a.step) << where;
  EXPECT_EQ(found.b.step, expected.b.step) << where;
  EXPECT_EQ(found.pair.kind, expected.pair.kind) << where;
  EXPECT_EQ(std::pair(found.pair.i, found.pair.j), std::pair(expected.pair.i, expected.pair.j))
      << where;
  EXPECT_EQ(found.pair.shiftA, expected.pair.shiftA) << where;
  EXPECT_EQ(found.pair.shiftB, expected.pair.shiftB) << where;
  EXPECT_EQ(found.pair.accepted, expected.pair.accepted) << where;
  EXPECT_EQ(found.pair.distinct, expected.pair.distinct) << where;
}

// The best pair of all six, by the windows' parts and by each cell's yes or
// no, is the one the full maps give: fewest steps, then the first pair in
// the order R1, R2, L1, L2, then betterPair. Among the objects: ties of many
// pairs (one range alone balancing in a step ties the three pairs that hold
// it), objects that balance as they are, and ones no pair balances within
// the steps.
TEST(RangeShiftsTest, TheBestPairOfAllRangesIsTheFullMapsBest) {
  std::vector<ObjectValues> objects = randomObjects(10);
  for (const int32_t above : {454000, 455000, 456000, 470000}) {
    ObjectValues object = testing::demoObject().values();
    for (int s = 0; s < kSlots; ++s) object.range(RangeId::kL1)[s] = above + 1000 * s;
    objects.push_back(object);
    object.range(RangeId::kR2).fill(200000);
    object.range(RangeId::kR2)[1] = 100000;
    objects.push_back(object);
  }
  int kinds[3] = {};
  for (size_t n = 0; n < objects.size(); ++n) {
    constexpr int kSteps = 3;
    const search::RangesPair expected = bestPairByMaps(objects[n], kSteps);
    ++kinds[expected.pair.kind];
    for (const search::PairScan scan : {search::PairScan::kParts, search::PairScan::kCells}) {
      expectSamePair(search::bestPairOfAllRanges(objects[n], kSteps, scan), expected,
                     std::to_string(n) + (scan == search::PairScan::kParts ? " parts" : " cells"));
    }
  }
  EXPECT_GT(kinds[search::NearestPair::kNearest], 5);
  EXPECT_GT(kinds[search::NearestPair::kObject], 0);
  EXPECT_GT(kinds[search::NearestPair::kNone], 0);
}

// The worked example: no single range balances the site, R1 by -3 with L1
// by +40,000 does (8 lines, 8 distinct); R1 with L1 comes before the pairs of
// as few steps that follow it, if any.
TEST(RangeShiftsTest, TheSiteBalancesWithR1AndL1) {
  const ObjectValues site = testing::siteObject().values();
  const search::RangesPair best = search::bestPairOfAllRanges(site, 100);
  EXPECT_EQ(best.a.range, RangeId::kR1);
  EXPECT_EQ(best.b.range, RangeId::kL1);
  EXPECT_EQ(best.pair.kind, search::NearestPair::kNearest);
  EXPECT_EQ(best.pair.shiftA, -3);
  EXPECT_EQ(best.pair.shiftB, 40000);
  EXPECT_EQ(std::pair(best.pair.i, best.pair.j), std::pair(-3, 40));
  EXPECT_EQ(best.pair.accepted, 8u);
  EXPECT_EQ(best.pair.distinct, 8u);
  expectSamePair(search::bestPairOfAllRanges(site, 100, search::PairScan::kCells), best, "cells");
  // At the map's edge: 40 steps of L1 are the most that 40 steps each allow,
  // as B and as A; 39 are too few.
  expectSamePair(search::bestPairOfAllRanges(site, 40), best, "40 steps");
  const search::PairRange r1{RangeId::kR1, 1}, l1{RangeId::kL1, 1000};
  const search::NearestPair reversed = search::nearestPair(site, l1, r1, 40);
  EXPECT_EQ(std::pair(reversed.i, reversed.j), std::pair(40, -3));
  EXPECT_EQ(search::bestPairOfAllRanges(site, 39).pair.kind, search::NearestPair::kNone);
  // Steps below 0 count the other way and find the same shifts, by parts as
  // by cells.
  for (const search::PairScan scan : {search::PairScan::kParts, search::PairScan::kCells}) {
    const search::NearestPair down =
        search::nearestPair(site, {RangeId::kR1, -1}, {RangeId::kL1, -1000}, 100, scan);
    EXPECT_EQ(std::tuple(down.i, down.j, down.shiftA, down.shiftB, down.accepted),
              std::tuple(3, -40, int64_t{-3}, int64_t{40000}, uint64_t{8}));
  }
}

// Pairs tied on their steps go in the order of their ranges: with L1 alone
// one step from balancing, R1 with L1, R2 with L1 and L1 with L2 all balance
// in one step, and R1 with L1 is named; with R2 also one step away, R1 with
// R2.
TEST(RangeShiftsTest, PairsOfAsFewStepsGoInTheOrderOfTheirRanges) {
  ObjectValues object = testing::demoObject().values();
  // The demo's L1 window is 449,209..453,709: one step of 1,000 above it.
  for (int s = 0; s < kSlots; ++s) object.range(RangeId::kL1)[s] = 454000 + 1000 * s;
  const search::RangesPair l1 = search::bestPairOfAllRanges(object, 5);
  EXPECT_EQ(std::pair(l1.a.range, l1.b.range), std::pair(RangeId::kR1, RangeId::kL1));
  EXPECT_EQ(std::pair(l1.pair.i, l1.pair.j), std::pair(0, -1));
  for (const RangeId other : {RangeId::kR2, RangeId::kL2}) {
    const search::PairRange a{other, search::nearestStep(object.range(other))};
    const search::PairRange b{RangeId::kL1, 1000};
    const search::NearestPair tied = search::nearestPair(object, a, b, 5);
    EXPECT_EQ(std::abs(tied.i) + std::abs(tied.j), 1) << labelOf(other);
  }
}

// The closed form's acceptsSomeLine is the search's count above 0, by
// itself and from the windows solved already.
TEST(RangeShiftsTest, TheClosedFormTellsWhatTheSearchAccepts) {
  int accepting = 0;
  for (const ObjectValues& object : randomObjects(40)) {
    const bool counted = accepts(object, RangeId::kL1, 0);
    EXPECT_EQ(search::acceptsSomeLine(object), counted);
    EXPECT_EQ(search::acceptsSomeLine(object, search::solveBalance(object)), counted);
    accepting += counted;
  }
  EXPECT_GT(accepting, 5) << "too few objects that accept to hold the two against each other";
}

// From the windows, a value at either end of a window is inside it, one
// past it is not: the demo with one L1 and one R2 value moved about its one
// window's ends, the search's count beside it.
TEST(RangeShiftsTest, TheWindowsEndsAreInside) {
  const ObjectValues demo = testing::demoObject().values();
  const search::BalanceSolution solution = search::solveBalance(demo);
  ASSERT_EQ(solution.windows.size(), 1u);
  const search::BalanceWindow& w = solution.windows.front();
  const struct {
    int32_t l1, r2;
  } cases[] = {
      {w.l1Low, w.r2Low},      {w.l1High, w.r2High},   {w.l1Low - 1, w.r2Low},
      {w.l1High + 1, w.r2Low}, {w.l1Low, w.r2Low - 1}, {w.l1Low, w.r2High + 1},
  };
  for (const auto& c : cases) {
    ObjectValues object = demo;
    object.range(RangeId::kL1).fill(c.l1);
    object.range(RangeId::kR2).fill(c.r2);
    const bool counted = accepts(object, RangeId::kL1, 0);
    EXPECT_EQ(search::acceptsSomeLine(object, search::solveBalance(object)), counted)
        << c.l1 << " " << c.r2;
    EXPECT_EQ(counted, c.l1 >= w.l1Low && c.l1 <= w.l1High && c.r2 >= w.r2Low && c.r2 <= w.r2High)
        << c.l1 << " " << c.r2;
  }
}

// The answer of nearest against the search: a nearest shift accepts and the
// shift one nearer to 0 does not; a margin's ends accept and one past each
// does not (where that is a possible shift). For R1 and L2 in steps of the
// range's own step, within the steps scanned, and by the closed form as by
// the kernel.
TEST(RangeShiftsTest, NearestShiftsAndMarginsHoldAgainstTheSearch) {
  constexpr int kSteps = 40;
  int nearest = 0, margins = 0;
  for (const ObjectValues& object : randomObjects(24)) {
    for (RangeId range : kAll) {
      const NearestShift answer = search::nearestShift(object, range, kSteps);
      const bool scanned = range == RangeId::kR1 || range == RangeId::kL2;
      const int64_t unit = scanned ? answer.step : 1;
      const std::string what = std::string(labelOf(range)) + " " + std::to_string(answer.low) +
                               ".." + std::to_string(answer.high);
      const auto possible = [&](int64_t shift) {
        return search::shiftedObject(object, range, shift).has_value();
      };
      if (scanned) {
        const NearestShift plain =
            search::nearestShift(object, range, kSteps, search::ShiftTest::kCount);
        EXPECT_EQ(plain.kind, answer.kind) << what;
        EXPECT_EQ(plain.low, answer.low) << what;
        EXPECT_EQ(plain.high, answer.high) << what;
      }
      switch (answer.kind) {
        case NearestShift::kNearest: {
          ++nearest;
          EXPECT_EQ(answer.low, answer.high) << what;
          EXPECT_EQ(countMovedByHand(object, range, answer.low), answer.accepted) << what;
          EXPECT_GT(answer.accepted, 0u) << what;
          const int64_t nearer = answer.low > 0 ? answer.low - unit : answer.low + unit;
          EXPECT_FALSE(accepts(object, range, nearer)) << what;
          // The same distance the other way is not nearer, only not preferred
          // (the positive shift wins a tie).
          if (answer.low < 0) {
            EXPECT_FALSE(accepts(object, range, -answer.low)) << what;
          }
          break;
        }
        case NearestShift::kMargin:
          ++margins;
          EXPECT_LE(answer.low, 0) << what;
          EXPECT_GE(answer.high, 0) << what;
          EXPECT_TRUE(accepts(object, range, answer.low)) << what;
          EXPECT_TRUE(accepts(object, range, answer.high)) << what;
          for (const int64_t past : {answer.low - unit, answer.high + unit}) {
            const bool withinScan = !scanned || (past / unit >= -kSteps && past / unit <= kSteps);
            if (possible(past) && withinScan) {
              EXPECT_FALSE(accepts(object, range, past)) << what;
            }
          }
          break;
        case NearestShift::kNone:
          EXPECT_FALSE(answer.why.empty()) << what;
          EXPECT_FALSE(accepts(object, range, 0)) << what;
          break;
      }
    }
  }
  EXPECT_GT(nearest, 5);
  EXPECT_GT(margins, 5);
}

// The demo's figures, as the manual gives them.
TEST(RangeShiftsTest, TheDemosMarginsAndSweep) {
  const ObjectValues demo = testing::demoObject().values();
  struct Case {
    RangeId range;
    int64_t low, high;
  };
  const Case cases[] = {{RangeId::kR1, 0, 1},
                        {RangeId::kR2, -155163, 644835},
                        {RangeId::kL1, -1791, 3709},
                        {RangeId::kL2, -500, 3000}};
  for (const Case& c : cases) {
    const NearestShift answer = search::nearestShift(demo, c.range);
    EXPECT_EQ(answer.kind, NearestShift::kMargin) << labelOf(c.range);
    EXPECT_EQ(answer.low, c.low) << labelOf(c.range);
    EXPECT_EQ(answer.high, c.high) << labelOf(c.range);
    EXPECT_EQ(answer.accepted, 4u) << labelOf(c.range);
  }
  std::vector<uint64_t> counts;
  for (const search::SweepRow& row : search::sweepRange(demo, RangeId::kL1, 1000, 4)) {
    counts.push_back(row.accepted.value_or(99));
  }
  EXPECT_EQ(counts, (std::vector<uint64_t>{0, 0, 0, 2, 4, 4, 4, 2, 0}));
}

}  // namespace
}  // namespace brevane
