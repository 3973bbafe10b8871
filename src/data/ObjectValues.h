// ObjectValues is what a data object holds: its name, the downdrift
// direction, the four ranges and the three volumes. It is a plain value that
// the search reads and the saved-state file writes and reads; the contract's
// AppData wraps it with the results a search leaves behind.
//
//   ObjectValues pier;
//   pier.name = "pier";
//   pier.direction = Direction::kLeft;
//   fillRange(pier.range(RangeId::kR1), 100, 1100, 100);  // 100, 200, ..., 1100
//   pier.volumes = {250, -40, 7};                          // left, right, gross
#pragma once

#include <array>
#include <cstddef>
#include <string>

#include "data/Direction.h"
#include "data/Range.h"
#include "data/Volumes.h"

namespace brevane {

struct ObjectValues {
  std::string name;
  std::array<Range, 4> ranges{};  ///< in RangeId order
  Volumes volumes;
  Direction direction = Direction::kRight;

  Range& range(RangeId id) { return ranges[indexOf(id)]; }
  const Range& range(RangeId id) const { return ranges[indexOf(id)]; }

  bool operator==(const ObjectValues&) const = default;
};

/// The values themselves: what the saved-state writer asks of each object it
/// is given, so that it takes these and the contract's objects alike.
inline const ObjectValues& valuesOf(const ObjectValues& values) {
  return values;
}

/// The most bytes that the value table takes.
inline constexpr size_t kLongestValueTable = 35 + kSlots * (4 * 11 + 3 * 3 + 1);
/// Writes the value table of `values` (a header line and eleven rows
/// "R1 ; R2 ; L1 ; L2") to `out`, which has room for kLongestValueTable bytes;
/// answers the end of what it wrote.
char* formatValueTable(const ObjectValues& values, char* out);
/// The value table as a text.
std::string valueTable(const ObjectValues& values);

}  // namespace brevane
