/*
 * Checks one AppData object on its own: how setData turns a low value, a high value and an
 * increment into eleven stored numbers, and how the getters, getData and printData give them back.
 * The fill tests seed a range through the pointer from getData, call setData, then read the same
 * pointer, so they also see which slots were left alone. The remaining tests fix the answers for
 * refused input, the exact text of the value table and the independence of copies.
 */
#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "registry/AppData.h"

namespace brevane {
namespace {

using Range = AppData::Range;

Range filled(int32_t value) {
  Range range;
  range.fill(value);
  return range;
}

TEST(AppDataTest, NewObjectHasItsDefaults) {
  AppData object("pier");
  EXPECT_EQ(object.getName(), "pier");
  EXPECT_EQ(object.getDirection(), "r");
  EXPECT_EQ(object.getLen(), 11);
  const int32_t numbers[] = {object.getDeltaV1(), object.getDeltaV2(), object.getDeltaV3(),
                             object.getP1(),      object.getP2(),      object.getDvchk()};
  for (int32_t number : numbers) EXPECT_EQ(number, 0);
  for (const Range& range : {object.getR1(), object.getR2(), object.getL1(), object.getL2()}) {
    EXPECT_EQ(range, filled(0));
  }
  EXPECT_EQ(AppData(), AppData(""));
}

// One fill: what the range holds before, the arguments of setData, and all eleven slots
// afterwards. A before value other than 0 makes untouched slots visible.
struct FillCase {
  const char* what;
  Range before;
  int32_t min, max, interval;
  Range after;
};

constexpr int32_t kMax = INT32_MAX;
constexpr int32_t kMin = INT32_MIN;

TEST(AppDataTest, RangeFillStoresTheValuesThatFit) {
  // A fill writes from the low value until it passes the high value, has written eleven slots, or
  // the next step would leave 32 bits; later slots keep their old values. A negative increment
  // never passes the high value, so 4 by -3 runs through all eleven slots to -26. In the last case
  // kMin + kMax is -1, then -1 + kMax is kMax - 1, and one more step would overflow, so three
  // values are stored.
  const FillCase cases[] = {
      {"100..200 by 10",
       filled(0),
       100,
       200,
       10,
       {100, 110, 120, 130, 140, 150, 160, 170, 180, 190, 200}},
      {"0..4 by 2 over sevens", filled(7), 0, 4, 2, {0, 2, 4, 7, 7, 7, 7, 7, 7, 7, 7}},
      {"negatives", filled(0), -50, -10, 10, {-50, -40, -30, -20, -10, 0, 0, 0, 0, 0, 0}},
      {"low equals high", filled(3), 9, 9, 5, {9, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3}},
      {"low above high", filled(3), 5, 4, 1, filled(3)},
      {"more than eleven values", filled(0), 1, 100, 1, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}},
      {"increment 0", filled(0), 4, 9, 0, filled(4)},
      {"negative increment", filled(0), 4, 9, -3, {4, 1, -2, -5, -8, -11, -14, -17, -20, -23, -26}},
      {"stops before passing the top",
       filled(5),
       kMax - 2,
       kMax,
       2,
       {kMax - 2, kMax, 5, 5, 5, 5, 5, 5, 5, 5, 5}},
      {"stops before passing the bottom",
       filled(5),
       kMin + 3,
       kMax,
       -2,
       {kMin + 3, kMin + 1, 5, 5, 5, 5, 5, 5, 5, 5, 5}},
      {"whole range in two steps",
       filled(5),
       kMin,
       kMax,
       kMax,
       {kMin, -1, kMax - 1, 5, 5, 5, 5, 5, 5, 5, 5}},
  };
  for (const FillCase& c : cases) {
    // All four ranges must follow the same rules, and a new object for each run keeps one fill
    // from affecting the next.
    for (int indicator : {kR1, kR2, kL1, kL2}) {
      AppData object;
      int32_t* range = object.getData(indicator);
      std::copy(c.before.begin(), c.before.end(), range);
      // The answer is 1 even when nothing was written, as with low above high; it says the
      // indicator was accepted, not that values changed.
      EXPECT_EQ(object.setData(indicator, c.min, c.max, c.interval), 1) << c.what;
      Range after;
      std::copy(range, range + after.size(), after.begin());
      EXPECT_EQ(after, c.after) << c.what << ", indicator " << indicator;
    }
  }
}

TEST(AppDataTest, FillTouchesOnlyItsRange) {
  AppData object;
  object.setData(kR2, 1, 11, 1);
  EXPECT_EQ(object.getR1(), filled(0));
  EXPECT_EQ(object.getR2(), (Range{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}));
  EXPECT_EQ(object.getL1(), filled(0));
  EXPECT_EQ(object.getL2(), filled(0));
  EXPECT_EQ(object.getDeltaV1(), 0);
}

TEST(AppDataTest, IndicatorFiveStoresTheVolumes) {
  AppData object;
  // With kVolumes the three numbers are stored as they are, in a shifted order: the first goes to
  // DeltaV3, the second to DeltaV1 and the third to DeltaV2. Callers must keep to this order.
  EXPECT_EQ(object.setData(kVolumes, 1, 2, 3), 1);
  EXPECT_EQ(object.getDeltaV1(), 2);
  EXPECT_EQ(object.getDeltaV2(), 3);
  EXPECT_EQ(object.getDeltaV3(), 1);
  EXPECT_EQ(object.getR1(), filled(0));
}

TEST(AppDataTest, OtherIndicatorsAreRefused) {
  for (int indicator : {0, 6, -1, 100}) {
    AppData object("x");
    // An unknown indicator answers -1 and leaves the object equal to a new one of the same name.
    EXPECT_EQ(object.setData(indicator, 1, 2, 3), -1) << indicator;
    EXPECT_EQ(object, AppData("x")) << indicator;
  }
}

TEST(AppDataTest, GetDataChoosesTheRange) {
  AppData object;
  // Low equals high, so each call sets only slot 0, giving every range its own mark.
  object.setData(kR1, 1, 1, 1);
  object.setData(kR2, 2, 2, 1);
  object.setData(kL1, 3, 3, 1);
  object.setData(kL2, 4, 4, 1);
  EXPECT_EQ(object.getData(kR1)[0], 1);
  EXPECT_EQ(object.getData(kR2)[0], 2);
  EXPECT_EQ(object.getData(kL1)[0], 3);
  EXPECT_EQ(object.getData(kL2)[0], 4);
  // These compare addresses, not contents: getData hands out L1 for an indicator it does not know,
  // where setData refuses. A write through such a pointer would therefore change L1.
  EXPECT_EQ(object.getData(7), object.getData(kL1));
  EXPECT_EQ(object.getData(0), object.getData(kL1));
}

TEST(AppDataTest, DirectionAcceptsOnlyLowerCaseRAndL) {
  AppData object;
  // Starting from l, which is not the default, shows that a refusal keeps the current direction
  // instead of going back to r. A refusal answers 0 here, not -1 as in setData.
  EXPECT_EQ(object.setDirection("l"), 1);
  EXPECT_EQ(object.getDirection(), "l");
  for (const char* refused : {"R", "L", "", "r ", " l", "right", "left"}) {
    EXPECT_EQ(object.setDirection(refused), 0) << '"' << refused << '"';
    EXPECT_EQ(object.getDirection(), "l");
  }
  EXPECT_EQ(object.setDirection("r"), 1);
  EXPECT_EQ(object.getDirection(), "r");
}

TEST(AppDataTest, ValueTableOfANewObject) {
  std::string expected = " R1    ;  R2    ;  L1    ;  L2    \n";
  // One row for each of the eleven slots; the last row ends with a line break too.
  for (int k = 0; k < 11; ++k) expected += "0 ; 0 ; 0 ; 0\n";
  EXPECT_EQ(AppData().printData(), expected);
}

TEST(AppDataTest, ValueTableWritesNumbersPlainly) {
  AppData object;
  object.setData(kR1, -5, -5, 1);
  object.setData(kL2, INT32_MIN, INT32_MIN, 1);
  object.setData(kR2, INT32_MAX, INT32_MAX, 1);
  std::string table = object.printData();
  std::string header = " R1    ;  R2    ;  L1    ;  L2    \n";
  // This has to stop the test on failure: substr throws if its start lies beyond the end of a
  // shorter table.
  ASSERT_EQ(table.substr(0, header.size()), header);
  EXPECT_EQ(table.substr(header.size(), table.find('\n', header.size()) + 1 - header.size()),
            "-5 ; 2147483647 ; 0 ; -2147483648\n");
}

TEST(AppDataTest, CopiesAreIndependent) {
  AppData source("a");
  source.setData(kR1, 1, 11, 1);
  AppData copy = source;
  // Changing the copy must not reach the source, in its numbers or in its name.
  copy.setData(kR1, 50, 50, 1);
  copy.setName("b");
  EXPECT_EQ(source.getR1()[0], 1);
  EXPECT_EQ(source.getName(), "a");
  AppData assigned;
  assigned = source;
  EXPECT_EQ(assigned, source);
}

}  // namespace
}  // namespace brevane
