// The four ranges of a data object (R1, R2, L1, L2), each eleven integers,
// named by one enum and described by one table: the label a person reads and
// the command line's option.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace brevane {

/// The number of values in every range.
inline constexpr int kSlots = 11;
/// One range's eleven values, slot 0 first.
using Range = std::array<int32_t, kSlots>;

/// The four ranges, in the order the value table, the saved record and the
/// search's loops take them.
enum class RangeId { kR1, kR2, kL1, kL2 };

/// What one range is called.
struct RangeInfo {
  RangeId id;
  std::string_view label;   ///< "R1": in prompts, tables and notes
  std::string_view option;  ///< "--r1": on the command line
};

/// The table of the four ranges, in RangeId order.
inline constexpr std::array<RangeInfo, 4> kRanges = {{
    {RangeId::kR1, "R1", "--r1"},
    {RangeId::kR2, "R2", "--r2"},
    {RangeId::kL1, "L1", "--l1"},
    {RangeId::kL2, "L2", "--l2"},
}};

/// The position of `id` in kRanges and in an object's ranges.
constexpr size_t indexOf(RangeId id) {
  return static_cast<size_t>(id);
}
/// "R1", "R2", "L1" or "L2".
constexpr std::string_view labelOf(RangeId id) {
  return kRanges[indexOf(id)].label;
}
/// The range whose command-line option is `option`, if any.
constexpr std::optional<RangeId> rangeForOption(std::string_view option) {
  for (const RangeInfo& range : kRanges) {
    if (range.option == option) return range.id;
  }
  return std::nullopt;
}

/// How many values the fill from `low` by `step` to `high` stores: the values
/// that do not exceed `high`, at most eleven, stopping before a value that
/// would leave the 32-bit range (so a zero or negative step cannot run away).
int fillCount(int32_t low, int32_t high, int32_t step);

/// Fills the first fillCount() slots of `range` with low, low + step, ...;
/// the slots it does not reach keep their values. Answers how many it stored.
int fillRange(Range& range, int32_t low, int32_t high, int32_t step);

/// A range as a fill makes it: `filled` slots from `low` by `step` up to
/// `high`, the slots after them, if any, all holding one other value.
struct RangeFill {
  int32_t low = 0, high = 0;
  int64_t step = 0;
  int filled = kSlots;
  friend bool operator==(const RangeFill&, const RangeFill&) = default;
};

/// `range` as a fill: all eleven slots from slot 0 by one step (0 when all
/// are alike), or a progression of a step other than 0 that stops short,
/// the rest alike; nullopt for any other range.
std::optional<RangeFill> fillOf(const Range& range);

}  // namespace brevane
