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

// The lines that say which of the object's own values lie in a window: a
// window's edges belong to it, a value held by several slots is named once.
TEST(SolveTextTest, SaysWhichOwnValuesLieInAWindow) {
  struct Case {
    const char* what;
    std::vector<int32_t> l1, r2;
    std::string said;
  };
  const Case cases[] = {
      {"at both edges",
       {10, 20},
       {100, 200},
       "L1: 10 and 20 of 11 values lie in a window\n"
       "R2: 100 and 200 of 11 values lie in a window\n"},
      {"just outside",
       {9, 21},
       {99, 201},
       "L1: none of 11 values lie in a window\n"
       "R2: none of 11 values lie in a window\n"},
      {"repeated",
       {15, 15, 15},
       {150, 150, 120},
       "L1: 15 of 11 values lies in a window\n"
       "R2: 150 and 120 of 11 values lie in a window\n"},
      {"three",
       {11, 12, 13},
       {},
       "L1: 11, 12 and 13 of 11 values lie in a window\n"
       "R2: none of 11 values lie in a window\n"},
  };
  for (const Case& c : cases) {
    const std::string text = solveText(objectWith(c.l1, c.r2, 0), windowsOf(1));
    EXPECT_TRUE(text.ends_with(c.said)) << c.what << ":\n" << text;
  }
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
  EXPECT_EQ(solveText(demo, solution),
            "demo: 1 of its 14,641 choices of r1, L2, m1 and m2 can balance\n"
            "r1 11, L2 4501, m1 49412, m2 59: L1 449,209..453,709, r2 244,837..644,835\n"
            "L1: 450000 and 451000 of 11 values lie in a window\n"
            "R2: 300000 and 400000 of 11 values lie in a window\n");
  EXPECT_EQ(solveCsv(solution),
            "r1,L2,m1,m2,L1_low,L1_high,r2_low,r2_high\n"
            "11,4501,49412,59,449209,453709,244837,644835\n");
}

}  // namespace
}  // namespace brevane::report
