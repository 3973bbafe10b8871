#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <map>
#include <random>
#include <vector>

#include "TestData.h"
#include "search/BalanceWindows.h"
#include "search/SearchArithmetic.h"
#include "search/SearchKernel.h"

namespace brevane {
namespace {

using search::BalanceSolution;
using search::BalanceWindow;

constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
constexpr int32_t kMax = std::numeric_limits<int32_t>::max();

ObjectValues withRanges(const Range& r1, const Range& r2, const Range& l1, const Range& l2) {
  ObjectValues object;
  object.range(RangeId::kR1) = r1;
  object.range(RangeId::kR2) = r2;
  object.range(RangeId::kL1) = l1;
  object.range(RangeId::kL2) = l2;
  return object;
}

// One value in all slots leaves a single distinct choice, which is why the clipping cases expect
// choices to be 1.
Range filled(int32_t value) {
  Range range;
  range.fill(value);
  return range;
}

TEST(BalanceWindowsTest, TheDemoHasOneWindow) {
  const BalanceSolution solution = search::solveBalance(testing::demoObject().values());
  EXPECT_EQ(solution.choices, 14641u);
  ASSERT_EQ(solution.windows.size(), 1u);
  // For these r1, L2, m1 and m2, p2 is 1 from L1 = 4501 + 11 * 49412 - 98824 = 449209 up to 4500
  // above it. With p1 at 1, dvchk is 59 * 4501 + 11 - r2, and its limits 20733 and -379265 give r2
  // from 244837 to 644835.
  EXPECT_EQ(solution.windows[0],
            (BalanceWindow{11, 4501, 49412, 59, 449209, 453709, 244837, 644835}));
  EXPECT_EQ(search::windowText(-1234, 5678901), "-1,234..5,678,901");
}

// Values for which the first condition holds (m1 = m2 = 0, 278091 div r1 = 0),
// so that the windows lie where the ranges put them, at the 32-bit ends too.
TEST(BalanceWindowsTest, WindowsAreClippedToThe32BitRange) {
  struct Case {
    const char* what;
    int32_t r1, l2;
    std::vector<BalanceWindow> windows;
  };
  // With p1 and p2 at 1, r2 may run from r1 - 20733 to r1 + 379265. L1 + 98824 runs from L2 to
  // just short of 2 * L2, so a positive L2 bounds L1 from below and a negative one from above. L2
  // 200000 gives L1 from 101176 to 301175.
  const Case cases[] = {
      {"L1 above the top",
       300000,
       kMax,
       {{300000, kMax, 0, 0, kMax - 98824, kMax, 300000 - 20733, 300000 + 379265}}},
      {"L1 below the bottom, in part",
       300000,
       -2147000000,
       {{300000, -2147000000, 0, 0, kMin, -2147000000 - 98824, 279267, 679265}}},
      {"L1 below the bottom, whole", 300000, kMin, {}},
      {"r2 above the top",
       kMax,
       200000,
       {{kMax, 200000, 0, 0, 200000 - 98824, 400000 - 1 - 98824, kMax - 20733, kMax}}},
      {"r2 below the bottom",
       kMin,
       200000,
       {{kMin, 200000, 0, 0, 101176, 301175, kMin, kMin + 379265}}},
  };
  for (const Case& c : cases) {
    const BalanceSolution solution =
        search::solveBalance(withRanges(filled(c.r1), filled(0), filled(0), filled(c.l2)));
    EXPECT_EQ(solution.choices, 1u) << c.what;
    // The first condition can hold while no window is left: with L2 at kMin, L1 would have to be
    // at most kMin - 98824, which no 32-bit value is.
    EXPECT_EQ(solution.satisfying, 1u) << c.what;
    EXPECT_EQ(solution.windows, c.windows) << c.what;
  }
  // No choice satisfies the first condition.
  const BalanceSolution none =
      search::solveBalance(withRanges(filled(1), filled(0), filled(0), filled(1)));
  // With r1 and L2 both 1, m1 is 98824 and m2 179266, so at p2 = 1 the value of p1 is 98825 -
  // 179266 - 278091, far below 1.
  EXPECT_EQ(none.satisfying, 0u);
  EXPECT_TRUE(none.windows.empty());
}

// The evaluations that `kernel` accepts, by their place in the loops' order.
std::vector<bool> acceptedBy(search::Kernel kernel, const ObjectValues& object) {
  std::vector<bool> accepted(1771561);
  const search::KernelTables tables(object);
  const search::KernelCallbacks callbacks{
      &accepted, [](void*, int) {}, [](void*, int, int) {},
      [](void* context, int i, int j, int k, int l, const int32_t*, const uint64_t lanes[2]) {
        auto& marks = *static_cast<std::vector<bool>*>(context);
        // The 121 lanes, numbered a * 11 + b, are bits spread over two words: lane 100 is bit 36
        // of the second. The mark's index uses i, j, k and l as base-11 digits above the lane,
        // which is the order in which acceptedByTheWindows advances its counter.
        for (int lane = 0; lane < kSlots * kSlots; ++lane) {
          if ((lanes[lane / 64] >> (lane % 64)) & 1) {
            marks[static_cast<size_t>(((((i * 11 + j) * 11 + k) * 11 + l) * 121) + lane)] = true;
          }
        }
      }};
  search::LastEvaluation last;
  EXPECT_TRUE(search::runKernel(kernel, tables, callbacks, &last));
  return accepted;
}

// The evaluations that the windows say are accepted.
std::vector<bool> acceptedByTheWindows(const ObjectValues& object,
                                       const std::vector<BalanceWindow>& windows) {
  std::map<std::array<int32_t, 4>, BalanceWindow> byChoice;
  // The key holds values, not slots, so slots that repeat a value share one window.
  for (const BalanceWindow& w : windows) byChoice[{w.r1, w.l2, w.m1, w.m2}] = w;
  std::vector<bool> accepted(1771561);
  const Range &r1 = object.range(RangeId::kR1), &r2 = object.range(RangeId::kR2);
  const Range &l1 = object.range(RangeId::kL1), &l2 = object.range(RangeId::kL2);
  size_t at = 0;
  for (int i = 0; i < kSlots; ++i) {
    for (int j = 0; j < kSlots; ++j) {
      for (int k = 0; k < kSlots; ++k) {
        for (int l = 0; l < kSlots; ++l) {
          for (int a = 0; a < kSlots; ++a) {
            for (int b = 0; b < kSlots; ++b, ++at) {
              // m1 and m2 come from slots a and b of their own, independent of the r1 and L2 at
              // slots i and l.
              const std::array<int32_t, 4> choice = {
                  r1[i], l2[l], static_cast<int32_t>(search::m1TableValue(r1[a])),
                  static_cast<int32_t>(search::m2TableValue(l2[b]))};
              const auto found = byChoice.find(choice);
              accepted[at] =
                  found != byChoice.end() && search::balances(found->second, l1[k], r2[j]);
            }
          }
        }
      }
    }
  }
  return accepted;
}

// The closed form against the search itself: for random objects the
// evaluations that every kernel accepts are exactly those the windows hold.
TEST(BalanceWindowsTest, TheWindowsPredictEveryAcceptedEvaluation) {
  std::mt19937 random(20261221);
  size_t objects = 0, acceptedLines = 0, windows = 0;
  for (int n = 0; n < 40; ++n) {
    const auto [r1, l2] = testing::randomDivisors(random, n % 4);
    const BalanceSolution solution = search::solveBalance(withRanges(r1, filled(0), filled(0), l2));
    std::vector<int64_t> l1Edges, r2Edges;
    for (const BalanceWindow& w : solution.windows) {
      l1Edges.insert(l1Edges.end(), {w.l1Low, w.l1High});
      r2Edges.insert(r2Edges.end(), {w.r2Low, w.r2High});
    }
    const ObjectValues object = withRanges(r1, testing::edgesAndRandom(random, r2Edges),
                                           testing::edgesAndRandom(random, l1Edges), l2);
    const std::vector<bool> predicted = acceptedByTheWindows(object, solution.windows);
    for (search::Kernel kernel : {search::Kernel::kPlain, search::Kernel::kClosedForm}) {
      EXPECT_TRUE(acceptedBy(kernel, object) == predicted)
          << "object " << n << ", kernel " << search::kernelName(kernel);
    }
    ++objects;
    windows += solution.windows.size();
    acceptedLines += static_cast<size_t>(std::count(predicted.begin(), predicted.end(), true));
  }
  // The cases must reach accepted lines, or the comparison proves little.
  EXPECT_GT(acceptedLines, 100000u);
  EXPECT_GT(windows, 100u);
  std::printf("%zu objects, %zu windows, %zu accepted evaluations\n", objects, windows,
              acceptedLines);
}

}  // namespace
}  // namespace brevane
