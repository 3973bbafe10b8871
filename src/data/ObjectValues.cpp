/*
 * Writes the value table into a caller's buffer with no bounds checks, relying on the longest size
 * being proved at compile time.
 */
#include "data/ObjectValues.h"

#include <algorithm>
#include <charconv>
#include <string>
#include <string_view>

#include "data/TextRules.h"

namespace brevane {

char* formatValueTable(const ObjectValues& values, char* out) {
  static constexpr std::string_view kHeader = " R1    ;  R2    ;  L1    ;  L2    \n";
  // A value takes at most 11 characters ("-2147483648"), so a row takes 44 + 9 + 1 = 54 and the
  // table 35 + 11 * 54 = 629.
  static_assert(kHeader.size() + kSlots * (4 * 11 + 3 * 3 + 1) == kLongestValueTable);
  out = std::copy(kHeader.begin(), kHeader.end(), out);
  for (size_t k = 0; k < kSlots; ++k) {
    for (size_t c = 0; c < values.ranges.size(); ++c) {
      out = writeInteger(values.ranges[c][k], out);
      out = c + 1 < values.ranges.size() ? std::copy_n(" ; ", 3, out) : std::copy_n("\n", 1, out);
    }
  }
  return out;
}

std::string valueTable(const ObjectValues& values) {
  char table[kLongestValueTable];
  // The end pointer sets the length, as no terminating zero is written.
  return std::string(table, formatValueTable(values, table));
}

}  // namespace brevane
