#include "search/PairShifts.h"

#include "search/BalanceWindows.h"
#include "search/ClosedFormSearch.h"

namespace brevane::search {

namespace {

int magnitude(int value) {
  return value < 0 ? -value : value;
}

bool divisor(RangeId range) {
  return range == RangeId::kR1 || range == RangeId::kL2;
}

// True when the object with both ranges moved is possible and accepts a line.
bool balancesShifted(const ObjectValues& object, RangeId a, int64_t shiftA, RangeId b,
                     int64_t shiftB) {
  std::optional<ObjectValues> moved = shiftedObject(object, a, shiftA);
  if (!moved) return false;
  moved = shiftedObject(*moved, b, shiftB);
  if (!moved) return false;
  for (const RangeId range : {a, b}) {
    if (divisor(range) && zeroSlots(moved->range(range)) != 0) return false;
  }
  return acceptsSomeLine(*moved);
}

}  // namespace

ShiftCounts countsWhenShifted(const ObjectValues& object, RangeId a, int64_t shiftA, RangeId b,
                              int64_t shiftB) {
  const std::optional<ObjectValues> movedA = shiftedObject(object, a, shiftA);
  if (!movedA)
    return {std::nullopt, std::nullopt, std::string(labelOf(a)) + " would leave 32 bits"};
  if (divisor(a) && zeroSlots(movedA->range(a)) != 0) {
    return {std::nullopt, std::nullopt, std::string(labelOf(a)) + " would hold 0"};
  }
  return countsWhenShifted(*movedA, b, shiftB);
}

std::vector<PairRow> sweepPair(const ObjectValues& object, PairRange a, PairRange b, int steps) {
  std::vector<PairRow> rows;
  rows.reserve(static_cast<size_t>(2 * steps + 1) * static_cast<size_t>(2 * steps + 1));
  for (int i = -steps; i <= steps; ++i) {
    for (int j = -steps; j <= steps; ++j) {
      const int64_t shiftA = i * a.step, shiftB = j * b.step;
      rows.push_back(
          {i, j, shiftA, shiftB, countsWhenShifted(object, a.range, shiftA, b.range, shiftB)});
    }
  }
  return rows;
}

NearestPair pairOf(const PairRow& row) {
  NearestPair pair;
  pair.kind = row.i == 0 && row.j == 0 ? NearestPair::kObject : NearestPair::kNearest;
  pair.i = row.i;
  pair.j = row.j;
  pair.shiftA = row.shiftA;
  pair.shiftB = row.shiftB;
  pair.accepted = row.counts.accepted.value_or(0);
  pair.distinct = row.counts.distinct.value_or(0);
  return pair;
}

bool betterPair(const PairRow& x, const PairRow& y) {
  const int stepsX = magnitude(x.i) + magnitude(x.j), stepsY = magnitude(y.i) + magnitude(y.j);
  if (stepsX != stepsY) return stepsX < stepsY;
  const uint64_t distinctX = x.counts.distinct.value_or(0),
                 distinctY = y.counts.distinct.value_or(0);
  if (distinctX != distinctY) return distinctX > distinctY;
  if (magnitude(x.i) != magnitude(y.i)) return magnitude(x.i) < magnitude(y.i);
  if (x.i != y.i) return x.i > 0;
  return x.j > y.j;
}

NearestPair nearestPair(const ObjectValues& object, PairRange a, PairRange b, int steps) {
  NearestPair answer;
  const ShiftCounts own = countsWhenShifted(object, a.range, 0, b.range, 0);
  if (own.accepted.value_or(0) > 0) {
    answer.kind = NearestPair::kObject;
    answer.accepted = *own.accepted;
    answer.distinct = own.distinct.value_or(0);
    return answer;
  }
  // Ring by ring of |i| + |j|: the first ring that balances holds the
  // answer, and only its cells are compared.
  std::optional<PairRow> best;
  for (int ring = 1; ring <= 2 * steps && !best; ++ring) {
    for (int i = -steps; i <= steps; ++i) {
      const int rest = ring - magnitude(i);
      if (rest < 0 || rest > steps) continue;
      for (const int j : {rest, -rest}) {
        // The closed form's yes or no first; only a cell that balances is counted.
        if (balancesShifted(object, a.range, i * a.step, b.range, j * b.step)) {
          const PairRow row{i, j, i * a.step, j * b.step,
                            countsWhenShifted(object, a.range, i * a.step, b.range, j * b.step)};
          if (!best || betterPair(row, *best)) best = row;
        }
        if (rest == 0) break;
      }
    }
  }
  return best ? pairOf(*best) : answer;
}

}  // namespace brevane::search
