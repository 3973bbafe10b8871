#include "search/BalanceWindows.h"

#include <algorithm>
#include <array>
#include <limits>
#include <optional>
#include <vector>

#include "data/NumberText.h"
#include "search/SearchArithmetic.h"

namespace brevane::search {

namespace {

constexpr int64_t kLowest = std::numeric_limits<int32_t>::min();
constexpr int64_t kHighest = std::numeric_limits<int32_t>::max();

// [low, high] clipped to the 32-bit range; nullopt when nothing of it is left.
std::optional<std::pair<int32_t, int32_t>> clipped(int64_t low, int64_t high) {
  low = std::max(low, kLowest);
  high = std::min(high, kHighest);
  if (low > high) return std::nullopt;
  return std::pair{static_cast<int32_t>(low), static_cast<int32_t>(high)};
}

// The m1 and m2 of each slot, as the search's tables hold them.
std::pair<std::array<int32_t, kSlots>, std::array<int32_t, kSlots>> derivedTables(
    const ObjectValues& object) {
  std::array<int32_t, kSlots> m1s{}, m2s{};
  for (size_t s = 0; s < kSlots; ++s) {
    m1s[s] = static_cast<int32_t>(m1TableValue(object.range(RangeId::kR1)[s]));
    m2s[s] = static_cast<int32_t>(m2TableValue(object.range(RangeId::kL2)[s]));
  }
  return {m1s, m2s};
}

// The two windows of one choice when it satisfies the first condition
// (`*satisfies` set), and both hold a 32-bit value.
std::optional<BalanceWindow> windowsOf(int32_t r1, int32_t l2, int32_t m1, int32_t m2,
                                       bool* satisfies) {
  // p1 = 1: every term an integer, exact in 64 bits.
  const int64_t p1Zero = int64_t{m2} * div32(l2, r1) + div32(kP1Dividend, r1);
  *satisfies = m1 == p1Zero;
  if (!*satisfies) return std::nullopt;
  // p2 = 1: l2 <= l1 + kP2Offset - r1 x m1 <= 2 l2 - 1, or the mirror for l2 < 0.
  const int64_t shift = int64_t{r1} * m1 - static_cast<int64_t>(kP2Offset);
  const int64_t l2Wide = l2;
  const auto l1 = l2 > 0 ? clipped(l2Wide + shift, 2 * l2Wide - 1 + shift)
                         : clipped(2 * l2Wide + 1 + shift, l2Wide + shift);
  // dvchk within [-379265, 20733], r1 x p1 being r1.
  const int64_t centre = int64_t{m2} * l2 + r1;
  const auto r2 = clipped(centre - kDvchkHighest, centre - kDvchkLowest);
  if (!l1 || !r2) return std::nullopt;
  return BalanceWindow{r1, l2, m1, m2, l1->first, l1->second, r2->first, r2->second};
}

}  // namespace

std::optional<BalanceWindow> windowsOfChoice(int32_t r1, int32_t l2, int32_t m1, int32_t m2) {
  bool satisfies = false;
  return windowsOf(r1, l2, m1, m2, &satisfies);
}

bool acceptsSomeLine(const ObjectValues& object, const BalanceSolution& solution) {
  const Range& l1s = object.range(RangeId::kL1);
  const Range& r2s = object.range(RangeId::kR2);
  return std::any_of(solution.windows.begin(), solution.windows.end(), [&](const BalanceWindow& w) {
    return std::any_of(l1s.begin(), l1s.end(),
                       [&w](int32_t l1) { return l1 >= w.l1Low && l1 <= w.l1High; }) &&
           std::any_of(r2s.begin(), r2s.end(),
                       [&w](int32_t r2) { return r2 >= w.r2Low && r2 <= w.r2High; });
  });
}

bool acceptsSomeLine(const ObjectValues& object) {
  // Each distinct value once: a repeated value adds no choice.
  const auto distinct = [](auto values) {
    std::sort(values.begin(), values.end());
    return std::vector<int32_t>(values.begin(), std::unique(values.begin(), values.end()));
  };
  const auto [m1Table, m2Table] = derivedTables(object);
  const std::vector<int32_t> r1s = distinct(object.range(RangeId::kR1));
  const std::vector<int32_t> l2s = distinct(object.range(RangeId::kL2));
  const std::vector<int32_t> m1s = distinct(m1Table), m2s = distinct(m2Table);
  const Range& l1s = object.range(RangeId::kL1);
  const Range& r2s = object.range(RangeId::kR2);
  for (int32_t r1 : r1s) {
    for (int32_t l2 : l2s) {
      // The first condition's m1 for each m2, its divisions made once.
      const int64_t quotient = div32(l2, r1), offset = div32(kP1Dividend, r1);
      for (int32_t m2 : m2s) {
        const int64_t m1 = int64_t{m2} * quotient + offset;
        if (!std::binary_search(m1s.begin(), m1s.end(), m1)) continue;
        bool satisfies = false;
        const std::optional<BalanceWindow> w =
            windowsOf(r1, l2, static_cast<int32_t>(m1), m2, &satisfies);
        if (w &&
            std::any_of(l1s.begin(), l1s.end(),
                        [&w](int32_t l1) { return l1 >= w->l1Low && l1 <= w->l1High; }) &&
            std::any_of(r2s.begin(), r2s.end(),
                        [&w](int32_t r2) { return r2 >= w->r2Low && r2 <= w->r2High; })) {
          return true;
        }
      }
    }
  }
  return false;
}

BalanceSolution solveBalance(const ObjectValues& object) {
  // Each value once, at its first slot: the nested loops over these visit
  // every distinct choice once, in the search's order of first occurrence.
  const auto firstOccurrences = [](const auto& values) {
    std::vector<int32_t> distinct;
    for (int32_t value : values) {
      if (std::find(distinct.begin(), distinct.end(), value) == distinct.end()) {
        distinct.push_back(value);
      }
    }
    return distinct;
  };
  const auto [m1Table, m2Table] = derivedTables(object);
  const std::vector<int32_t> r1s = firstOccurrences(object.range(RangeId::kR1));
  const std::vector<int32_t> l2s = firstOccurrences(object.range(RangeId::kL2));
  const std::vector<int32_t> m1s = firstOccurrences(m1Table), m2s = firstOccurrences(m2Table);
  BalanceSolution solution;
  solution.choices = r1s.size() * l2s.size() * m1s.size() * m2s.size();
  for (int32_t r1 : r1s) {
    for (int32_t l2 : l2s) {
      for (int32_t m1 : m1s) {
        for (int32_t m2 : m2s) {
          bool satisfies = false;
          const std::optional<BalanceWindow> windows = windowsOf(r1, l2, m1, m2, &satisfies);
          if (satisfies) ++solution.satisfying;
          if (windows) solution.windows.push_back(*windows);
        }
      }
    }
  }
  return solution;
}

std::string noBalanceReason(const BalanceSolution& solution) {
  const std::string condition = balanceConditionText();
  if (solution.satisfying == 0) {
    return "no r1, L2, m1 and m2 of this object satisfy " + condition + ": change R1 or L2";
  }
  return "the L1 or r2 windows of the " + withThousands(solution.satisfying) + " that satisfy " +
         condition + " lie outside the 32-bit range: change R1 or L2";
}

std::string windowText(int32_t low, int32_t high) {
  std::string text;
  // Widened to 64 bits so that the lowest 32-bit value can be negated; the sign is written apart
  // from the grouped digits.
  for (const int64_t value : {int64_t{low}, int64_t{high}}) {
    if (!text.empty()) text += "..";
    if (value < 0) text += '-';
    text += withThousands(static_cast<uint64_t>(value < 0 ? -value : value));
  }
  return text;
}

}  // namespace brevane::search
