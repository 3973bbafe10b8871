// Two ranges moved at once: an estimate is rarely off in one term alone, so
// the question "what would balance?" is asked of a pair. A pair sweep counts
// the accepted lines for every pair of shifts (A by i of its steps, B by j of
// its steps); the nearest pair is the one that balances with the fewest
// steps. Every count comes from the balance windows' closed form, a few
// microseconds a cell, not from a search per cell.
//
//   const std::vector<PairRow> map = sweepPair(values, {RangeId::kR1, 1}, {RangeId::kL1, 1000},
//   10); const NearestPair best = nearestPair(values, {RangeId::kR1, 1}, {RangeId::kL1, 1000},
//   100);
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "data/ObjectValues.h"
#include "search/RangeShifts.h"

namespace brevane::search {

/// One range of a pair and the step its shifts are made of.
struct PairRange {
  RangeId range;
  int64_t step;
};

/// The counts of `object` with `a` moved by `shiftA` and `b` by `shiftB`; not
/// possible, and why (A's reason first), as countsWhenShifted says it.
ShiftCounts countsWhenShifted(const ObjectValues& object, RangeId a, int64_t shiftA, RangeId b,
                              int64_t shiftB);

/// "no pair of R1 and L1 within 100 steps each balances": why nearestPair
/// found none, in the words of the text, the CSV and Python.
std::string noPairText(RangeId a, RangeId b, int steps);

/// One cell of a pair sweep: A by i steps, B by j steps.
struct PairRow {
  int i, j;
  int64_t shiftA, shiftB;
  ShiftCounts counts;
};

/// The cells for i and j from -steps to steps, i ascending, then j.
std::vector<PairRow> sweepPair(const ObjectValues& object, PairRange a, PairRange b, int steps);

/// The pair of shifts nearestPair found.
struct NearestPair {
  enum Kind { kNearest, kObject, kNone };
  Kind kind = kNone;
  int i = 0, j = 0;  ///< in steps
  int64_t shiftA = 0, shiftB = 0;
  uint64_t accepted = 0, distinct = 0;
};

/// A cell that balances as an answer: kObject for the unmoved cell, else
/// kNearest.
NearestPair pairOf(const PairRow& row);

/// True when `x` is a better pair than `y`, both of which balance: fewer
/// steps |i| + |j|, then more distinct lines, then the smaller |i|, then
/// positive i, then positive j.
bool betterPair(const PairRow& x, const PairRow& y);

/// How a pair's fewest steps are found: from the windows' parts, made once
/// per shift of R1 and of L2, the steps of L1 and R2 into each window solved
/// (kParts); or by the closed form's yes or no of each cell, ring by ring of
/// |i| + |j| (kCells), the path kParts is held against and measured with.
/// Either way only the cells of the ring that holds the answer are counted.
enum class PairScan { kParts, kCells };

/// Of the pairs of shifts within `steps` steps each way, the one that
/// balances, by betterPair; kObject, unmoved, when the object balances as it
/// is; kNone when none within `steps` does. `object` must have no 0 in R1 or
/// L2.
NearestPair nearestPair(const ObjectValues& object, PairRange a, PairRange b, int steps,
                        PairScan scan = PairScan::kParts);

/// The nearest pair of two ranges, and which two.
struct RangesPair {
  PairRange a, b;
  NearestPair pair;
};

/// The best nearest pair over the six pairs of ranges (R1 with R2, R1 with
/// L1, R1 with L2, R2 with L1, R2 with L2, L1 with L2), each range in its
/// nearestStep, within `steps` steps each: the fewest steps, then the first
/// of those pairs; within a pair, by betterPair. kObject (R1 with R2, shifts
/// 0) when the object balances as it is; pair.kind kNone (R1 with R2) when
/// no pair balances within `steps`. `object` must have no 0 in R1 or L2.
RangesPair bestPairOfAllRanges(const ObjectValues& object, int steps,
                               PairScan scan = PairScan::kParts);

}  // namespace brevane::search
