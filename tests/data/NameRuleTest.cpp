/*
 * Runs a table of names through isAcceptedName and compares each answer with the one expected. The
 * table pairs both sides of each length limit, empty against one byte and kLongestName against one
 * more, and places control bytes at the start, middle and end of a name.
 */
#include <gtest/gtest.h>

#include <string>

#include "data/NameRule.h"

namespace brevane {
namespace {

TEST(NameRuleTest, TakesPrintableBytesUpToTheLongestAndRefusesTheRest) {
  struct Case {
    // A std::string with its length given keeps the bytes after an embedded NUL; a plain literal
    // would end at "nul".
    std::string name;
    bool accepted;
  };
  const Case cases[] = {
      {"", false},
      {"p", true},
      {std::string(kLongestName, 'n'), true},
      {std::string(kLongestName + 1, 'n'), false},
      {std::string(10240, 'n'), false},
      {"pier\r", false},
      {"\rpier", false},
      {"two\nlines", false},
      {std::string("nul\0byte", 8), false},
      {"tab\there", false},
      {"unit\x1f", false},
      {"del\x7f", false},
      // The neighbours of the refused bytes, and bytes above ASCII, UTF-8 or not.
      {" blank ", true},
      {"tilde~", true},
      {"\x80\xff", true},
      {"m\xc3\xb4le \xe2\x9c\x93", true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(isAcceptedName(c.name), c.accepted) << c.name.size() << " bytes: " << c.name;
  }
}

}  // namespace
}  // namespace brevane
