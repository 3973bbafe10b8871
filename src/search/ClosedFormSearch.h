// The budget search answered from its closed form: the accepted lines come
// from the balance windows of each choice of (r1, L2, m1, m2), not from
// 1,771,561 evaluations, and they are the very lines the kernel accepts, in
// its order.
//
// An accepted evaluation has p2 = 1 and p1 = 1, the only integers in
// (0, 1.05). With both 1, it is accepted exactly when
//
//   m1 = m2 x (l2 div r1) + (kP1Dividend div r1)          p1 = 1
//   l2 <= l1 + kP2Offset - r1 x m1 <= 2 l2 - 1  (l2 > 0)  p2 = 1
//   2 l2 + 1 <= l1 + kP2Offset - r1 x m1 <= l2  (l2 < 0)
//   m2 x l2 + r1 - 20733 <= r2 <= m2 x l2 + r1 + 379265   dvchk in its window
//
// in 64-bit integers, `div` as SearchArithmetic.h divides. Each is the
// search's own test, not a bound of it:
//  - p2's dividend r1 x (-m1) + l1 + 98824 is an integer below 2^53, so the
//    double holds it exactly; its quotient by l2 is rounded once, and an
//    integer quotient n / l2 at least 1 / |l2| > 2^-32 away from 1 and from 2
//    cannot be rounded across them: trunc gives 1 exactly when the true
//    quotient lies in [1, 2).
//  - With p2 = 1, p1's expression is (1 + m1) - m2 x (l2 div r1) -
//    (278091 div r1), every step an integer below 2^50 (|m2 x q| < 2^49),
//    so exact: p1 = 1 exactly when the first condition holds.
//  - With p1 = 1, r1 x p1 is r1, so the 32-bit wrap of the product never
//    meets an accepted line, and dvchk = m2 x l2 + r1 - r2 is exact; a dvchk
//    outside 32 bits truncates to INT32_MIN, which its window refuses.
//  - L2 = INT32_MIN with r1 = -1 has m2 = 0, so its quotient (INT32_MIN div -1
//    = INT32_MIN) is multiplied by 0; the division is the guarded one.
// A range's repeated value gives repeated lines, as the loops run over slots:
// lines are found per slot of R1, R2, L1, L2, then m1 and m2, the kernel's
// order.
//
//   const ClosedFormSearch engine(object);   // no 0 in R1 or L2
//   const uint64_t lines = engine.accepted();
//   engine.run(callbacks);                   // as runKernel calls them
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "data/ObjectValues.h"
#include "search/SearchKernel.h"
#include "search/SearchSummary.h"

namespace brevane::search {

class ClosedFormSearch {
 public:
  /// The windows of `object`'s search; `object` has no 0 in R1 or L2.
  explicit ClosedFormSearch(const ObjectValues& object);
  ClosedFormSearch(const Range& r1, const Range& r2, const Range& l1, const Range& l2);

  /// How many lines the search of `object` (no 0 in R1 or L2) accepts: what
  /// accepted() answers, from each distinct value once with the number of
  /// slots that hold it, and without the lines' places.
  static uint64_t count(const ObjectValues& object);

  /// How many of those lines differ from each other in their values: the
  /// count with every repeated value of a range (a fill's 0s, say) taken
  /// once, so that eleven slots holding one value count as one line.
  static uint64_t distinctCount(const ObjectValues& object);

  /// The ranges searched, in an object of no name.
  ObjectValues values() const;

  /// How many lines the search accepts.
  uint64_t accepted() const { return accepted_; }

  /// Calls `callbacks` as runKernel does, in the same order and with the
  /// same accepted lanes: r1Started(i), then for each R2 slot j the blocks
  /// (i, j, k, l) that accept something, then r2Done(i, j). The products
  /// handed on hold r1 x p1 = r1 in every lane, all an accepted lane reads.
  void run(const KernelCallbacks& callbacks) const;

  /// Where the acceptance test stops, counted over all evaluations; its last
  /// figure is accepted().
  SearchFunnel funnel() const;

 private:
  // The accepted lanes (a x 11 + b, as two words) of the blocks of one R1
  // slot i and L2 slot l: block (i, j, k, l) accepts byL1[k] & byR2[j], the
  // lanes whose choice satisfies the first condition and whose L1 window
  // holds slot k and r2 window slot j.
  struct Lanes {
    uint64_t byL1[kSlots][2];
    uint64_t byR2[kSlots][2];
  };

  // The lanes of (i, l), and how many lines they accept; false when none.
  bool findLanes(int i, int l, Lanes* lanes, uint64_t* accepted) const;
  // The L1 slots inside the p2 window of (r1, L2, m1), as bits.
  uint16_t l1SlotsFor(int32_t r1, int32_t l2, int32_t m1) const;

  Range r1_, r2_, l1_, l2_;
  std::array<int32_t, kSlots> m1_{}, m2_{};
  std::vector<Lanes> lanes_;                        // of the (i, l) that accept
  std::array<int16_t, kSlots * kSlots> lanesOf_{};  // (i, l)'s place in lanes_, or -1
  uint64_t accepted_ = 0;
};

}  // namespace brevane::search
