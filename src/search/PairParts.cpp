#include "search/PairParts.h"

#include <algorithm>
#include <limits>

#include "search/BalanceWindows.h"
#include "search/RangeShifts.h"
#include "search/SearchArithmetic.h"

namespace brevane::search {

namespace {

constexpr int64_t kLowest = std::numeric_limits<int32_t>::min();
constexpr int64_t kHighest = std::numeric_limits<int32_t>::max();

// Divisions rounding down and up, for a positive divisor.
int64_t floorDiv(int64_t a, int64_t b) {
  return a / b - (a % b < 0 ? 1 : 0);
}

int64_t ceilDiv(int64_t a, int64_t b) {
  return a / b + (a % b > 0 ? 1 : 0);
}

template <typename Values>
std::vector<int32_t> sortedDistinct(const Values& values) {
  std::vector<int32_t> sorted(values.begin(), values.end());
  std::sort(sorted.begin(), sorted.end());
  sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());
  return sorted;
}

// R1 (its m1 table) or L2 (its m2 table) moved by `shift`.
PairParts::Divisor divisorMoved(const Range& range, bool isR1, int64_t shift) {
  PairParts::Divisor part;
  Range moved{};
  std::array<int32_t, kSlots> table{};
  for (int s = 0; s < kSlots; ++s) {
    const int64_t value = range[s] + shift;
    if (value < kLowest || value > kHighest || value == 0) return part;
    moved[s] = static_cast<int32_t>(value);
    table[s] = static_cast<int32_t>(isR1 ? m1TableValue(moved[s]) : m2TableValue(moved[s]));
  }
  part.possible = true;
  part.values = sortedDistinct(moved);
  part.table = sortedDistinct(table);
  return part;
}

PairParts::Moving moving(const Range& range, int steps, int64_t step) {
  PairParts::Moving part;
  part.values = sortedDistinct(range);
  part.step = step;
  part.lowest = std::max<int64_t>(-steps, ceilDiv(kLowest - part.values.front(), part.step));
  part.highest = std::min<int64_t>(steps, floorDiv(kHighest - part.values.back(), part.step));
  return part;
}

// The fewest steps |k| within the range's limits after which one of its
// values lies in [low, high]; nullopt when none does.
std::optional<int64_t> stepsInto(const PairParts::Moving& range, int64_t low, int64_t high) {
  std::optional<int64_t> fewest;
  for (const int32_t value : range.values) {
    const int64_t from = std::max(ceilDiv(low - value, range.step), range.lowest);
    const int64_t to = std::min(floorDiv(high - value, range.step), range.highest);
    if (from > to) continue;
    const int64_t nearest = from > 0 ? from : to < 0 ? -to : 0;
    if (!fewest || nearest < *fewest) fewest = nearest;
  }
  return fewest;
}

bool holdsOne(const std::vector<int32_t>& values, int64_t low, int64_t high) {
  const auto at = std::lower_bound(values.begin(), values.end(), low);
  return at != values.end() && *at <= high;
}

int magnitude(int value) {
  return value < 0 ? -value : value;
}

}  // namespace

PairParts::PairParts(const ObjectValues& object, int steps, std::array<int64_t, 4> sizes)
    : steps_(steps) {
  for (const RangeInfo& range : kRanges) {
    int64_t& size = sizes[indexOf(range.id)];
    size = size < 0 ? -size : size == 0 ? nearestStep(object.range(range.id)) : size;
  }
  l1_ = moving(object.range(RangeId::kL1), steps, sizes[indexOf(RangeId::kL1)]);
  r2_ = moving(object.range(RangeId::kR2), steps, sizes[indexOf(RangeId::kR2)]);
  for (const bool isR1 : {true, false}) {
    const RangeId id = isR1 ? RangeId::kR1 : RangeId::kL2;
    const Range& range = object.range(id);
    const int64_t step = sizes[indexOf(id)];
    std::vector<Divisor>& parts = isR1 ? r1_ : l2_;
    for (int k = -steps; k <= steps; ++k) parts.push_back(divisorMoved(range, isR1, k * step));
  }
}

