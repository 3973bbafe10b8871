/*
 * Turns text into 32-bit integers, and numbers, times and names into text. Integer parsing has one
 * core, readInteger, which reads by position and saturates; integerFromText drops the end
 * position, and isCleanInteger checks the form itself before it uses that saturation to test the
 * range. The functions share no state.
 */
#include "io/TextRules.h"

#include <charconv>
#include <cstdio>
#include <ctime>
#include <limits>

namespace brevane {

namespace {

bool isAsciiSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

}  // namespace

const char* readInteger(const char* begin, const char* end, int32_t* value) {
  const char* at = begin;
  while (at != end && isAsciiSpace(*at)) ++at;
  const char* number = at;
  if (at != end && (*at == '+' || *at == '-')) ++at;
  *value = 0;
  // A sign with no digit after it is still consumed: "-x" gives 0 and a pointer to the x.
  if (at == end || *at < '0' || *at > '9') return at;
  // from_chars reads a minus but no plus.
  const bool negative = *number == '-';
  const std::from_chars_result read = std::from_chars(negative ? number : at, end, *value);
  // Out of range, from_chars leaves the 0 in place but moves its pointer past all the digits, so
  // just the value needs setting.
  if (read.ec == std::errc::result_out_of_range) {
    *value = negative ? std::numeric_limits<int32_t>::min() : std::numeric_limits<int32_t>::max();
  }
  return read.ptr;
}

int32_t integerFromText(std::string_view text) {
  int32_t value = 0;
  readInteger(text.data(), text.data() + text.size(), &value);
  return value;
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
  // "2147483648" saturates to 2147483647, so a value at either end proves nothing yet: the digits,
  // stripped of leading zeros, decide. "002147483647" passes.
  if (value != std::numeric_limits<int32_t>::max() &&
      value != std::numeric_limits<int32_t>::min()) {
    return true;
  }
  size_t first = digits.find_first_not_of('0');
  std::string_view significant = first == std::string_view::npos ? "0" : digits.substr(first);
  return significant == (value > 0 ? "2147483647" : "2147483648");
}

std::string visibleText(std::string_view text) {
  static const char kHex[] = "0123456789abcdef";
  std::string out;
  out.reserve(text.size());
  // Unsigned, since a signed char would put bytes from 0x80 up below 0x20 and escape the bytes of
  // UTF-8 letters.
  for (unsigned char c : text) {
    if (c == '\\') {
      out += "\\\\";
    } else if (c == '\r') {
      out += "\\r";
    } else if (c == '\t') {
      out += "\\t";
    } else if (c == '\n') {
      out += "\\n";
    } else if (c < 0x20 || c == 0x7f) {
      out += "\\x";
      out += kHex[c >> 4];
      out += kHex[c & 15];
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

void dropCarriageReturn(std::string& line) {
  if (!line.empty() && line.back() == '\r') line.pop_back();
}

std::string localTimeText(std::time_t when) {
  std::tm local{};
  localtime_r(&when, &local);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M", &local);
  return text;
}

}  // namespace brevane
