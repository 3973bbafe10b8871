// The formula of the budget search, stated once: its constants, its steps
// and its three conditions, one evaluation at a time. The kernels
// (SearchKernelBody.inc) compute the same steps in vector lanes; the balance
// windows, the funnel count, the page and the notes take the constants from
// here; the tests check single evaluations here.
//
// Every step is defined for every input: a double that does not fit a signed
// 32-bit integer truncates to INT32_MIN, the product r1 x p1 wraps in two's
// complement, and INT32_MIN div -1 gives INT32_MIN.
#pragma once

#include <cstdint>
#include <limits>
#include <string>

namespace brevane::search {

// The constants of the formula.
inline constexpr int32_t kM1Dividend = -98824;    // the m1 table: |-98824 div r1|
inline constexpr int32_t kM2Dividend = -179266;   // the m2 table: |-179266 div l2|
inline constexpr int32_t kP1Dividend = 278091;    // p1 subtracts 278091 div r1
inline constexpr double kP2Offset = 98824.0;      // p2's dividend adds 98824
inline constexpr double kOneBound = 1.05;         // p1 and p2 must lie in (0, 1.05)
inline constexpr int32_t kDvchkLowest = -379265;  // dvchk must lie in [-379265, 20733]
inline constexpr int32_t kDvchkHighest = 20733;
inline constexpr int32_t kDvchkCentre = kDvchkLowest + (kDvchkHighest - kDvchkLowest) / 2;
static_assert(kDvchkCentre == kM2Dividend, "dvchk's window is centred on the m2 dividend");

/// The values of each range and table taken by the search, and the
/// evaluations of one search: one value of each of six, 11^6.
inline constexpr int kSearchSlots = 11;
inline constexpr uint64_t kCombinations = 1771561;
static_assert(kCombinations == uint64_t{kSearchSlots} * kSearchSlots * kSearchSlots * kSearchSlots *
                                   kSearchSlots * kSearchSlots);

/// dvchk's window as the texts write it: "-379265..20733".
inline std::string dvchkWindowText() {
  return std::to_string(kDvchkLowest) + ".." + std::to_string(kDvchkHighest);
}

/// Truncates toward zero; values outside the signed 32-bit range give INT32_MIN.
inline int32_t truncToInt32(double value) {
  return (value > -2147483649.0 && value < 2147483648.0) ? static_cast<int32_t>(value)
                                                         : std::numeric_limits<int32_t>::min();
}

/// 32-bit division truncating toward zero; INT32_MIN div -1 gives INT32_MIN.
inline int32_t div32(int32_t dividend, int32_t divisor) {
  if (dividend == std::numeric_limits<int32_t>::min() && divisor == -1) return dividend;
  return dividend / divisor;
}

/// The product of two 32-bit integers in 32-bit two's complement arithmetic.
inline int32_t wrappingProduct(int32_t a, int32_t b) {
  return static_cast<int32_t>(static_cast<uint32_t>(a) * static_cast<uint32_t>(b));
}

/// |dividend div divisor| as a double, for the two derived tables.
inline double absQuotient(int32_t dividend, int32_t divisor) {
  int32_t quotient = div32(dividend, divisor);
  return quotient < 0 ? -static_cast<double>(quotient) : quotient;
}

/// A slot of the m1 table: |-98824 div r1|.
inline double m1TableValue(int32_t r1) {
  return absQuotient(kM1Dividend, r1);
}

/// A slot of the m2 table: |-179266 div l2|.
inline double m2TableValue(int32_t l2) {
  return absQuotient(kM2Dividend, l2);
}

/// p2's dividend: r1 x (-m1) + l1 + 98824.
inline double p2Dividend(int32_t r1, double m1, int32_t l1) {
  return r1 * (-m1) + l1 + kP2Offset;
}

/// p2 = trunc((r1 x (-m1) + l1 + 98824) / l2).
inline int32_t budgetP2(int32_t r1, double m1, int32_t l1, int32_t l2) {
  return truncToInt32(p2Dividend(r1, m1, l1) / l2);
}

/// l2 div r1, as p1 uses it.
inline double l2Quotient(int32_t l2, int32_t r1) {
  return div32(l2, r1);
}

/// 278091 div r1, as p1 uses it.
inline double p1Quotient(int32_t r1) {
  return div32(kP1Dividend, r1);
}

/// p1 = trunc((1 + m1) - ((1 + m2) - p2) x (l2 div r1) - (278091 div r1)), with
/// the two quotients given already converted to double.
inline int32_t budgetP1(double m1, double m2, int32_t p2, double l2DivR1, double dividendDivR1) {
  return truncToInt32((1 + m1) - ((1 + m2) - p2) * l2DivR1 - dividendDivR1);
}

/// dvchk = trunc(m2 x l2 + (r1 x p1) - r2), the product in 32-bit arithmetic.
inline int32_t budgetDvchk(double m2, int32_t l2, int32_t r1, int32_t p1, int32_t r2) {
  return truncToInt32(m2 * l2 + static_cast<double>(wrappingProduct(r1, p1)) - r2);
}

/// The first condition of the acceptance test: p2 in (0, 1.05).
inline bool p2Passes(int32_t p2) {
  return p2 < kOneBound && p2 > 0;
}

/// The acceptance test: p2 and p1 in (0, 1.05), dvchk in [-379265, 20733].
inline bool accepted(int32_t p1, int32_t p2, int32_t dvchk) {
  return p2Passes(p2) && p1 < kOneBound && p1 > 0 && dvchk >= kDvchkLowest &&
         dvchk <= kDvchkHighest;
}

}  // namespace brevane::search
