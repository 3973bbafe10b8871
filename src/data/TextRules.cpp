/*
 * Turns integers, doubles, names and times into text, and integer text back into values. The
 * functions keep no state of their own between calls. isCleanInteger relies on the saturation in
 * integerFromText to detect the range, and shellWord passes words with control characters to
 * nameText, which escapes them through visibleText.
 */
#include "data/TextRules.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <limits>

namespace brevane {

namespace {

// "00" to "99", the two digits of each.
constexpr auto kDigitPairs = [] {
  std::array<char, 200> pairs{};
  for (int n = 0; n < 100; ++n) {
    pairs[2 * n] = static_cast<char>('0' + n / 10);
    pairs[2 * n + 1] = static_cast<char>('0' + n % 10);
  }
  return pairs;
}();

}  // namespace

char* writeInteger(int32_t value, char* out) {
  const bool negative = value < 0;
  *out = '-';
  // The minus sign is written in any case; only a negative value steps past it, otherwise the
  // first digit overwrites it.
  out += negative;
  // Negated as unsigned, since -2147483648 has no positive int32_t counterpart.
  const uint32_t magnitude =
      negative ? 0u - static_cast<uint32_t>(value) : static_cast<uint32_t>(value);
  // The ten digits with leading zeros, two at a time; then the last
  // `length` of them, copied in one piece of fixed size.
  char digits[20] = {};
  uint32_t rest = magnitude % 100000000;
  // For 1234567890 this writes 12, and the loop fills in 90, 78, 56 and 34 from the back.
  std::memcpy(digits, &kDigitPairs[2 * (magnitude / 100000000)], 2);
  for (int pair = 4; pair >= 1; --pair) {
    std::memcpy(digits + 2 * pair, &kDigitPairs[2 * (rest % 100)], 2);
    rest /= 100;
  }
  static constexpr uint32_t kTens[] = {10,      100,      1000,      10000,     100000,
                                       1000000, 10000000, 100000000, 1000000000};
  int length = 1;
  // 305 reaches 10 and 100, so the length is 3 and the copy starts at digits + 7; the zeros behind
  // the ten digits keep that ten-byte copy inside the array.
  for (uint32_t ten : kTens) length += magnitude >= ten;
  std::memcpy(out, digits + 10 - length, 10);
  return out + length;
}

int32_t integerFromText(std::string_view text) {
  auto at = text.begin();
  const auto end = text.end();
  while (at != end && (*at == ' ' || (*at >= '\t' && *at <= '\r'))) ++at;
  const bool negative = at != end && *at == '-';
  if (at != end && (*at == '-' || *at == '+')) ++at;
  // Past the limit the value saturates; later digits still belong to the number.
  const int64_t limit = negative ? int64_t{2147483648} : int64_t{2147483647};
  int64_t magnitude = 0;
  for (; at != end && *at >= '0' && *at <= '9'; ++at) {
    // Clamped at each digit, so the product stays below 2^35 and cannot overflow int64_t however
    // long the text is.
    magnitude = std::min(limit, magnitude * 10 + (*at - '0'));
  }
  return static_cast<int32_t>(negative ? -magnitude : magnitude);
}

std::string textOfDouble(double value) {
  // The general form at precision 6 is "%g"'s, byte for byte, without
  // printf's parsing of its format and the locale.
  char text[32];
  const char* end =
      std::to_chars(text, text + sizeof text, value, std::chars_format::general, 6).ptr;
  // to_chars writes no terminator, so the length comes from the end it returned.
  return std::string(text, static_cast<size_t>(end - text));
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
  // Leading zeros go before the comparison: 0002147483647 is in range, while 2147483648 saturates
  // to the same value but differs in its last digit.
  size_t first = digits.find_first_not_of('0');
  std::string_view significant = first == std::string_view::npos ? "0" : digits.substr(first);
  return significant == (value > 0 ? "2147483647" : "2147483648");
}

std::string nameText(std::string_view name) {
  return name.empty() ? "''" : visibleText(name);
}

std::string shellWord(std::string_view word) {
  const auto control = [](unsigned char c) { return c < 0x20 || c == 0x7f; };
  const auto plain = [](unsigned char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
           std::string_view("_@%+=:,./-").find(static_cast<char>(c)) != std::string_view::npos;
  };
  // Tested first, because single quotes would pass the control bytes on unchanged.
  if (std::any_of(word.begin(), word.end(), control)) return nameText(word);
  // An empty word falls through to the quotes and becomes '', since unquoted it would vanish from
  // the command.
  if (!word.empty() && std::all_of(word.begin(), word.end(), plain)) return std::string(word);
  std::string quoted = "'";
  // it's becomes 'it'\''s': the quotes close, an escaped quote follows, and they open again.
  for (const char c : word) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

std::string visibleText(std::string_view text) {
  static const char kHex[] = "0123456789abcdef";
  std::string out;
  out.reserve(text.size());
  // Unsigned, so that bytes from 0x80 up are not taken for control characters where char is
  // signed.
  for (unsigned char c : text) {
    // Doubled, so that a backslash followed by n in the text reads differently from an escaped
    // line feed.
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
#ifdef _WIN32
  localtime_s(&local, &when);
#else
  localtime_r(&when, &local);
#endif
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M", &local);
  return text;
}

std::string csvField(std::string_view text) {
  if (text.find_first_of(",\"\r\n") == std::string_view::npos) return std::string(text);
  std::string field = "\"";
  for (char c : text) {
    // a"b becomes "a""b".
    if (c == '"') field += '"';
    field += c;
  }
  return field + "\"";
}

}  // namespace brevane
