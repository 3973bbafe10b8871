#include <gtest/gtest.h>

#include <charconv>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "data/TextRules.h"
#include "state/LineScanning.h"

namespace brevane {
namespace {

// The reading by hand against the plain reading with from_chars, for texts
// of every shape: blanks, signs, zeros, digits up to far past the range, and
// what follows them.
const char* plainReadInteger(const char* begin, const char* end, int32_t* value) {
  const char* at = begin;
  while (at != end && (*at == ' ' || (*at >= '\t' && *at <= '\r'))) ++at;
  const char* number = at;
  if (at != end && (*at == '+' || *at == '-')) ++at;
  *value = 0;
  if (at == end || *at < '0' || *at > '9') return at;
  const bool negative = *number == '-';
  const std::from_chars_result read = std::from_chars(negative ? number : at, end, *value);
  if (read.ec == std::errc::result_out_of_range) {
    *value = negative ? std::numeric_limits<int32_t>::min() : std::numeric_limits<int32_t>::max();
  }
  return read.ptr;
}

TEST(ReadIntegerTest, ReadsAsThePlainReadingAndIntegerFromTextDo) {
  std::mt19937 random(42);
  const std::string pieces[] = {" ", "\t", "+",          "-",          "0",          "00000",
                                "1", "9",  "2147483647", "2147483648", "4294967295", "99999999999",
                                "7", ";",  "x",          "\n"};
  for (int n = 0; n < 200000; ++n) {
    std::string text;
    const int parts = 1 + static_cast<int>(random() % 5);
    for (int p = 0; p < parts; ++p) text += pieces[random() % std::size(pieces)];
    // Also cut anywhere, as a read that ends inside a number is; the digits
    // after the cut may be read in one piece with the number, never taken.
    const size_t cut = random() % (text.size() + 1);
    text += "1234567890123456";
    int32_t fast = 1, plain = 2, block = 3;
    const char* fastEnd = readInteger(text.data(), text.data() + cut, &fast);
    const char* blockEnd =
        readInteger(text.data(), text.data() + cut, text.data() + text.size(), &block);
    const char* plainEnd = plainReadInteger(text.data(), text.data() + cut, &plain);
    ASSERT_EQ(fast, plain) << '"' << text.substr(0, cut) << '"';
    ASSERT_EQ(fastEnd, plainEnd) << '"' << text.substr(0, cut) << '"';
    ASSERT_EQ(block, plain) << '"' << text.substr(0, cut) << '"';
    ASSERT_EQ(blockEnd, plainEnd) << '"' << text.substr(0, cut) << '"';
    ASSERT_EQ(integerFromText(text.substr(0, cut)), plain) << '"' << text.substr(0, cut) << '"';
  }
}

// Every count of digits that the sixteen bytes read at once may hold, each
// digit in every place, with leading zeros and without: the value of the
// digits is scaled and divided out by the count of digits.
TEST(ReadIntegerTest, ReadsNumbersOfEveryLength) {
  for (const std::string digits : {"98765432109876543210", "10000000000000000000",
                                   "00000000000000000001", "21474836482147483648"}) {
    for (size_t length = 1; length <= digits.size(); ++length) {
      for (const std::string sign : {"", "-"}) {
        const std::string number = sign + digits.substr(0, length);
        const std::string text = number + " ; 1234567890123456";
        const char* const end = text.data() + text.size();
        int32_t block = 1, plain = 2;
        const char* blockEnd = readInteger(text.data(), end, end, &block);
        const char* plainEnd = plainReadInteger(text.data(), end, &plain);
        EXPECT_EQ(block, plain) << number;
        EXPECT_EQ(blockEnd, plainEnd) << number;
      }
    }
  }
}

// A row of the value table read in one pass against the plain reading: the
// line split at its first three ";", each of the four fields read alone,
// those the line lacks 0. Rows of every shape: no blanks or many around the
// ";", fields empty or missing, more than four, text after the digits, a
// carriage return at the end, and the next line's digits readable after it.
TEST(ReadRowTest, ReadsEachFieldAsThePlainReadingDoes) {
  std::mt19937 random(11);
  const std::string pieces[] = {" ", " ; ", ";",           " ;", "; ",         "-",
                                "+", "0",   "-2147483648", "12", "2147483647", "99999999999",
                                "x", "\r",  "\t",          "7 7"};
  for (int n = 0; n < 200000; ++n) {
    std::string line;
    const int parts = static_cast<int>(random() % 12);
    for (int p = 0; p < parts; ++p) line += pieces[random() % std::size(pieces)];
    const std::string text = line + "\n1234567890123456;1234567890123456";
    const char* const end = text.data() + line.size();
    int32_t fields[4] = {5, 5, 5, 5};
    readRow(text.data(), end, text.data() + text.size(), fields);
    int32_t plain[4] = {0, 0, 0, 0};
    const char* field = text.data();
    for (int column = 0; column < 4; ++column) {
      const char* const semicolon =
          static_cast<const char*>(std::memchr(field, ';', static_cast<size_t>(end - field)));
      plainReadInteger(field, semicolon == nullptr ? end : semicolon, &plain[column]);
      if (semicolon == nullptr) break;
      field = semicolon + 1;
    }
    for (int column = 0; column < 4; ++column) {
      ASSERT_EQ(fields[column], plain[column]) << '"' << line << "\" column " << column;
    }
  }
}

// Line feeds found sixteen bytes at a time, and stepped over sixty-four at a
// time, against one memchr a line: texts
// of short and long lines, read from every offset, up to any count.
TEST(FindLineStartsTest, FindsWhatMemchrFinds) {
  std::mt19937 random(7);
  for (int n = 0; n < 2000; ++n) {
    std::string text;
    while (text.size() < 300) {
      text += std::string(random() % (random() % 4 == 0 ? 40 : 6), 'x');
      text += random() % 8 == 0 ? "\r\n" : "\n";
    }
    const size_t from = random() % 20;
    const size_t end = from + random() % (text.size() - from + 1);
    const int most = 1 + static_cast<int>(random() % 25);
    const char* fast[32];
    const int found = findLineStarts(text.data() + from, text.data() + end, most, fast);
    std::vector<const char*> plain;
    for (const char* at = text.data() + from; static_cast<int>(plain.size()) < most;) {
      const void* lineFeed = std::memchr(at, '\n', static_cast<size_t>(text.data() + end - at));
      if (lineFeed == nullptr) break;
      at = static_cast<const char*>(lineFeed) + 1;
      plain.push_back(at);
    }
    ASSERT_EQ(std::vector<const char*>(fast, fast + found), plain) << n;
    // Stepping over them, sixty-four bytes at a time, ends where the last is.
    for (int stepped : {most, most * 4}) {
      std::vector<const char*> all;
      for (const char* at = text.data() + from; static_cast<int>(all.size()) < stepped;) {
        const void* lineFeed = std::memchr(at, '\n', static_cast<size_t>(text.data() + end - at));
        if (lineFeed == nullptr) break;
        at = static_cast<const char*>(lineFeed) + 1;
        all.push_back(at);
      }
      int skipped = -1;
      const char* after = skipLineFeeds(text.data() + from, text.data() + end, stepped, &skipped);
      ASSERT_EQ(skipped, static_cast<int>(all.size())) << n;
      ASSERT_EQ(after, all.empty() ? text.data() + from : all.back()) << n;
    }
  }
}

}  // namespace
}  // namespace brevane
