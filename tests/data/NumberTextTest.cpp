#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

#include "data/NumberText.h"

namespace brevane {
namespace {

// A comma before each group of three digits from the right, never first;
// the lowest 64-bit value keeps its digits (its magnitude has no int64_t).
TEST(NumberTextTest, NumbersAreGroupedInThreesWithTheirSign) {
  struct Case {
    int64_t value;
    const char* grouped;
    const char* plain;
    const char* shift;
  };
  const Case cases[] = {
      {0, "0", "0", "0"},
      {7, "7", "7", "+7"},
      {999, "999", "999", "+999"},
      {1000, "1,000", "1,000", "+1,000"},
      {-791, "791", "-791", "-791"},
      {-1000, "1,000", "-1,000", "-1,000"},
      {100000, "100,000", "100,000", "+100,000"},
      {1771561, "1,771,561", "1,771,561", "+1,771,561"},
      {std::numeric_limits<int64_t>::max(), "9,223,372,036,854,775,807",
       "9,223,372,036,854,775,807", "+9,223,372,036,854,775,807"},
      {std::numeric_limits<int64_t>::min(), "9,223,372,036,854,775,808",
       "-9,223,372,036,854,775,808", "-9,223,372,036,854,775,808"},
  };
  for (const Case& c : cases) {
    const uint64_t magnitude =
        c.value < 0 ? uint64_t{0} - static_cast<uint64_t>(c.value) : static_cast<uint64_t>(c.value);
    EXPECT_EQ(withThousands(magnitude), c.grouped) << c.value;
    EXPECT_EQ(numberText(c.value), c.plain) << c.value;
    EXPECT_EQ(signedText(c.value), c.shift) << c.value;
  }
  EXPECT_EQ(withThousands(std::numeric_limits<uint64_t>::max()), "18,446,744,073,709,551,615");
}

}  // namespace
}  // namespace brevane
