#include "io/TextRules.h"

#include <cstdio>
#include <limits>

namespace brevane {

namespace {

bool isAsciiSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

}  // namespace

int32_t integerFromText(std::string_view text) {
  size_t pos = 0;
  while (pos < text.size() && isAsciiSpace(text[pos])) ++pos;
  bool negative = false;
  if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
    negative = text[pos] == '-';
    ++pos;
  }
  // Accumulate the magnitude in 64 bits and stop growing it once it is past
  // every 32-bit value, so arbitrarily long digit runs cannot overflow.
  constexpr int64_t kLimit = int64_t{std::numeric_limits<int32_t>::max()} + 1;
  int64_t magnitude = 0;
  for (; pos < text.size() && text[pos] >= '0' && text[pos] <= '9'; ++pos) {
    if (magnitude <= kLimit) magnitude = magnitude * 10 + (text[pos] - '0');
  }
  if (negative) {
    return magnitude >= kLimit ? std::numeric_limits<int32_t>::min()
                               : static_cast<int32_t>(-magnitude);
  }
  return magnitude >= kLimit ? std::numeric_limits<int32_t>::max()
                             : static_cast<int32_t>(magnitude);
}

std::string textOfDouble(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", value);
  return text;
}

bool isCleanInteger(std::string_view text) {
  auto blank = [](char c) { return c == ' ' || c == '\t'; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  std::string_view digits = text;
  if (!digits.empty() && (digits.front() == '+' || digits.front() == '-')) digits.remove_prefix(1);
  if (digits.empty()) return false;
  for (char c : digits) {
    if (c < '0' || c > '9') return false;
  }
  // Saturation shows a value beyond the range, unless the text is that end.
  const int32_t value = integerFromText(text);
  if (value != std::numeric_limits<int32_t>::max() &&
      value != std::numeric_limits<int32_t>::min()) {
    return true;
  }
  size_t first = digits.find_first_not_of('0');
  std::string_view significant = first == std::string_view::npos ? "0" : digits.substr(first);
  return significant == (value > 0 ? "2147483647" : "2147483648");
}

void dropCarriageReturn(std::string& line) {
  if (!line.empty() && line.back() == '\r') line.pop_back();
}

}  // namespace brevane
