#pragma once

#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "data/ObjectValues.h"
#include "data/Range.h"

namespace brevane {

namespace search {
/// What a search gave; the search defines and fills it.
struct SearchOutcome;
}  // namespace search

/// What calculate (and the registry's calculateData) answers when the output
/// file could not be opened or fully written.
inline constexpr int kOutputFileFailed = -2;

/// What setData fills, as the contract numbers it: one of the four ranges, or
/// the three volumes.
enum FillIndicator : int {
  kR1 = 1,
  kR2 = 2,
  kL1 = 3,
  kL2 = 4,
  kVolumes = 5,
};

/// The range that a fill indicator names; nullopt for kVolumes and any other
/// number.
constexpr std::optional<RangeId> rangeOfIndicator(int indicator) {
  if (indicator < kR1 || indicator > kL2) return std::nullopt;
  return static_cast<RangeId>(indicator - kR1);
}
/// The fill indicator of `range`.
constexpr int indicatorOf(RangeId range) {
  return kR1 + static_cast<int>(indexOf(range));
}

// AppData is one named data object as the contract describes it: its values
// (ObjectValues: name, direction, four ranges of eleven values, three
// volumes) and the three scratch results that the last budget search left
// behind, with the contract's member functions and integer codes over them.
//
// It is a plain value: copying copies every field. The registry keeps objects
// by value and reaches them by name; nothing here prints or touches a file
// except calculate, which writes the search's output file and progress.
//
//   AppData pier("pier");
//   pier.setDirection("l");
//   pier.setData(kR1, 100, 1100, 100);   // R1 = 100, 200, ..., 1100
//   pier.setData(kVolumes, left, right, gross);  // V3 = left, V1 = right, V2 = gross
class AppData {
 public:
  static constexpr int kSlots = brevane::kSlots;
  using Range = brevane::Range;

  /// An object with an empty name, direction "r" and every number 0.
  AppData() = default;
  /// As the default object, named `n`.
  explicit AppData(std::string n);
  /// An object of these values, with no search results yet.
  explicit AppData(ObjectValues values) : values_(std::move(values)) {}

  /// What the object holds, for the search, the saved-state file and the listings.
  const ObjectValues& values() const { return values_; }

  /// A copy of the name.
  std::string getName() const { return values_.name; }
  /// Renames the object; any text is accepted.
  void setName(std::string s) { values_.name = std::move(s); }

  /// The value table: a header line and eleven rows "R1 ; R2 ; L1 ; L2".
  std::string printData() const { return valueTable(values_); }
  /// The number of slots in every range: 11.
  int getLen() const { return kSlots; }
  /// The writable storage of one range: kR1, kR2, kL1, kL2; anything else L1.
  int32_t* getData(int i);

  /// kR1 to kL2 fill that range from min by interval while the value does not
  /// exceed max, at most 11 values. kVolumes stores the volumes: min goes to
  /// deltaV3, max to deltaV1 and interval to deltaV2. Answers 1, or -1 for any
  /// other indicator (nothing changes then).
  int setData(int indicator, int32_t min, int32_t max, int32_t interval);

  /// Store eleven values into one range.
  void setR1(const int32_t* a) { storeRange(RangeId::kR1, a); }
  void setR2(const int32_t* a) { storeRange(RangeId::kR2, a); }
  void setL1(const int32_t* a) { storeRange(RangeId::kL1, a); }
  void setL2(const int32_t* a) { storeRange(RangeId::kL2, a); }

  /// Accepts exactly "r" or "l" and answers 1; anything else answers 0 and
  /// leaves the direction as it was.
  int setDirection(std::string_view dir);

  /// The object's record block in the saved-state file (19 lines).
  std::string printInfo() const;

  /// True when no slot of R1 and no slot of L2 holds 0: the search's divisors.
  bool canCalculate() const;
  /// Runs the budget search, writing accepted lines to `fileName` ("app.csv"
  /// when empty) and the progress display to `progress`, and keeps the last
  /// evaluation's results; the whole outcome goes to `outcome` when given.
  /// Answers 1, or kOutputFileFailed when the output file could not be
  /// opened (no search run then) or fully written.
  int calculate(std::string fileName, std::ostream& progress,
                search::SearchOutcome* outcome = nullptr);

  // Read access for the registry's callers and the tests.
  /// The direction as text: "r" or "l".
  const std::string& getDirection() const { return directionText(values_.direction); }
  int32_t getDeltaV1() const { return values_.volumes.right; }
  int32_t getDeltaV2() const { return values_.volumes.gross; }
  int32_t getDeltaV3() const { return values_.volumes.left; }
  int32_t getP1() const { return p1; }
  int32_t getP2() const { return p2; }
  int32_t getDvchk() const { return dvchk; }
  const Range& getR1() const { return values_.range(RangeId::kR1); }
  const Range& getR2() const { return values_.range(RangeId::kR2); }
  const Range& getL1() const { return values_.range(RangeId::kL1); }
  const Range& getL2() const { return values_.range(RangeId::kL2); }

  bool operator==(const AppData&) const = default;

 private:
  void storeRange(RangeId range, const int32_t* a);

  ObjectValues values_;
  int32_t p1 = 0;
  int32_t p2 = 0;
  int32_t dvchk = 0;
};

/// The values of `object`, for the saved-state writer.
inline const ObjectValues& valuesOf(const AppData& object) {
  return object.values();
}

}  // namespace brevane
