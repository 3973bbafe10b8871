#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestData.h"
#include "registry/FamilyComparison.h"
#include "search/BalanceWindows.h"
#include "search/BudgetSearch.h"
#include "search/RangeShifts.h"

namespace brevane {
namespace {

// A family mixing members that accept a few lines (each its own L1), accept
// nothing (some stopping at p2, some only at dvchk), accept everything, and
// are not searched.
struct Mixed {
  std::vector<AppData> members;
  std::vector<std::string> refusals;
};

Mixed mixedFamily() {
  Mixed family;
  for (int n = 0; n < 40; ++n) {
    AppData object = n % 3 == 0   ? testing::demoObject()
                     : n % 3 == 1 ? testing::nothingAccepted()
                                  : testing::everythingAccepted();
    if (n % 3 == 0) object.setData(kL1, 449000 + 100 * n, 452000, 1000);
    if (n % 9 == 3) {
      // The demo's p2 and p1 pass, its r2 far above every dvchk window.
      ObjectValues values = object.values();
      values.range(RangeId::kR2).fill(2000000000);
      object = AppData(values);
    }
    family.members.push_back(object);
    family.refusals.push_back(n % 7 != 6 ? "" : "not this one");
  }
  return family;
}

bool sameShift(const search::NearestShift& a, const search::NearestShift& b) {
  return a.kind == b.kind && a.low == b.low && a.high == b.high && a.accepted == b.accepted &&
         a.why == b.why;
}

// Each row holds what the member's own search, windows and shifts answer,
// made one at a time; on any number of threads the rows are the same and in
// the members' order; the details are kept for the first ones searched only.
TEST(FamilyComparisonTest, EachRowIsItsMembersOwnOnAnyNumberOfThreads) {
  const Mixed family = mixedFamily();
  const std::vector<ComparisonRow> one =
      comparisonRows(family.members, family.refusals, {.shifts = true, .withDetails = 20});
  ASSERT_EQ(one.size(), family.members.size());
  size_t searchedSoFar = 0;
  EXPECT_EQ(one[3].stop, TestStop::kDvchk);
  EXPECT_GT(one[3].funnel.p1Passed, 0u);
  for (size_t n = 0; n < family.members.size(); ++n) {
    const ComparisonRow& row = one[n];
    EXPECT_EQ(row.member, n);
    EXPECT_EQ(row.refusal, family.refusals[n]) << n;
    // Every member's ranges, searched or not, as they stand.
    for (const RangeInfo& range : kRanges) {
      EXPECT_EQ(row.ranges[indexOf(range.id)], fillOf(family.members[n].values().range(range.id)))
          << n;
    }
    if (!row.searched()) {
      EXPECT_EQ(row.summary.accepted, 0u) << n;
      EXPECT_EQ(row.windows, 0u) << n;
      EXPECT_EQ(row.counts, nullptr) << n;
      continue;
    }
    ++searchedSoFar;
    const ObjectValues& values = family.members[n].values();
    search::SearchSummary summary;
    search::SearchCounts counts;
    ASSERT_TRUE(search::countSearch(values, search::fastestKernel(), &summary, &counts));
    EXPECT_EQ(row.summary.accepted, summary.accepted) << n;
    EXPECT_EQ(row.summary.distinct, summary.distinct) << n;
    const search::SearchFunnel funnel = search::countFunnel(values);
    const bool details = searchedSoFar <= 20;
    // The whole funnel where a part would draw it or the test stops short.
    if (details || summary.accepted == 0) {
      EXPECT_EQ(row.funnel.p2Passed, funnel.p2Passed) << n;
      EXPECT_EQ(row.funnel.p1Passed, funnel.p1Passed) << n;
    }
    EXPECT_EQ(row.funnel.dvchkPassed, funnel.dvchkPassed) << n;
    EXPECT_EQ(row.stop, stopOf(funnel, summary.accepted)) << n;
    const search::BalanceSolution solution = search::solveBalance(values);
    EXPECT_EQ(row.windows, solution.windows.size()) << n;
    EXPECT_TRUE(sameShift(row.l1Shift, search::nearestShift(values, RangeId::kL1))) << n;
    EXPECT_TRUE(sameShift(row.r2Shift, search::nearestShift(values, RangeId::kR2))) << n;
    ASSERT_EQ(row.counts != nullptr, details) << n;
    ASSERT_EQ(row.balance != nullptr, details) << n;
    if (details) {
      EXPECT_EQ(row.counts->bySlot, counts.bySlot) << n;
      EXPECT_EQ(row.balance->windows, solution.windows) << n;
    }
  }
  for (const unsigned threads : {2u, 15u}) {
    size_t lastDone = 0;
    const std::vector<ComparisonRow> many = comparisonRows(
        family.members, family.refusals,
        {.shifts = true, .withDetails = 20, .threads = threads, .progress = [&](size_t done) {
           EXPECT_GT(done, lastDone);
           lastDone = done;
         }});
    EXPECT_EQ(lastDone, family.members.size()) << threads;
    ASSERT_EQ(many.size(), one.size());
    for (size_t n = 0; n < one.size(); ++n) {
      EXPECT_EQ(many[n].summary.accepted, one[n].summary.accepted) << threads << " " << n;
      EXPECT_EQ(many[n].windows, one[n].windows) << threads << " " << n;
      EXPECT_TRUE(sameShift(many[n].r2Shift, one[n].r2Shift)) << threads << " " << n;
      EXPECT_EQ(many[n].counts != nullptr, one[n].counts != nullptr) << threads << " " << n;
    }
  }
}

// Without shifts or details asked for, none is made: a compare of a large
// family keeps no member's counts and windows.
TEST(FamilyComparisonTest, ShiftsAndDetailsOnlyWhereAskedFor) {
  const std::vector<ComparisonRow> rows = comparisonRows({testing::demoObject()}, {""}, {});
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].l1Shift.kind, search::NearestShift::kNone);
  EXPECT_EQ(rows[0].counts, nullptr);
  EXPECT_EQ(rows[0].balance, nullptr);
  EXPECT_GT(rows[0].windows, 0u);
}

