#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "data/TextRules.h"

namespace brevane {
namespace {

TEST(IntegerFromTextTest, ReadsLikeAtoiAndSaturates) {
  struct Case {
    const char* text;
    int32_t value;
  };
  const Case cases[] = {
      {"12abc", 12},
      {" 7", 7},
      {"\t\n 8", 8},
      {"\r9", 9},
      {"\v\f-10", -10},
      {"\f 11", 11},
      {"-5", -5},
      {"+6", 6},
      {"x", 0},
      {"", 0},
      {"-", 0},
      {"- 5", 0},
      {"1 2", 1},
      {"2147483647", 2147483647},
      {"2147483648", 2147483647},
      {"-2147483648", -2147483648},
      {"-2147483649", -2147483648},
      {"12345678901234567890", 2147483647},
      {"-99999999999999999999999999999", -2147483648},
      {"0000000000000000000000042", 42},
  };
  for (const Case& c : cases) EXPECT_EQ(integerFromText(c.text), c.value) << '"' << c.text << '"';
}

// The writing without branches against std::to_chars: every length, both
// signs and both ends of the range, and no byte past the room it may use.
TEST(WriteIntegerTest, WritesWhatToCharsWrites) {
  std::mt19937 random(11);
  std::vector<int32_t> values = {0,
                                 1,
                                 -1,
                                 9,
                                 10,
                                 99,
                                 100,
                                 999999999,
                                 1000000000,
                                 -1000000000,
                                 std::numeric_limits<int32_t>::max(),
                                 std::numeric_limits<int32_t>::min()};
  for (int n = 0; n < 100000; ++n) {
    const int digits = 1 + static_cast<int>(random() % 10);
    int64_t value =
        static_cast<int64_t>(random() % 1000000000) % static_cast<int64_t>(std::pow(10, digits));
    values.push_back(static_cast<int32_t>(random() % 2 == 0 ? value : -value));
  }
  for (int32_t value : values) {
    char fast[16], plain[16];
    std::memset(fast, '#', sizeof fast);
    const char* fastEnd = writeInteger(value, fast);
    const char* plainEnd = std::to_chars(plain, plain + 11, value).ptr;
    ASSERT_EQ(std::string_view(fast, static_cast<size_t>(fastEnd - fast)),
              std::string_view(plain, static_cast<size_t>(plainEnd - plain)))
        << value;
    ASSERT_EQ(std::string(fast + 11, 5), "#####") << value;
  }
}

// A plainly written integer gives no note; one that saturates, or holds
// anything but blanks, a sign and digits, does. Each end of the range is
// plain, one past it is not.
TEST(TextOfDoubleTest, WritesWhatPrintfsGWrites) {
  std::vector<double> values = {0.0,
                                -0.0,
                                0.5,
                                -1.5,
                                1e-5,
                                123456.0,
                                999999.0,
                                999999.5,
                                1e6,
                                1234567.0,
                                -98824.0,
                                179266.0,
                                1e300,
                                -1.23456789e-300,
                                std::numeric_limits<double>::infinity(),
                                -std::numeric_limits<double>::infinity(),
                                std::numeric_limits<double>::quiet_NaN(),
                                -std::numeric_limits<double>::quiet_NaN(),
                                std::numeric_limits<double>::denorm_min(),
                                std::numeric_limits<double>::max(),
                                0.0001,
                                0.00001234565};
  // Every value the derived tables can hold, and a spread of others.
  for (int n = 0; n <= 179266; ++n) values.push_back(n);
  std::mt19937_64 random(53);
  for (int n = 0; n < 20000; ++n) {
    values.push_back(std::bit_cast<double>(random()));
    values.push_back(static_cast<double>(static_cast<int64_t>(random() >> (random() % 64))) /
                     (1 << (random() % 20)));
  }
  for (const double value : values) {
    char expected[64];
    if (std::isnan(value)) {
      // Windows' C library writes every NaN as "nan"; the program writes its
      // sign as glibc does, the same bytes on both.
      std::snprintf(expected, sizeof expected, "%s", std::signbit(value) ? "-nan" : "nan");
    } else {
      std::snprintf(expected, sizeof expected, "%g", value);
    }
    ASSERT_EQ(textOfDouble(value), expected) << std::hexfloat << value;
  }
}

TEST(IsCleanIntegerTest, TellsAPlainIntegerFromOneReadOtherwise) {
  struct Case {
    const char* text;
    bool clean;
  };
  const Case cases[] = {
      {"12", true},
      {" -7 ", true},
      {"+0", true},
      {"\t3\t", true},
      {"0002147483647", true},
      {"2147483647", true},
      {"-2147483648", true},
      {"2147483648", false},
      {"-2147483649", false},
      {"99999999999", false},
      {"", false},
      {"-", false},
      {"12abc", false},
      {"1 2", false},
      {"0x10", false},
  };
  for (const Case& c : cases) EXPECT_EQ(isCleanInteger(c.text), c.clean) << '"' << c.text << '"';
}

// What reaches a terminal: every control byte escaped, DEL among them,
// a backslash doubled so that an escape cannot be forged, the rest as it is.
TEST(VisibleTextTest, EscapesEveryByteThatCouldCommandATerminal) {
  struct Case {
    std::string text;
    std::string visible;
  };
  const Case cases[] = {
      {"pier", "pier"},
      {"a\\b", "a\\\\b"},
      {"line\nfeed", "line\\nfeed"},
      {"cr\r", "cr\\r"},
      {"tab\t", "tab\\t"},
      {"\x1b[2J", "\\x1b[2J"},
      {std::string("nul\0", 4), "nul\\x00"},
      {"del\x7f", "del\\x7f"},
      {"\x1f", "\\x1f"},
      {" ~", " ~"},
      {"caf\xc3\xa9", "caf\xc3\xa9"},
  };
  for (const Case& c : cases) EXPECT_EQ(visibleText(c.text), c.visible) << c.visible;
}

// A word of a command the program suggests, pasted into a shell, is read
// back as the name it stands for: plain words as they are, the rest in
// single quotes, a quote inside closed and reopened; a control character,
// which could not be typed back, escaped as in every message.
TEST(ShellWordTest, APastedWordReadsBackAsTheName) {
  struct Case {
    std::string word;
    std::string written;
    bool pastes = true;  // a shell reads `written` back as `word`
  };
  const Case cases[] = {
      {"site", "site"},
      {"shore-cell_12.v2", "shore-cell_12.v2"},
      {"a/b:c,d@e%f+g=h", "a/b:c,d@e%f+g=h"},
      {"my site", "'my site'"},
      {"", "''"},
      {"pier's end", "'pier'\\''s end'"},
      {"$HOME", "'$HOME'"},
      {"a;rm x", "'a;rm x'"},
      {"*", "'*'"},
      {"caf\xc3\xa9", "'caf\xc3\xa9'"},
      {"-x", "-x"},
      {"cr\r", "cr\\r", false},
      {"\x1b[2J", "\\x1b[2J", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(shellWord(c.word), c.written) << c.written;
#ifndef _WIN32
    // The shell itself reads the quoted words back.
    if (!c.pastes) continue;
    const std::string command = "printf %s " + c.written;
    FILE* shell = popen(command.c_str(), "r");
    ASSERT_NE(shell, nullptr);
    std::string read;
    for (int ch; (ch = std::fgetc(shell)) != EOF;) read += static_cast<char>(ch);
    EXPECT_EQ(pclose(shell), 0) << command;
    EXPECT_EQ(read, c.word) << command;
#endif
  }
}

TEST(DropCarriageReturnTest, DropsOneCarriageReturnAtTheEnd) {
  struct Case {
    std::string line;
    std::string kept;
  };
  const Case cases[] = {
      {"abc\r", "abc"}, {"abc", "abc"}, {"\r", ""}, {"a\r\r", "a\r"}, {"\ra", "\ra"}};
  for (Case c : cases) {
    std::string line = c.line;
    dropCarriageReturn(line);
    EXPECT_EQ(line, c.kept);
  }
}

// A CSV field is quoted, its quotes doubled, when it holds a comma, a quote
// or a line end, each of them alone; otherwise it stands as it is.
TEST(CsvFieldTest, QuotesWhatACsvReaderWouldSplit) {
  const struct {
    std::string_view text;
    std::string field;
  } cases[] = {
      {"", ""},
      {"pier 2; 'old'", "pier 2; 'old'"},
      {"a,b", "\"a,b\""},
      {"say \"no\"", "\"say \"\"no\"\"\""},
      {"a\rb", "\"a\rb\""},
      {"a\nb", "\"a\nb\""},
  };
  for (const auto& c : cases) EXPECT_EQ(csvField(c.text), c.field) << c.text;
}

}  // namespace
}  // namespace brevane
