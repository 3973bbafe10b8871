/*
 * Checks the 32-bit arithmetic behind one search evaluation against values worked out beforehand.
 * An evaluation is a chain: p2 comes first, p1 needs p2, dvchk needs p1, and the three together
 * decide acceptance. The remaining tests cover the table values that feed the chain, the results
 * of steps that leave the 32-bit range, and the edges of acceptance.
 */
#include <gtest/gtest.h>

#include <climits>

#include "search/SearchArithmetic.h"

namespace brevane::search {
namespace {

// The expected values are 98824 and 179266 divided by the magnitude of the value, with the
// fraction dropped: for -3, 32941 and 59755. A magnitude above the dividend gives 0, so 98825 has
// m1 0 but m2 1. INT_MIN matters because its magnitude does not fit in an int32_t.
TEST(SearchArithmeticTest, DerivedTables) {
  struct Case {
    int32_t value;
    double m1;
    double m2;
  };
  const Case cases[] = {
      {2, 49412, 89633},   {11, 8984, 16296}, {-3, 32941, 59755}, {1, 98824, 179266},
      {-1, 98824, 179266}, {98825, 0, 1},     {3001, 32, 59},     {5001, 19, 35},
      {INT_MIN, 0, 0},     {INT_MAX, 0, 0},   {179267, 0, 0},     {-98824, 1, 1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(m1TableValue(c.value), c.m1) << c.value;
    EXPECT_EQ(m2TableValue(c.value), c.m2) << c.value;
  }
}

TEST(SearchArithmeticTest, OneEvaluation) {
  // r1, r2, l1, l2 and the table values m1, m2 of one combination.
  struct Case {
    const char* what;
    int32_t r1, r2, l1, l2;
    double m1, m2;
    int32_t p2, p1, dvchk;
    bool accepted;
  };
  // Neighbouring rows move one input across an edge. Raising r2 by 1 lowers dvchk by 1, so r2
  // 244837 gives 20733, the last value accepted, and 244836 gives 20734. Likewise l1 453709 is the
  // last to give p2 = 1 and 453710 gives 2.
  const Case cases[] = {
      {"first line of the demo", 11, 300000, 450000, 4501, 49412, 59, 1, 1, -34430, true},
      {"last evaluation of the demo", 11, 0, 0, 5001, 8984, 35, 0, -32640, -184005, false},
      {"dvchk at the top of the window", 11, 244837, 450000, 4501, 49412, 59, 1, 1, 20733, true},
      {"dvchk just above the window", 11, 244836, 450000, 4501, 49412, 59, 1, 1, 20734, false},
      {"dvchk at the bottom of the window", 11, 644835, 450000, 4501, 49412, 59, 1, 1, -379265,
       true},
      {"dvchk just below the window", 11, 644836, 450000, 4501, 49412, 59, 1, 1, -379266, false},
      {"p2 just below 1", 11, 300000, 449208, 4501, 49412, 59, 0, -408, -38929, false},
      {"p2 at 1 at the top", 11, 300000, 453709, 4501, 49412, 59, 1, 1, -34430, true},
      {"p2 of 2", 11, 300000, 453710, 4501, 49412, 59, 2, 410, -29931, false},
      {"everything accepted", 300000, 400000, 50000, 100000, 0, 1, 1, 1, 0, true},
      {"quotients truncate toward zero", 7, 0, -10, 3, 14117, 59755, -1, -25609, 2, false},
  };
  for (const Case& c : cases) {
    // These two quotients depend only on l2 and r1, and budgetP1 takes them ready made.
    const double l2DivR1 = div32(c.l2, c.r1);
    const double dividendDivR1 = div32(278091, c.r1);
    const int32_t p2 = budgetP2(c.r1, c.m1, c.l1, c.l2);
    const int32_t p1 = budgetP1(c.m1, c.m2, p2, l2DivR1, dividendDivR1);
    const int32_t dvchk = budgetDvchk(c.m2, c.l2, c.r1, p1, c.r2);
    EXPECT_EQ(p2, c.p2) << c.what;
    EXPECT_EQ(p1, c.p1) << c.what;
    EXPECT_EQ(dvchk, c.dvchk) << c.what;
    EXPECT_EQ(accepted(p1, p2, dvchk), c.accepted) << c.what;
  }
}

// A plain C++ conversion or division is undefined when its result does not fit, so these results
// are pinned. Truncation comes before the range check: 2147483647.9 still gives INT_MAX, while
// 2147483648.0 gives INT_MIN, as does every other value out of range here, positive or negative.
TEST(SearchArithmeticTest, OutOfRangeStepsAreWellDefined) {
  EXPECT_EQ(truncToInt32(2147483647.9), INT_MAX);
  EXPECT_EQ(truncToInt32(-2147483648.9), INT_MIN);
  EXPECT_EQ(truncToInt32(2147483648.0), INT_MIN);
  EXPECT_EQ(truncToInt32(-2147483649.0), INT_MIN);
  EXPECT_EQ(truncToInt32(1e300), INT_MIN);
  EXPECT_EQ(truncToInt32(-1.9), -1);
  EXPECT_EQ(div32(INT_MIN, -1), INT_MIN);
  EXPECT_EQ(div32(-7, 2), -3);
  // Products keep their low 32 bits: 65536 x 65536 is 2^32, which leaves 0, and INT_MAX x 2 is
  // 2^32 - 2, which reads as -2.
  EXPECT_EQ(wrappingProduct(65536, 65536), 0);
  EXPECT_EQ(wrappingProduct(INT_MAX, 2), -2);
  EXPECT_EQ(wrappingProduct(INT_MIN, -1), INT_MIN);
  // A p2 far outside the 32-bit range: r1 x (-m1) is about -2e14.
  EXPECT_EQ(budgetP2(INT_MAX, 98824, 0, 1), INT_MIN);
}

TEST(SearchArithmeticTest, AcceptanceNeedsOnesAndTheWindow) {
  EXPECT_TRUE(accepted(1, 1, 0));
  EXPECT_FALSE(accepted(0, 1, 0));
  EXPECT_FALSE(accepted(1, 0, 0));
  EXPECT_FALSE(accepted(2, 1, 0));
  EXPECT_FALSE(accepted(1, 2, 0));
  EXPECT_FALSE(accepted(1, -1, 0));
  EXPECT_TRUE(accepted(1, 1, -379265));
  EXPECT_FALSE(accepted(1, 1, INT_MIN));
}

}  // namespace
}  // namespace brevane::search
