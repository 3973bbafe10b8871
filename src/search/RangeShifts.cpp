/*
 * Moves one range of an object and reports what the search then accepts. Single shifts go through
 * shiftedObject, which works on a copy and refuses a move that leaves 32 bits; the counts and
 * sweeps are built on it. nearestShift splits by range: L1 and R2 go to fromWindows, which turns
 * balance windows into intervals of shifts, while R1 and L2 go to fromScan, which tries multiples
 * of a step outward from 0. No state is kept between calls.
 */
#include "search/RangeShifts.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "data/NumberText.h"
#include "search/BalanceWindows.h"
#include "search/BudgetSearch.h"
#include "search/ClosedFormSearch.h"

namespace brevane::search {

namespace {

// Held in 64 bits so that the differences taken from these limits can't overflow: the lowest int32
// less 5 no longer fits in 32 bits.
constexpr int64_t kLowest = std::numeric_limits<int32_t>::min();
constexpr int64_t kHighest = std::numeric_limits<int32_t>::max();

// An interval of shifts, both ends included.
using Interval = std::pair<int64_t, int64_t>;

// The shifts that keep every value of `range` a 32-bit integer.
Interval possibleShifts(const Range& range) {
  // The lowest value limits the move down and the highest the move up. Values from -10 to 50 allow
  // shifts from -2147483638 to 2147483597; 0 is always included.
  const auto [lowest, highest] = std::minmax_element(range.begin(), range.end());
  return {kLowest - *lowest, kHighest - *highest};
}

// The distinct values of `range`.
std::vector<int32_t> distinctValues(const Range& range) {
  std::vector<int32_t> values(range.begin(), range.end());
  // Sorted first, because std::unique drops only neighbouring equals.
  std::sort(values.begin(), values.end());
  values.erase(std::unique(values.begin(), values.end()), values.end());
  return values;
}

// The shifts of L1 (or of R2) after which some line is accepted: for each
// choice whose other window holds one of the object's values of the other
// range, each value of the moved range brought into the choice's window.
// Sorted and merged, adjacent intervals joined.
std::vector<Interval> balancingShifts(const ObjectValues& object, RangeId moved,
                                      const BalanceSolution& solution) {
  // Whatever isn't L1 is treated as R2 from here on, so callers must pass one of these two.
  const bool movesL1 = moved == RangeId::kL1;
  const Range& range = object.range(moved);
  const Range& other = object.range(movesL1 ? RangeId::kR2 : RangeId::kL1);
  const std::vector<int32_t> values = distinctValues(range);
  const Interval possible = possibleShifts(range);
  std::vector<Interval> shifts;
  for (const BalanceWindow& w : solution.windows) {
    const int64_t otherLow = movesL1 ? w.r2Low : w.l1Low;
    const int64_t otherHigh = movesL1 ? w.r2High : w.l1High;
    // The other range stays where it is, so a choice can accept a line only if one of that range's
    // values already lies in its window.
    const bool partnered = std::any_of(other.begin(), other.end(), [&](int32_t value) {
      return value >= otherLow && value <= otherHigh;
    });
    if (!partnered) continue;
    const int64_t low = movesL1 ? w.l1Low : w.r2Low;
    const int64_t high = movesL1 ? w.l1High : w.r2High;
    for (int32_t value : values) {
      // A window of 100..120 and a value of 90 give the shifts 10..30. Cutting them to the
      // possible shifts may leave nothing, which the test below drops.
      const int64_t from = std::max(low - value, possible.first);
      const int64_t to = std::min(high - value, possible.second);
      if (from <= to) shifts.emplace_back(from, to);
    }
  }
  std::sort(shifts.begin(), shifts.end());
  std::vector<Interval> merged;
  for (const Interval& shift : shifts) {
    // With the intervals sorted by their lower end, only the last merged one can touch the next.
    // The + 1 joins neighbours: 1..4 and 5..9 become 1..9. The maximum keeps the 9 if 2..3
    // follows.
    if (!merged.empty() && shift.first <= merged.back().second + 1) {
      merged.back().second = std::max(merged.back().second, shift.second);
    } else {
      merged.push_back(shift);
    }
  }
  return merged;
}

// Nearest or margin for L1 and r2, exact over every shift.
NearestShift fromWindows(const ObjectValues& object, RangeId range, uint64_t own,
                         const BalanceSolution& solution) {
  NearestShift answer;
  const std::vector<Interval> shifts = balancingShifts(object, range, solution);
  // The closed form says whether the object balances as it is: 0 is then
  // among the shifts that do.
  const bool balances = std::any_of(shifts.begin(), shifts.end(), [](const Interval& shift) {
    return shift.first <= 0 && shift.second >= 0;
  });
  // The windows decide this branch; `own` is only passed on as the count.
  if (balances) {
    answer.kind = NearestShift::kMargin;
    answer.accepted = own;
    answer.distinct = ClosedFormSearch::distinctCount(object);
    for (const Interval& shift : shifts) {
      // Merged intervals are disjoint, so at most one holds 0.
      if (shift.first <= 0 && shift.second >= 0) {
        answer.low = shift.first;
        answer.high = shift.second;
      }
    }
    return answer;
  }
  // The point of each interval nearest 0; the positive one on a tie.
  std::optional<int64_t> best;
  for (const Interval& shift : shifts) {
    // No interval holds 0 here, so each lies wholly on one side of it: 10..30 offers 10, and
    // -30..-10 offers -10.
    const int64_t nearest = shift.first > 0 ? shift.first : shift.second;
    const auto magnitude = [](int64_t d) { return d < 0 ? -d : d; };
    if (!best || magnitude(nearest) < magnitude(*best) ||
        (magnitude(nearest) == magnitude(*best) && nearest > *best)) {
      best = nearest;
    }
  }
  if (!best) {
    answer.why = solution.windows.empty()
                     ? noBalanceReason(solution)
                     : std::string("no window of ") + (range == RangeId::kL1 ? "L1" : "r2") +
                           " is paired with an " + (range == RangeId::kL1 ? "r2" : "L1") +
                           " window that holds one of its " +
                           (range == RangeId::kL1 ? "R2" : "L1") + " values";
    return answer;
  }
  answer.kind = NearestShift::kNearest;
  answer.low = answer.high = *best;
  // The shift comes from an interval cut to the possible shifts, and L1 and R2 have no zero test,
  // so both counts are present.
  const ShiftCounts counts = countsWhenShifted(object, range, *best);
  answer.accepted = counts.accepted.value_or(0);
  answer.distinct = counts.distinct.value_or(0);
  return answer;
}

// Nearest or margin for R1 and L2, among the multiples of the step.
NearestShift fromScan(const ObjectValues& object, RangeId range, uint64_t own, int scanSteps,
                      ShiftTest test) {
  NearestShift answer;
  answer.step = nearestStep(object.range(range));
  answer.scannedSteps = scanSteps;
  // A shift that can't be made counts as one that accepts nothing. In the closed-form path the
  // order matters: `moved` is read only once it is known to hold an object, and acceptsSomeLine
  // runs only after hasSearchDivisors agrees.
  const auto accepts = [&](int64_t shift) {
    if (test == ShiftTest::kCount) return acceptedWhenShifted(object, range, shift).value_or(0) > 0;
    const std::optional<ObjectValues> moved = shiftedObject(object, range, shift);
    return moved && hasSearchDivisors(*moved) && acceptsSomeLine(*moved);
  };
  // Unlike fromWindows, the search's own count decides between margin and nearest here.
  if (own > 0) {
    answer.kind = NearestShift::kMargin;
    answer.accepted = own;
    answer.distinct = ClosedFormSearch::distinctCount(object);
    // Each direction stops at its first multiple that fails, or at scanSteps; balancing multiples
    // beyond a gap aren't looked for. With step 1000, if 1000 and 2000 accept but 3000 and -1000
    // don't, the margin is 0..2000.
    int up = 0, down = 0;
    while (up < scanSteps && accepts((up + 1) * answer.step)) ++up;
    while (down < scanSteps && accepts(-(down + 1) * answer.step)) ++down;
    answer.low = -down * answer.step;
    answer.high = up * answer.step;
    return answer;
  }
  for (int k = 1; k <= scanSteps; ++k) {
    // Tried as 50, -50, 100, -100 for a step of 50, so the first hit is the nearest and the
    // positive shift wins a tie. This relies on nearestStep being positive.
    for (const int64_t shift : {k * answer.step, -k * answer.step}) {
      if (!accepts(shift)) continue;
      answer.kind = NearestShift::kNearest;
      answer.low = answer.high = shift;
      const ShiftCounts counts = countsWhenShifted(object, range, shift);
      answer.accepted = counts.accepted.value_or(0);
      answer.distinct = counts.distinct.value_or(0);
      return answer;
    }
  }
  answer.why = "no multiple of " + withThousands(static_cast<uint64_t>(answer.step)) + " within " +
               withThousands(static_cast<uint64_t>(scanSteps)) + " steps balances";
  return answer;
}

}  // namespace

int64_t rangeStep(const Range& range) {
  // Widened before subtracting, since two int32 values can differ by more than an int32 holds.
  return int64_t{range[1]} - range[0];
}

int64_t nearestStep(const Range& range) {
  // A range whose slots 0 and 1 hold one value is moved in steps of 1.
  const int64_t step = rangeStep(range);
  return step < 0 ? -step : step == 0 ? 1 : step;
}

std::optional<ObjectValues> shiftedObject(const ObjectValues& object, RangeId range,
                                          int64_t shift) {
  const Interval possible = possibleShifts(object.range(range));
  // Checked for the whole range before anything is written, so the narrowing cast below can't lose
  // bits.
  if (shift < possible.first || shift > possible.second) return std::nullopt;
  ObjectValues moved = object;
  for (int32_t& value : moved.range(range)) value = static_cast<int32_t>(value + shift);
  return moved;
}

std::optional<uint64_t> acceptedWhenShifted(const ObjectValues& object, RangeId range,
                                            int64_t shift) {
  const std::optional<ObjectValues> moved = shiftedObject(object, range, shift);
  if (!moved) return std::nullopt;
  return acceptedCount(*moved);
}

ShiftCounts countsWhenShifted(const ObjectValues& object, RangeId range, int64_t shift) {
  const std::string label(labelOf(range));
  const std::optional<ObjectValues> moved = shiftedObject(object, range, shift);
  if (!moved) return {std::nullopt, std::nullopt, label + " would leave 32 bits"};
  // R1 and L2 are divisors in the formula, so a 0 must be caught before the closed form runs. Only
  // the moved range is tested: an R1 value of -3000 shifted by 3000 ends here.
  if ((range == RangeId::kR1 || range == RangeId::kL2) && zeroSlots(moved->range(range)) != 0) {
    return {std::nullopt, std::nullopt, label + " would hold 0"};
  }
  // No line accepted, none distinct: the second count only where it can differ.
  const uint64_t accepted = ClosedFormSearch::count(*moved);
  return {accepted, accepted == 0 ? 0 : ClosedFormSearch::distinctCount(*moved), {}};
}

unsigned zeroSlots(const Range& range) {
  unsigned bits = 0;
  // Zeros in slots 0 and 3 give 1 + 8 = 9.
  for (int s = 0; s < kSlots; ++s) bits |= unsigned{range[s] == 0} << s;
  return bits;
}

std::vector<SweepRow> sweepRange(const ObjectValues& object, RangeId range, int64_t step,
                                 int steps) {
  std::vector<SweepRow> rows;
  // Gives 2 x steps + 1 rows, the unmoved object in the middle. Impossible shifts keep their row,
  // with a note, so the row of k is at index k + steps.
  for (int k = -steps; k <= steps; ++k) {
    const int64_t shift = k * step;
    ShiftCounts counts = countsWhenShifted(object, range, shift);
    rows.push_back({k, shift, counts.accepted, counts.distinct, std::move(counts.note)});
  }
  return rows;
}

NearestShift nearestShift(const ObjectValues& object, RangeId range, int scanSteps, ShiftTest test,
                          std::optional<uint64_t> accepted) {
  // An object that can't be counted is taken as accepting nothing.
  const uint64_t own = accepted ? *accepted : acceptedCount(object).value_or(0);
  // These two ranges use neither `scanSteps` nor `test`.
  if (range == RangeId::kL1 || range == RangeId::kR2) {
    return fromWindows(object, range, own, solveBalance(object));
  }
  return fromScan(object, range, own, scanSteps, test);
}

NearestShift nearestShift(const ObjectValues& object, RangeId range,
                          const BalanceSolution& solution, uint64_t accepted) {
  // `solution` must have been solved for this same object, as its windows are matched against the
  // object's values unchecked.
  return fromWindows(object, range, accepted, solution);
}

}  // namespace brevane::search
