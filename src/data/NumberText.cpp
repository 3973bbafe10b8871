/*
 * Groups the digits of an unsigned magnitude; the signed forms add their sign and share that
 * grouping.
 */
#include "data/NumberText.h"

namespace brevane {

std::string withThousands(uint64_t number) {
  const std::string digits = std::to_string(number);
  std::string grouped;
  for (size_t at = 0; at < digits.size(); ++at) {
    // A comma goes in where a multiple of three digits remains: "1234" gets it at index 1, and at
    // > 0 keeps "123" from starting with one.
    if (at > 0 && (digits.size() - at) % 3 == 0) grouped += ',';
    grouped += digits[at];
  }
  return grouped;
}

std::string numberText(int64_t value) {
  std::string text = value < 0 ? "-" : "";
  // Adding 1 before negating keeps the smallest int64_t from overflowing; the unsigned + 1
  // restores the magnitude.
  text += withThousands(value < 0 ? static_cast<uint64_t>(-(value + 1)) + 1
                                  : static_cast<uint64_t>(value));
  return text;
}

std::string signedText(int64_t value) {
  if (value == 0) return "0";
  std::string text(1, value < 0 ? '-' : '+');
  text += withThousands(value < 0 ? static_cast<uint64_t>(-(value + 1)) + 1
                                  : static_cast<uint64_t>(value));
  return text;
}

}  // namespace brevane
