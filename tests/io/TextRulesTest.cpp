/*
 * Checks two text helpers against tables of inputs: integerFromText, which returns a number for
 * whatever text it gets, and dropCarriageReturn, which edits a line in place.
 */
#include <gtest/gtest.h>

#include "io/TextRules.h"

namespace brevane {
namespace {

TEST(IntegerFromTextTest, ReadsLikeAtoiAndSaturates) {
  struct Case {
    const char* text;
    int32_t value;
  };
  // Saturation goes by value, not by digit count: 25 characters of zeros and 42 still give 42,
  // while 2147483648, one past the top, gives 2147483647. A sign must touch its digits, so "- 5"
  // gives 0.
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

TEST(DropCarriageReturnTest, DropsOneCarriageReturnAtTheEnd) {
  struct Case {
    std::string line;
    std::string kept;
  };
  const Case cases[] = {
      {"abc\r", "abc"}, {"abc", "abc"}, {"\r", ""}, {"a\r\r", "a\r"}, {"\ra", "\ra"}};
  for (Case c : cases) {
    // The call changes its argument, so it works on a copy.
    std::string line = c.line;
    dropCarriageReturn(line);
    EXPECT_EQ(line, c.kept);
  }
}

}  // namespace
}  // namespace brevane
