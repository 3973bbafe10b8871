// Which values would balance: the closed form of the search's acceptance
// test, for the inverse question "which L1 and r2 would make this object's
// search accept something?".
//
// With p2 = 1 and p1 = 1 (the only integers in (0, 1.05)), an evaluation is
// accepted exactly when
//
//   m1 = m2 x (l2 div r1) + (kP1Dividend div r1)     a condition on r1, l2, m1, m2
//   1 <= (l1 + kP2Offset - r1 x m1) / l2 < 2         l1 in a window of r1, l2, m1
//   -379265 <= m2 x l2 + r1 - r2 <= 20733            r2 in a window of r1, l2, m2
//
// every division as the search divides (32-bit, toward zero; the middle one
// exact, which the search's double quotient is for every 32-bit input), so
// 14,641 checks answer what 1,771,561 evaluations would.
//
//   const BalanceSolution solution = solveBalance(object.values());
//   for (const BalanceWindow& w : solution.windows) ... w.l1Low .. w.l1High ...
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "data/ObjectValues.h"
#include "search/SearchArithmetic.h"

namespace brevane::search {

/// One choice of (r1, L2, m1, m2) that can balance, with its two windows,
/// both inclusive and within the 32-bit range.
struct BalanceWindow {
  int32_t r1, l2, m1, m2;
  int32_t l1Low, l1High;
  int32_t r2Low, r2High;

  bool operator==(const BalanceWindow&) const = default;
};

/// What solveBalance found for one object.
struct BalanceSolution {
  /// The distinct (r1, L2, m1, m2) of the object, as the search takes them.
  size_t choices = 0;
  /// How many of them satisfy the first condition.
  size_t satisfying = 0;
  /// Those whose two windows, clipped to the 32-bit range, both hold a
  /// value: in the search's order (R1 slot, L2 slot, m1 slot, m2 slot), each
  /// choice once, at its first occurrence.
  std::vector<BalanceWindow> windows;
};

/// The balance windows of `object`, which must have no 0 in R1 or L2.
BalanceSolution solveBalance(const ObjectValues& object);

/// True when the search of `object` (no 0 in R1 or L2) accepts at least one
/// line: some choice's two windows hold one of its L1 and one of its R2
/// values. The closed form's answer, without the search's 1,771,561
/// evaluations or solveBalance's list.
bool acceptsSomeLine(const ObjectValues& object);

/// The same answer from the windows that solveBalance found for `object`,
/// for a caller that has them: some window holds one of its L1 and one of
/// its R2 values.
bool acceptsSomeLine(const ObjectValues& object, const BalanceSolution& solution);

/// The two windows of one choice of (r1, L2, m1, m2); nullopt unless it
/// satisfies the first condition and both windows hold a 32-bit value. For a
/// caller that makes its own choices, as the nearest pair does per shift.
std::optional<BalanceWindow> windowsOfChoice(int32_t r1, int32_t l2, int32_t m1, int32_t m2);

/// True when `l1` and `r2` lie in the windows of `window`: the search
/// accepts its evaluations of (r1, r2, l1, L2, m1, m2).
inline bool balances(const BalanceWindow& window, int32_t l1, int32_t r2) {
  return l1 >= window.l1Low && l1 <= window.l1High && r2 >= window.r2Low && r2 <= window.r2High;
}

/// The first condition in words, for the texts that say none holds.
inline std::string balanceConditionText() {
  return "m1 = m2 \u00d7 (L2 div r1) + (" + std::to_string(kP1Dividend) + " div r1)";
}

/// "449,209..453,709".
std::string windowText(int32_t low, int32_t high);

/// Why no L1 and r2 balance an object whose solution holds no window, in one
/// sentence naming the condition ("no r1, L2, m1 and m2 of this object
/// satisfy m1 = ...: change R1 or L2").
std::string noBalanceReason(const BalanceSolution& solution);

}  // namespace brevane::search
