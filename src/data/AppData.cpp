/*
 * Fills, copies and formats the numbers of one data object. setData finds a range's storage
 * through getData and may fill only part of it, while the four range setters always copy eleven
 * values. printData has formatTable write into a stack buffer and makes a string of the result.
 */
#include "data/AppData.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <string_view>
#include <utility>

namespace brevane {

AppData::AppData(std::string n) : name(std::move(n)) {}

std::string AppData::printData() const {
  char table[kLongestTable];
  // The table has no terminating null, so the string is built from its start and end pointers.
  return std::string(table, formatTable(table));
}

char* AppData::formatTable(char* out) const {
  static constexpr std::string_view kHeader = " R1    ;  R2    ;  L1    ;  L2    \n";
  static_assert(kHeader.size() + kSlots * (4 * 11 + 3 * 3 + 1) == kLongestTable);
  out = std::copy(kHeader.begin(), kHeader.end(), out);
  for (int k = 0; k < kSlots; ++k) {
    const std::array<int32_t, 4> row = {R1[k], R2[k], L1[k], L2[k]};
    for (size_t c = 0; c < row.size(); ++c) {
      // Eleven characters fit the longest value, -2147483648, so the conversion cannot run out of
      // room.
      out = std::to_chars(out, out + 11, row[c]).ptr;
      out = c + 1 < row.size() ? std::copy_n(" ; ", 3, out) : std::copy_n("\n", 1, out);
    }
  }
  return out;
}

int32_t* AppData::getData(int i) {
  switch (i) {
    case kR1:
      return R1.data();
    case kR2:
      return R2.data();
    case kL2:
      return L2.data();
    default:
      return L1.data();
  }
}

int AppData::setData(int indicator, int32_t min, int32_t max, int32_t interval) {
  if (indicator == kVolumes) {
    deltaV3 = min;
    deltaV1 = max;
    deltaV2 = interval;
    return 1;
  }
  // Checked before getData, which would answer L1 for an unknown indicator.
  if (indicator < kR1 || indicator > kL2) return -1;
  int32_t* range = getData(indicator);
  // The fill stops at the eleventh value, and before a value that would leave
  // the 32-bit range, so a zero or negative increment cannot run away.
  int stored = 0;
  // From 0 to 25 by 10 this stores 0, 10 and 20, and the other eight slots keep their old values.
  // The 64-bit counter lets a sum pass the 32-bit limits without overflow before it is tested.
  for (int64_t value = min;
       stored < kSlots && value <= max && value >= std::numeric_limits<int32_t>::min();
       value += interval) {
    range[stored++] = static_cast<int32_t>(value);
  }
  return 1;
}

// `a` must point to at least eleven values; no length is checked.
void AppData::storeRange(Range& range, const int32_t* a) {
  std::copy(a, a + kSlots, range.begin());
}

void AppData::setR1(const int32_t* a) {
  storeRange(R1, a);
}
void AppData::setR2(const int32_t* a) {
  storeRange(R2, a);
}
void AppData::setL1(const int32_t* a) {
  storeRange(L1, a);
}
void AppData::setL2(const int32_t* a) {
  storeRange(L2, a);
}

int AppData::setDirection(std::string_view dir) {
  if (dir != "r" && dir != "l") return 0;
  direction = dir[0];
  return 1;
}

const std::string& AppData::getDirection() const {
  static const std::string right = "r";
  static const std::string left = "l";
  return direction == 'l' ? left : right;
}

}  // namespace brevane
