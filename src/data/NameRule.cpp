/*
 * Checks a name's length first, then scans its bytes for control characters.
 */
#include "data/NameRule.h"

#include <algorithm>

namespace brevane {

bool isAcceptedName(std::string_view name) {
  if (name.empty() || name.size() > kLongestName) return false;
  return std::none_of(name.begin(), name.end(), [](char c) {
    // Where char is signed, UTF-8 bytes would be negative and pass for control characters.
    const auto byte = static_cast<unsigned char>(c);
    return byte < 0x20 || byte == 0x7f;
  });
}

}  // namespace brevane
