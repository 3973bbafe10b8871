#include "search/PairShifts.h"

#include <array>

#include "data/NumberText.h"
#include "search/BalanceWindows.h"
#include "search/ClosedFormSearch.h"
#include "search/PairParts.h"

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

std::string noPairText(RangeId a, RangeId b, int steps) {
  return "no pair of " + std::string(labelOf(a)) + " and " + std::string(labelOf(b)) + " within " +
         withThousands(static_cast<uint64_t>(steps)) + " steps each balances";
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

namespace {

// The best cell by betterPair of those on ring `ring` (|i| + |j|) that
// balance; the closed form's yes or no first, so that only a cell that
// balances is counted.
std::optional<PairRow> bestOnRing(const ObjectValues& object, PairRange a, PairRange b, int steps,
                                  int ring) {
  std::optional<PairRow> best;
  // Every cell of the map, those of the ring tried: a few thousand
  // comparisons, against a yes or no for each cell of the ring.
  for (int i = -steps; i <= steps; ++i) {
    for (int j = -steps; j <= steps; ++j) {
      if (magnitude(i) + magnitude(j) != ring) continue;
      if (balancesShifted(object, a.range, i * a.step, b.range, j * b.step)) {
        const PairRow row{i, j, i * a.step, j * b.step,
                          countsWhenShifted(object, a.range, i * a.step, b.range, j * b.step)};
        if (!best || betterPair(row, *best)) best = row;
      }
    }
  }
  return best;
}

// The fewest steps below `below` with which the pair balances, by the
// closed form's yes or no of each cell, ring by ring.
std::optional<int> fewestStepsByCells(const ObjectValues& object, PairRange a, PairRange b,
                                      int steps, int below) {
  for (int ring = 1; ring <= 2 * steps && ring < below; ++ring) {
    for (int i = -steps; i <= steps; ++i) {
      const int rest = ring - magnitude(i);
      if (rest < 0 || rest > steps) continue;
      for (const int j : {rest, -rest}) {
        if (balancesShifted(object, a.range, i * a.step, b.range, j * b.step)) return ring;
        if (rest == 0) break;
      }
    }
  }
  return std::nullopt;
}

// The object's own counts as an answer, when it balances as it is.
std::optional<NearestPair> ownPair(const ObjectValues& object) {
  if (!acceptsSomeLine(object)) return std::nullopt;
  NearestPair own;
  own.kind = NearestPair::kObject;
  own.accepted = ClosedFormSearch::count(object);
  own.distinct = ClosedFormSearch::distinctCount(object);
  return own;
}

}  // namespace

NearestPair nearestPair(const ObjectValues& object, PairRange a, PairRange b, int steps,
                        PairScan scan) {
  if (const std::optional<NearestPair> own = ownPair(object)) return *own;
  // Below ring 2 x steps + 1: every ring the map holds.
  const int below = 2 * steps + 1;
  std::optional<int> fewest;
  if (scan == PairScan::kCells) {
    fewest = fewestStepsByCells(object, a, b, steps, below);
  } else {
    std::array<int64_t, 4> sizes{};
    sizes[indexOf(a.range)] = a.step;
    sizes[indexOf(b.range)] = b.step;
    fewest = PairParts(object, steps, sizes).fewestSteps(a, b, below);
  }
  if (!fewest) return {};
  const std::optional<PairRow> best = bestOnRing(object, a, b, steps, *fewest);
  return best ? pairOf(*best) : NearestPair{};
}

RangesPair bestPairOfAllRanges(const ObjectValues& object, int steps, PairScan scan) {
  const auto rangeOf = [&](RangeId range) {
    return PairRange{range, nearestStep(object.range(range))};
  };
  RangesPair answer{rangeOf(RangeId::kR1), rangeOf(RangeId::kR2), {}};
  if (const std::optional<NearestPair> own = ownPair(object)) {
    answer.pair = *own;
    return answer;
  }
  const std::optional<PairParts> parts =
      scan == PairScan::kParts ? std::optional<PairParts>(std::in_place, object, steps)
                               : std::nullopt;
  // A later pair wins only with fewer steps: each is asked for fewer than
  // the best so far.
  int below = 2 * steps + 1;
  for (size_t first = 0; first < kRanges.size(); ++first) {
    for (size_t second = first + 1; second < kRanges.size(); ++second) {
      const PairRange a = rangeOf(kRanges[first].id), b = rangeOf(kRanges[second].id);
      const std::optional<int> fewest =
          parts ? parts->fewestSteps(a, b, below) : fewestStepsByCells(object, a, b, steps, below);
      if (!fewest) continue;
      below = *fewest;
      answer.a = a;
      answer.b = b;
    }
  }
  if (below > 2 * steps) return answer;
  if (const std::optional<PairRow> best = bestOnRing(object, answer.a, answer.b, steps, below)) {
    answer.pair = pairOf(*best);
  }
  return answer;
}

}  // namespace brevane::search
