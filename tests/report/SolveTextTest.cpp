#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestData.h"
#include "report/SolveText.h"

namespace brevane::report {
namespace {

// A solution of `count` windows, each L1 10..20 and r2 100..200.
search::BalanceSolution windowsOf(size_t count) {
  search::BalanceSolution solution;
  solution.choices = 14641;
  solution.satisfying = count;
  for (size_t n = 0; n < count; ++n) {
    solution.windows.push_back({1, 2, 3, 4, 10, 20, 100, 200});
  }
  return solution;
}

// An object whose L1 and R2 hold `l1` and `r2`, the rest of their slots
// `rest`.
AppData objectWith(std::vector<int32_t> l1, std::vector<int32_t> r2, int32_t rest) {
  ObjectValues values = testing::demoObject().values();
  values.name = "pier";
  for (size_t s = 0; s < kSlots; ++s) {
    values.range(RangeId::kL1)[s] = s < l1.size() ? l1[s] : rest;
    values.range(RangeId::kR2)[s] = s < r2.size() ? r2[s] : rest;
  }
  return AppData(values);
}

// The lines that say which of the object's own L1 and R2 values lie in the
// two windows of one choice together, choice by choice: a window's edges
// belong to it, a value held by several slots is named once, an L1 in one
// choice's window with an r2 only in another's balances with nothing, and
// past three choices one line says how many more.
TEST(SolveTextTest, SaysWhichOwnValuesLieInOneChoicesWindowsTogether) {
  const std::string none =
      "its own values: none; no choice's two windows hold one of its L1 and one of its R2 "
      "values, so the search accepts nothing\n";
  const std::string first = "r1 1, L2 2, m1 3, m2 4: L1 ";
  const std::string second = "r1 1, L2 2, m1 3, m2 5: L1 ";
  struct Case {
    const char* what;
    std::vector<int32_t> l1, r2;
    size_t windows;  // 1: L1 10..20 with r2 100..200; 2: also L1 30..40 with r2 300..400
    std::string said;
  };
  const Case cases[] = {
      {"at both edges",
       {10, 20},
       {100, 200},
       1,
       "its own values in the windows of 1 choice:\n" + first + "10 and 20 with r2 100 and 200\n"},
      {"just outside", {9, 21}, {99, 201}, 1, none},
      {"repeated",
       {15, 15, 15},
       {150, 150, 120},
       1,
       "its own values in the windows of 1 choice:\n" + first + "15 with r2 150 and 120\n"},
      {"L1 inside, no r2 inside", {11, 12, 13}, {}, 1, none},
      {"each in another choice's window", {15}, {350}, 2, none},
      {"each pair in its own choice's windows",
       {35, 15},
       {150, 350, 250},
       2,
       "its own values in the windows of 2 choices:\n" + first + "15 with r2 150\n" + second +
           "35 with r2 350\n"},
  };
  for (const Case& c : cases) {
    search::BalanceSolution solution = windowsOf(1);
    if (c.windows == 2) solution.windows.push_back({1, 2, 3, 5, 30, 40, 300, 400});
    // The slots not given hold a value that lies in no window.
    const std::string text = solveText(objectWith(c.l1, c.r2, 1000), solution);
    EXPECT_TRUE(text.ends_with(c.said)) << c.what << ":\n" << text;
  }
  // Past three choices, how many more; values as the windows are written.
  const std::string many = solveText(objectWith({12000}, {-1500}, 99999), [] {
    search::BalanceSolution solution;
    solution.choices = 14641;
    for (int32_t m2 = 0; m2 < 5; ++m2)
      solution.windows.push_back({1, 2, 3, m2, 0, 20000, -2000, 0});
    return solution;
  }());
  EXPECT_TRUE(
      many.ends_with("its own values in the windows of 5 choices:\n"
                     "r1 1, L2 2, m1 3, m2 0: L1 12,000 with r2 -1,500\n"
                     "r1 1, L2 2, m1 3, m2 1: L1 12,000 with r2 -1,500\n"
                     "r1 1, L2 2, m1 3, m2 2: L1 12,000 with r2 -1,500\n"
                     "... and 2 more\n"))
      << many;
}

// The first 20 windows are listed; past them, one line says how many more.
TEST(SolveTextTest, ListsTwentyWindowsThenSaysHowManyMore) {
  struct Case {
    size_t windows;
    int listed;
    std::string more;
    std::string head;
  };
  const Case cases[] = {
      {1, 1, "", "pier: 1 of its 14,641 choices"},
      {20, 20, "", "pier: 20 of its 14,641 choices"},
      {21, 20, "... and 1 more (--csv lists all)\n", "pier: 21 of its 14,641 choices"},
      {1234, 20, "... and 1,214 more (--csv lists all)\n", "pier: 1,234 of its 14,641 choices"}};
  const AppData object = objectWith({}, {}, 0);
  for (const Case& c : cases) {
    const std::string text = solveText(object, windowsOf(c.windows));
    const std::string row = "r1 1, L2 2, m1 3, m2 4: L1 10..20, r2 100..200\n";
    int listed = 0;
    for (size_t at = text.find(row); at != std::string::npos; at = text.find(row, at + 1)) ++listed;
    EXPECT_EQ(listed, c.listed) << c.windows;
    // The line of how many more, exactly once, or none.
    const size_t more = text.find("... and");
    EXPECT_EQ(more == std::string::npos ? "" : text.substr(more, text.find('\n', more) + 1 - more),
              c.more)
        << c.windows << ":\n"
        << text;
    EXPECT_TRUE(text.starts_with(c.head)) << text;
  }
}

// The demo's one window, as `brevane solve demo` writes it, and its CSV.
TEST(SolveTextTest, TheDemosWindowAsTextAndCsv) {
  const AppData demo = testing::demoObject();
  const search::BalanceSolution solution = search::solveBalance(demo.values());
  EXPECT_EQ(
      solveText(demo, solution),
      "demo: 1 of its 14,641 choices of r1, L2, m1 and m2 can balance\n"
      "r1 11, L2 4501, m1 49412, m2 59: L1 449,209..453,709, r2 244,837..644,835\n"
      "its own values in the windows of 1 choice:\n"
      "r1 11, L2 4501, m1 49412, m2 59: L1 450,000 and 451,000 with r2 300,000 and 400,000\n");
  EXPECT_EQ(solveCsv(solution),
            "r1,L2,m1,m2,L1_low,L1_high,r2_low,r2_high\n"
            "11,4501,49412,59,449209,453709,244837,644835\n");
}

}  // namespace
}  // namespace brevane::report
