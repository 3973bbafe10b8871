// What to change: one range of an object moved by a shift, all eleven of its
// values at once, and what the search then accepts. A sweep counts the
// accepted lines over shifts of k times a step; nearest finds how far a
// range must move to balance, or how far it may move and still balance.
//
// For L1 and r2 the answer is exact over every 32-bit shift, from the
// balance windows: a line is accepted when its L1 value lies in its choice's
// L1 window and its r2 value in its r2 window, and neither window depends on
// L1 or R2, so the shifts that balance are a union of intervals. For R1 and
// L2, whose shift moves m1, m2 and the windows, it is found by the closed
// form's test among the multiples of the range's step within a number of
// steps.
//
//   const std::vector<SweepRow> rows = sweepRange(values, RangeId::kL1, 1000, 10);
//   const NearestShift l1 = nearestShift(values, RangeId::kL1);
//   if (l1.kind == NearestShift::kMargin) ... l1.low .. l1.high ...
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "data/ObjectValues.h"

namespace brevane::search {

struct BalanceSolution;

/// A range's own step: its slot 1 value less its slot 0 value.
int64_t rangeStep(const Range& range);

/// The step whose multiples nearest tries: the range's own step, positive,
/// or 1 where slots 0 and 1 hold one value.
int64_t nearestStep(const Range& range);

/// `object` with every value of `range` moved by `shift`; nullopt when a
/// value would leave the signed 32-bit integers.
std::optional<ObjectValues> shiftedObject(const ObjectValues& object, RangeId range, int64_t shift);

/// The accepted count of `object` with `range` moved by `shift`
/// (acceptedCount); nullopt when that shift is not possible (a value would
/// leave 32 bits) or the object then cannot be searched (a 0 in R1 or L2).
std::optional<uint64_t> acceptedWhenShifted(const ObjectValues& object, RangeId range,
                                            int64_t shift);

/// What the search accepts with one range moved: its lines and how many of
/// them differ in their values, or, when the shift is not possible, neither
/// and why ("R1 would hold 0", "L1 would leave 32 bits").
struct ShiftCounts {
  std::optional<uint64_t> accepted;
  std::optional<uint64_t> distinct;
  std::string note;  ///< empty when the shift is possible
};

/// The counts of `object` with `range` moved by `shift`, from the balance
/// windows' closed form. `object`'s other ranges must hold no 0 in R1 or L2.
ShiftCounts countsWhenShifted(const ObjectValues& object, RangeId range, int64_t shift);

/// The slots of `range` that hold 0, as bits (slot 0 the lowest): values a
/// fill left, which a shift moves with the others.
unsigned zeroSlots(const Range& range);

/// One row of a sweep: the shift of k steps, and what the search accepts.
struct SweepRow {
  int k;
  int64_t shift;
  std::optional<uint64_t> accepted;  ///< none when the shift is not possible
  std::optional<uint64_t> distinct;  ///< the accepted lines that differ
  std::string note;                  ///< why the shift is not possible, or empty
};

/// The accepted counts with `range` alone moved by k times `step`, for k
/// from -steps to steps, ascending.
std::vector<SweepRow> sweepRange(const ObjectValues& object, RangeId range, int64_t step,
                                 int steps);

/// How far one range must or may move, as nearestShift found it.
struct NearestShift {
  enum Kind { kNearest, kMargin, kNone };
  Kind kind = kNone;
  /// kNearest: low = high = the shift; kMargin: the widest interval of
  /// shifts around 0 that still accepts a line.
  int64_t low = 0, high = 0;
  /// kNearest: the count with the shift; kMargin: the object's own. And of
  /// them, the lines that differ in their values.
  uint64_t accepted = 0;
  uint64_t distinct = 0;
  /// For R1 and L2: the step whose multiples were tried (the range's own, or 1
  /// where that is 0), and how many steps
  /// each way (0 for L1 and r2, which are exact over every shift).
  int64_t step = 0;
  int scannedSteps = 0;
  /// kNone: why no shift balances.
  std::string why;
};

/// The steps each way that nearestShift tries for R1 and L2.
inline constexpr int kNearestSteps = 1000;

/// How nearestShift tells whether a shift of R1 or L2 accepts a line: by the
/// balance windows' closed form (acceptsSomeLine), or by the search's count
/// (acceptedCount), the path it is held against and measured with.
enum class ShiftTest { kClosedForm, kCount };

/// For an object that accepts nothing, the shift of `range` of least
/// absolute value (the positive one on a tie) after which it accepts a line;
/// for one that accepts, the interval of shifts around 0 over which it still
/// does. `object` must have no 0 in R1 or L2; `accepted`, when given, is
/// its search's count, then not counted again.
NearestShift nearestShift(const ObjectValues& object, RangeId range, int scanSteps = kNearestSteps,
                          ShiftTest test = ShiftTest::kClosedForm,
                          std::optional<uint64_t> accepted = std::nullopt);

/// The same for L1 or R2 (`range`), from the windows `solution` that
/// solveBalance found for `object`, whose search accepted `accepted` lines:
/// for a caller that has solved them already.
NearestShift nearestShift(const ObjectValues& object, RangeId range,
                          const BalanceSolution& solution, uint64_t accepted);

}  // namespace brevane::search