std::optional<int> PairParts::fewestMoves(const Divisor& r1s, const Divisor& l2s, bool movesL1,
                                          bool movesR2, int below) const {
  int fewest = below;
  const int64_t m1Low = r1s.table.front(), m1High = r1s.table.back();
  const int64_t m2Low = l2s.table.front(), m2High = l2s.table.back();
  for (const int32_t r1 : r1s.values) {
    const int64_t offset = div32(kP1Dividend, r1);
    for (const int32_t l2 : l2s.values) {
      const int64_t quotient = div32(l2, r1);
      // The first condition's m1 = m2 x quotient + offset, for the m2 of the
      // table, lies between its values at the table's ends: a choice can
      // satisfy it only where that meets the m1 table's span.
      const int64_t atLow = m2Low * quotient + offset, atHigh = m2High * quotient + offset;
      if (std::max(atLow, atHigh) < m1Low || std::min(atLow, atHigh) > m1High) continue;
      for (const int32_t m2 : l2s.table) {
        const int64_t m1 = m2 * quotient + offset;
        if (!std::binary_search(r1s.table.begin(), r1s.table.end(), m1)) continue;
        const std::optional<BalanceWindow> w =
            windowsOfChoice(r1, l2, static_cast<int32_t>(m1), m2);
        if (!w) continue;
        const std::optional<int64_t> l1 =
            movesL1 ? stepsInto(l1_, w->l1Low, w->l1High)
                    : (holdsOne(l1_.values, w->l1Low, w->l1High) ? std::optional<int64_t>(0)
                                                                 : std::nullopt);
        if (!l1 || *l1 >= fewest) continue;
        const std::optional<int64_t> r2 =
            movesR2 ? stepsInto(r2_, w->r2Low, w->r2High)
                    : (holdsOne(r2_.values, w->r2Low, w->r2High) ? std::optional<int64_t>(0)
                                                                 : std::nullopt);
        if (!r2 || *l1 + *r2 >= fewest) continue;
        fewest = static_cast<int>(*l1 + *r2);
        if (fewest == 0) return 0;
      }
    }
  }
  return fewest < below ? std::optional<int>(fewest) : std::nullopt;
}

std::optional<int> PairParts::fewestSteps(PairRange a, PairRange b, int below) const {
  const auto has = [&](RangeId range) { return a.range == range || b.range == range; };
  const bool movesR1 = has(RangeId::kR1), movesL2 = has(RangeId::kL2);
  const bool movesL1 = has(RangeId::kL1), movesR2 = has(RangeId::kR2);
  // Ring by ring of the divisors' own steps: a ring at or beyond the fewest
  // found so far can add nothing.
  const int rings = (movesR1 ? steps_ : 0) + (movesL2 ? steps_ : 0);
  int fewest = below;
  for (int ring = 0; ring <= rings && ring < fewest; ++ring) {
    for (int i = -std::min(ring, steps_); i <= std::min(ring, steps_); ++i) {
      // i the shift of R1, j of L2; a divisor the pair does not move stays.
      if (!movesR1 && i != 0) continue;
      const int rest = ring - magnitude(i);
      if (rest > steps_ || (!movesL2 && rest != 0)) continue;
      for (const int j : {rest, -rest}) {
        const Divisor& r1 = r1_[static_cast<size_t>(i + steps_)];
        const Divisor& l2 = l2_[static_cast<size_t>(j + steps_)];
        if (r1.possible && l2.possible) {
          if (const std::optional<int> moves =
                  fewestMoves(r1, l2, movesL1, movesR2, fewest - ring)) {
            fewest = ring + *moves;
          }
        }
        if (rest == 0) break;
      }
    }
  }
  return fewest < below ? std::optional<int>(fewest) : std::nullopt;
}

}  // namespace brevane::search