// Where the test stops, from the funnel: the first condition that nothing
// passes, "accepts" as soon as a line is accepted.
TEST(FamilyComparisonTest, WhereTheTestStops) {
  const struct {
    search::SearchFunnel funnel;
    uint64_t accepted;
    TestStop stop;
    const char* word;
  } cases[] = {
      {{0, 0, 0}, 0, TestStop::kP2, "p2"},
      {{5, 0, 0}, 0, TestStop::kP1, "p1"},
      {{5, 3, 0}, 0, TestStop::kDvchk, "dvchk"},
      {{5, 3, 1}, 1, TestStop::kAccepts, "accepts"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(stopOf(c.funnel, c.accepted), c.stop) << c.word;
    EXPECT_EQ(stopWord(c.stop), c.word);
  }
}

// The ranges a family's comparison gives as numbers: those that hold other
// values in some member than in the first, whichever member that is.
TEST(FamilyComparisonTest, TheRangesThatVary) {
  AppData r2 = testing::demoObject();
  r2.setData(kR2, 250000, 750000, 50000);
  AppData l1l2 = testing::demoObject();
  l1l2.setData(kL1, 449000, 459000, 1000);
  l1l2.setData(kL2, 2, 5002, 500);
  AppData volumes = testing::demoObject();
  volumes.setData(kVolumes, 7, 8, 9);
  const AppData demo = testing::demoObject();
  const struct {
    std::vector<AppData> members;
    std::array<bool, 4> vary;
  } cases[] = {
      {{demo}, {false, false, false, false}},
      {{demo, volumes, demo}, {false, false, false, false}},
      {{demo, demo, r2}, {false, true, false, false}},
      {{r2, demo}, {false, true, false, false}},
      {{demo, l1l2, r2}, {false, true, true, true}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(rangesThatVary(c.members), c.vary) << c.members.size();
  }
}

}  // namespace
}  // namespace brevane
