// The closed form held against the plain kernel, which evaluates the formula
// 1,771,561 times: the same calls in the same order, the same counts, rows
// and bytes, on hard objects and on random objects of every kind.

#include <gtest/gtest.h>

#include <climits>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "search/BalanceWindows.h"
#include "search/BudgetSearch.h"
#include "search/ClosedFormSearch.h"
#include "search/KernelEvents.h"

namespace brevane {
namespace {

using search::Kernel;

ObjectValues named(const std::string& name, const Range& r1, const Range& r2, const Range& l1,
                   const Range& l2) {
  ObjectValues object;
  object.name = name;
  object.range(RangeId::kR1) = r1;
  object.range(RangeId::kR2) = r2;
  object.range(RangeId::kL1) = l1;
  object.range(RangeId::kL2) = l2;
  return object;
}

Range filled(int32_t low, int32_t step) {
  Range range;
  for (int s = 0; s < kSlots; ++s)
    range[s] = static_cast<int32_t>(int64_t{low} + int64_t{s} * step);
  return range;
}

Range all(int32_t value) {
  return filled(value, 0);
}

// The ends of the windows of `r1` and `l2` choices, whatever L1 and R2 hold:
// the values where a line is accepted or just refused.
std::pair<std::vector<int64_t>, std::vector<int64_t>> windowEnds(const Range& r1, const Range& l2) {
  const ObjectValues probe = named("", r1, all(0), all(0), l2);
  std::vector<int64_t> l1Ends, r2Ends;
  for (const search::BalanceWindow& w : search::solveBalance(probe).windows) {
    l1Ends.insert(l1Ends.end(), {w.l1Low, w.l1High});
    r2Ends.insert(r2Ends.end(), {w.r2Low, w.r2High});
  }
  return {l1Ends, r2Ends};
}

// Objects that have found faults or sit where the conditions turn: the demo,
// one accepted line per block and every line accepted, a line at each end of
// both windows, duplicate values, -1 and INT32_MIN as divisors, the 32-bit
// ends everywhere.
std::vector<ObjectValues> hardObjects() {
  const Range demoR1 = filled(1, 1), demoL2 = filled(1, 500);
  const Range demoR2 = {300000, 400000, 400000, 400000, 400000, 400000,
                        400000, 400000, 400000, 400000, 400000};
  const Range demoL1 = {450000, 451000, 451000, 451000, 451000, 451000,
                        451000, 451000, 451000, 451000, 451000};
  std::vector<ObjectValues> objects = {
      named("demo", demoR1, demoR2, demoL1, demoL2),
      named("everything", all(300000), all(400000), all(50000), all(100000)),
      named("nothing", all(1), all(0), all(0), all(1)),
      // The demo's accepted (r1 11, L2 4501) at both ends of its windows and
      // one past each: L1 449209..453709, r2 244837..644835.
      named("window ends", demoR1, {244836, 244837, 644835, 644836, 300000, 1, 2, 3, 4, 5, 6},
            {449208, 449209, 453709, 453710, 450000, 7, 8, 9, 10, 11, 12}, demoL2),
      // Every slot the same value: each line 11^6 / distinct times over.
      named("duplicates", {11, 11, 1, 11, 1, 11, 11, 1, 11, 11, 11}, demoR2, demoL1,
            {4501, 1, 4501, 4501, 1, 4501, 4501, 4501, 1, 4501, 4501}),
      named("minus one", all(-1), filled(INT_MIN, 429496729), filled(INT_MIN, 429496729),
            {INT_MIN, -1, 1, INT_MAX, INT_MIN, -2, 2, -179266, 179266, -179267, 179267}),
      named("int min", {INT_MIN, -1, 1, INT_MAX, -2, 2, 98824, -98824, 278091, -278091, 278092},
            filled(INT_MIN, 429496729), filled(INT_MIN, 429496729),
            {INT_MIN, -1, 1, INT_MAX, -2, 2, 98824, -98824, 4501, -4501, 100000}),
      named("32-bit ends", filled(INT_MIN, 429496729), filled(INT_MIN, 429496729),
            filled(INT_MIN, 429496729), filled(INT_MIN, 429496729)),
      named("max", all(INT_MAX), all(INT_MAX), all(INT_MAX), all(INT_MAX)),
      named("min", all(INT_MIN), all(INT_MIN), all(INT_MIN), all(INT_MIN)),
  };
  // Large divisors (the first condition holds for every m1 and m2) with L1
  // and r2 at their windows' ends; and for L2 < 0 the mirrored window.
  for (const Range& l2 : {filled(200000, 1000000), filled(-200000, -1000000)}) {
    const Range r1 = filled(300000, 7000);
    const auto [l1Ends, r2Ends] = windowEnds(r1, l2);
    Range l1, r2;
    for (int s = 0; s < kSlots; ++s) {
      l1[s] = static_cast<int32_t>(l1Ends[static_cast<size_t>(s) % l1Ends.size()] + s % 3 - 1);
      r2[s] = static_cast<int32_t>(r2Ends[static_cast<size_t>(s) % r2Ends.size()] + s % 3 - 1);
    }
    objects.push_back(named("large ends", r1, r2, l1, l2));
  }
  return objects;
}

// Random objects of every kind: R1 and L2 near the demo's, large, anywhere
// (often at the 32-bit ends) and few values repeated; L1 and R2 at and next
// to the windows' ends or anywhere; now and then a whole range of one value.
std::vector<ObjectValues> randomObjects(int count, uint32_t seed) {
  std::mt19937 random(seed);
  std::vector<ObjectValues> objects;
  for (int n = 0; n < count; ++n) {
    auto [r1, l2] = testing::randomDivisors(random, n % 4);
    if (random() % 8 == 0) r1.fill(random() % 2 ? -1 : INT_MIN);
    if (random() % 8 == 0) l2.fill(random() % 2 ? -1 : INT_MIN);
    const auto [l1Ends, r2Ends] = windowEnds(r1, l2);
    Range l1 = testing::edgesAndRandom(random, random() % 5 == 0 ? std::vector<int64_t>{} : l1Ends);
    Range r2 = testing::edgesAndRandom(random, random() % 5 == 0 ? std::vector<int64_t>{} : r2Ends);
    if (random() % 6 == 0) l1.fill(l1[0]);
    if (random() % 6 == 0) r2.fill(r2[0]);
    objects.push_back(named("random" + std::to_string(n), r1, r2, l1, l2));
  }
  return objects;
}

void expectSameAsThePlainKernel(const ObjectValues& object) {
  SCOPED_TRACE(object.name);
  const testing::KernelRun plain = testing::recordKernel(Kernel::kPlain, object);
  const testing::KernelRun closed = testing::recordKernel(Kernel::kClosedForm, object);
  ASSERT_EQ(closed.events.size(), plain.events.size());
  for (size_t n = 0; n < plain.events.size(); ++n) {
    ASSERT_EQ(closed.events[n], plain.events[n]) << "event " << n;
  }
  EXPECT_EQ(closed.last.p1, plain.last.p1);
  EXPECT_EQ(closed.last.p2, plain.last.p2);
  EXPECT_EQ(closed.last.dvchk, plain.last.dvchk);
  EXPECT_EQ(search::ClosedFormSearch(object).accepted(), plain.accepted);
  EXPECT_EQ(search::acceptedCount(object, Kernel::kClosedForm), plain.accepted);
}

TEST(ClosedFormSearchTest, GivesThePlainKernelsCallsOnHardObjects) {
  for (const ObjectValues& object : hardObjects()) expectSameAsThePlainKernel(object);
}

TEST(ClosedFormSearchTest, GivesThePlainKernelsCallsOnRandomObjects) {
  const std::vector<ObjectValues> objects = randomObjects(1000, 20270103);
  uint64_t accepting = 0;
  for (const ObjectValues& object : objects) {
    expectSameAsThePlainKernel(object);
    accepting += search::ClosedFormSearch(object).accepted() > 0;
  }
  // The random objects reach both sides of the windows.
  EXPECT_GT(accepting, objects.size() / 10);
  EXPECT_LT(accepting, objects.size() * 9 / 10);
}

// The outputs built on the calls, each made both ways: the text with its
// progress, the CSV, a family's prefixed rows, the rows as numbers, a
// report's counts and summary, the funnel.
TEST(ClosedFormSearchTest, OutputsEqualThePlainKernels) {
  testing::ScratchDirectory dir;
  std::vector<ObjectValues> objects = hardObjects();
  const std::vector<ObjectValues> random = randomObjects(24, 7);
  objects.insert(objects.end(), random.begin(), random.end());
  for (const ObjectValues& object : objects) {
    SCOPED_TRACE(object.name);
    std::string text[2], csv[2], prefixed[2], progress[2];
    std::vector<search::AcceptedRow> rows[2];
    search::SearchSummary summary[2];
    search::SearchCounts counts[2];
    for (int e = 0; e < 2; ++e) {
      const Kernel kernel = e == 0 ? Kernel::kPlain : Kernel::kClosedForm;
      std::ostringstream shown;
      ASSERT_TRUE(search::runBudgetSearch(object, "out.txt", shown, kernel).ok());
      text[e] = testing::readFile("out.txt");
      progress[e] = shown.str();
      for (const bool withPrefix : {false, true}) {
        OutputFile file;
        ASSERT_TRUE(file.open("out.csv").ok());
        const search::SearchOutcome outcome =
            withPrefix
                ? search::searchRowsInto(file, object, kernel, "\"a, b\",")
                : search::searchInto(file, object, "", shown, kernel, search::LineForm::kCsv);
        EXPECT_TRUE(outcome.ok());
        ASSERT_TRUE(file.close().ok());
        (withPrefix ? prefixed : csv)[e] = testing::readFile("out.csv");
      }
      rows[e].resize(search::acceptedCount(object, kernel).value());
      EXPECT_EQ(search::searchRows(object, kernel, rows[e]), rows[e].size());
      ASSERT_TRUE(search::countSearch(object, kernel, &summary[e], &counts[e]));
    }
    EXPECT_EQ(text[1], text[0]);
    EXPECT_EQ(progress[1], progress[0]);
    EXPECT_EQ(csv[1], csv[0]);
    EXPECT_EQ(prefixed[1], prefixed[0]);
    EXPECT_EQ(rows[1], rows[0]);
    EXPECT_EQ(counts[1].bySlot, counts[0].bySlot);
    EXPECT_EQ(counts[1].byPair, counts[0].byPair);
    EXPECT_EQ(counts[1].dvchkBins, counts[0].dvchkBins);
    EXPECT_EQ(summary[1].accepted, summary[0].accepted);
    EXPECT_EQ(summary[1].distinct, summary[0].distinct);
    for (auto span :
         {&search::SearchSummary::r1, &search::SearchSummary::r2, &search::SearchSummary::l1,
          &search::SearchSummary::l2, &search::SearchSummary::dvchk, &search::SearchSummary::m1,
          &search::SearchSummary::m2}) {
      EXPECT_EQ((summary[1].*span).lowest, (summary[0].*span).lowest);
      EXPECT_EQ((summary[1].*span).highest, (summary[0].*span).highest);
    }
    const search::SearchFunnel funnel = search::countFunnel(object);
    const search::SearchFunnel expected = testing::funnelStepByStep(object);
    EXPECT_EQ(funnel.p2Passed, expected.p2Passed);
    EXPECT_EQ(funnel.p1Passed, expected.p1Passed);
    EXPECT_EQ(funnel.dvchkPassed, expected.dvchkPassed);
  }
}

TEST(ClosedFormSearchTest, AZeroDivisorIsNotSearched) {
  ObjectValues object = hardObjects().front();
  for (const RangeId range : {RangeId::kR1, RangeId::kL2}) {
    ObjectValues zero = object;
    zero.range(range)[7] = 0;
    search::AcceptedRow row{};
    EXPECT_EQ(search::acceptedCount(zero, Kernel::kClosedForm), std::nullopt);
    EXPECT_EQ(search::searchRows(zero, Kernel::kClosedForm, std::span(&row, 1)), std::nullopt);
  }
}

}  // namespace
}  // namespace brevane
