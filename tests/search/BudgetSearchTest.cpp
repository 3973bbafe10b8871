/*
 * Checks the budget search from the outside: through AppData::calculate, through the registry's
 * calculateData, and through the search functions that take a kernel. The first tests compare
 * written files, progress text and the stored p1, p2 and dvchk with literal expectations.
 * KernelTest instead evaluates the formula naively in plainSearch for each object of
 * comparisonObjects and holds each output form of both kernels to that result. Tests that write
 * files declare a ScratchDirectory first, because the file names they use are mostly relative.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <random>
#include <set>
#include <sstream>
#include <streambuf>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "registry/AppData.h"
#include "registry/Controler.h"
#include "search/BudgetSearch.h"
#include "search/CsvConversion.h"
#include "search/PlainCsv.h"

namespace brevane {
namespace {

using testing::demoObject;
using testing::everythingAccepted;
using testing::exists;
using testing::fullProgress;
using testing::kDemoLines;
using testing::nothingAccepted;
using testing::readFile;
using testing::ScratchDirectory;

// The demo object's R1 and L2, and nothing else.
AppData demoRanges(const char* name) {
  AppData object(name);
  // Counts 1 to 11 here and 1, 501, ... 5001 for L2, so all eleven slots of both divisors are
  // non-zero and the object can be searched.
  object.setData(kR1, 1, 11, 1);
  object.setData(kL2, 1, 5001, 500);
  return object;
}

// Every value of a range in slot order, the rest 0.
void setSlots(AppData& object, int indicator, std::initializer_list<int32_t> values) {
  int32_t* range = object.getData(indicator);
  // The range is cleared first so that a short list leaves zeros behind it. A list may hold at
  // most 11 values, since the copy below has no bound of its own, and for R1 or L2 it must hold
  // all 11, because a zero there makes the object unsearchable.
  std::fill(range, range + 11, 0);
  std::copy(values.begin(), values.end(), range);
}

std::string heading(const std::string& fileName, const std::string& name) {
  return testing::searchHeading(fileName, name);
}

// Runs a search into `fileName`; answers the progress text.
std::string search(AppData& object, const std::string& fileName, int expectedResult = 1) {
  std::ostringstream progress;
  // EXPECT rather than ASSERT, because gtest's ASSERT macros return without a value and this
  // function has to return the progress text.
  EXPECT_EQ(object.calculate(fileName, progress), expectedResult);
  return progress.str();
}

TEST(BudgetSearchTest, DemoObjectGivesItsFourLines) {
  ScratchDirectory dir;
  AppData object = demoObject();
  EXPECT_EQ(search(object, "out.txt"), fullProgress());
  EXPECT_EQ(readFile("out.txt"), heading("out.txt", "demo") + kDemoLines);
  // The object keeps the values of the last combination evaluated, accepted or not. Here that is
  // r1 11, L2 5001, m1 8984, m2 35 with r2 and L1 both 0: p2 is 0, p1 is 8985 - 36 * 454 - 25281 =
  // -32640, and dvchk is 175035 - 359040 = -184005.
  EXPECT_EQ(object.getP1(), -32640);
  EXPECT_EQ(object.getP2(), 0);
  EXPECT_EQ(object.getDvchk(), -184005);
}

// Puts values on both ends of a window and one past each end, and expects lines for the inner two
// alone. With r1 11, L2 4501, m1 49412 and m2 59, dvchk is 265559 + 11 - r2, so r2 244837 gives
// the upper limit 20733 and 244836 is refused. p2 is (L1 - 444708) / 4501 truncated: L1 449208
// gives 0, 449209 and 453709 give 1, and 453710 gives 2.
TEST(BudgetSearchTest, AcceptanceWindows) {
  struct Case {
    const char* what;
    // An initializer_list doesn't own its numbers. They live as long as the cases array because
    // that array is brace-initialized in place; a Case built elsewhere and copied in could be left
    // pointing at dead storage.
    std::initializer_list<int32_t> r2;
    std::initializer_list<int32_t> l1;
    std::string lines;
  };
  const Case cases[] = {
      {"dvchk window",
       {244836, 244837, 644835, 644836},
       {450000},
       "r1 11, r2 244837, L1 450000, L2 4501, p1 1, p1 1, dvchk 20733, m1 49412, m2 59\n"
       "r1 11, r2 644835, L1 450000, L2 4501, p1 1, p1 1, dvchk -379265, m1 49412, m2 59\n"},
      {"p2 bounds",
       {300000},
       {449208, 449209, 453709, 453710},
       "r1 11, r2 300000, L1 449209, L2 4501, p1 1, p1 1, dvchk -34430, m1 49412, m2 59\n"
       "r1 11, r2 300000, L1 453709, L2 4501, p1 1, p1 1, dvchk -34430, m1 49412, m2 59\n"},
  };
  for (const Case& c : cases) {
    ScratchDirectory dir;
    AppData object = demoRanges("w");
    setSlots(object, kR2, c.r2);
    // The zeros that setSlots leaves in the other slots add no lines: in this combination r2 0
    // gives dvchk 265570, above the window, and L1 0 gives a negative p2.
    setSlots(object, kL1, c.l1);
    search(object, "w.csv");
    EXPECT_EQ(readFile("w.csv"), heading("w.csv", "w") + c.lines) << c.what;
  }
}

// Records the text written to it and where it stood at every flush.
class FlushRecorder : public std::streambuf {
 public:
  std::string text;
  std::vector<size_t> flushedAt;

 protected:
  // The stream hands over text either one character at a time here or in runs through xsputn. Both
  // append to the same string, so its size is the exact position when a flush arrives.
  int overflow(int c) override {
    if (c != traits_type::eof()) text += static_cast<char>(c);
    return c;
  }
  std::streamsize xsputn(const char* s, std::streamsize n) override {
    text.append(s, static_cast<size_t>(n));
    return n;
  }
  // Reached when the ostream is flushed. Returning 0 reports success; -1 would set the stream's
  // badbit and stop later output.
  int sync() override {
    flushedAt.push_back(text.size());
    return 0;
  }
};

TEST(BudgetSearchTest, ProgressPiecesAreFlushedAtOnce) {
  ScratchDirectory dir;
  FlushRecorder recorder;
  std::ostream progress(&recorder);
  AppData object = nothingAccepted();
  ASSERT_EQ(object.calculate("p.csv", progress), 1);
  // A flush after every "N % complete" and after each of its eleven dots.
  std::vector<size_t> expected;
  const std::string full = fullProgress();
  const std::string word = "complete";
  // Each "complete" contributes twelve flush positions: the end of the word itself, then one more
  // byte for each of the eleven dots. Comparing the whole vector also catches surplus flushes and
  // flushes that come late.
  for (size_t at = full.find(word); at != std::string::npos; at = full.find(word, at + 1)) {
    for (size_t dots = 0; dots <= 11; ++dots) expected.push_back(at + word.size() + dots);
  }
  EXPECT_EQ(recorder.text, full);
  EXPECT_EQ(recorder.flushedAt, expected);
}

TEST(BudgetSearchTest, NothingAcceptedLeavesTheHeadingAlone) {
  ScratchDirectory dir;
  AppData object = nothingAccepted();
  // Guards against a hollow pass: the object must be searchable, so that the bare heading comes
  // from refused combinations and not from a search that never ran.
  ASSERT_TRUE(object.canCalculate());
  EXPECT_EQ(search(object, "e.csv"), fullProgress());
  EXPECT_EQ(readFile("e.csv"), heading("e.csv", "empty"));
}

// Counts the lines after the heading and checks that each is `line`.
void expectRepeatedLine(const std::string& path, const std::string& line, size_t times) {
  std::string contents = readFile(path);
  std::string head = heading(path, "big");
  ASSERT_EQ(contents.substr(0, head.size()), head);
  // With the total size fixed first, the loop below steps in whole lines and can't stop short of a
  // damaged tail. A failed ASSERT leaves only this helper; the calling test goes on.
  ASSERT_EQ(contents.size(), head.size() + line.size() * times);
  for (size_t at = head.size(); at < contents.size(); at += line.size()) {
    ASSERT_EQ(contents.compare(at, line.size(), line), 0) << "at byte " << at;
  }
}

// Only slot 0 of R2 and of L1 holds a value that can pass, while r1, L2, m1 and m2 each still have
// eleven choices, giving 11^4 = 14641 equal lines.
TEST(BudgetSearchTest, OnePairAcceptedForEveryOtherSlot) {
  ScratchDirectory dir;
  AppData object = everythingAccepted();
  setSlots(object, kR2, {400000});
  setSlots(object, kL1, {50000});
  search(object, "big.csv");
  expectRepeatedLine("big.csv", testing::kEverythingAcceptedLine, 14641);
}

TEST(BudgetSearchTest, EverythingAccepted) {
  ScratchDirectory dir;
  AppData object = everythingAccepted();
  search(object, "big.csv");
  // Eleven choices in each of six loops: 11^6 = 1771561 lines, the largest result a search can
  // have.
  expectRepeatedLine("big.csv", testing::kEverythingAcceptedLine, 1771561);
}

TEST(BudgetSearchTest, DirectionDoesNotMatter) {
  ScratchDirectory dir;
  AppData right = demoObject();
  right.setDirection("r");
  AppData left = demoObject();
  std::string rightProgress = search(right, "same.csv");
  std::string rightFile = readFile("same.csv");
  EXPECT_EQ(search(left, "same.csv"), rightProgress);
  EXPECT_EQ(readFile("same.csv"), rightFile);
  EXPECT_EQ(right.getDvchk(), left.getDvchk());
  EXPECT_EQ(right.getP1(), left.getP1());
  EXPECT_EQ(right.getP2(), left.getP2());
}

TEST(BudgetSearchTest, EmptyFileNameWritesAppCsv) {
  ScratchDirectory dir;
  AppData object = demoObject();
  search(object, "");
  // The default name applies only to the file that is opened; the heading still shows the empty
  // name as it was given.
  EXPECT_EQ(readFile("app.csv"), heading("", "demo") + kDemoLines);
}

TEST(BudgetSearchTest, SecondSearchReplacesTheFile) {
  ScratchDirectory dir;
  AppData first = demoObject();
  search(first, "out.txt");
  // The second object accepts nothing, so its output is the heading alone and lines left over from
  // the first search would show up in the comparison.
  AppData second = nothingAccepted();
  search(second, "out.txt");
  EXPECT_EQ(readFile("out.txt"), heading("out.txt", "empty"));
}

TEST(BudgetSearchTest, UnopenableFileRunsNoSearch) {
  ScratchDirectory dir;
  std::filesystem::create_directory("taken");
  // Two ways for opening to fail: a parent directory that doesn't exist, and a path that is itself
  // a directory. The empty progress and the untouched dvchk show that the file is opened before
  // any evaluation starts.
  for (const char* path : {"missing/out.csv", "taken"}) {
    AppData object = demoObject();
    EXPECT_EQ(search(object, path, kOutputFileFailed), "") << path;
    EXPECT_EQ(object.getDvchk(), 0) << path;
  }
  EXPECT_FALSE(exists("missing"));
}

// /dev/full opens normally but fails writes with "no space left". The search therefore runs to its
// end, prints full progress and stores its last values, and the failure appears only in the result
// code.
TEST(BudgetSearchTest, WriteErrorIsReportedAfterTheSearch) {
  BREVANE_SKIP_WITHOUT_POSIX("/dev/full");
  BREVANE_NEEDS(exists("/dev/full"), "no /dev/full here");
  AppData object = demoObject();
  EXPECT_EQ(search(object, "/dev/full", kOutputFileFailed), fullProgress());
  EXPECT_EQ(object.getDvchk(), -184005);
}

// R1 and L2 are the divisors of the formula, so a single zero in any of their slots rules the
// object out. The first, middle and last slots are tried, while zeros in R2 and L1 are allowed.
TEST(BudgetSearchTest, PreconditionNeedsNoZeroInR1OrL2) {
  AppData never;
  EXPECT_FALSE(never.canCalculate());
  AppData good = demoObject();
  EXPECT_TRUE(good.canCalculate());
  for (int indicator : {kR1, kL2}) {
    for (int slot : {0, 5, 10}) {
      AppData object = demoObject();
      object.getData(indicator)[slot] = 0;
      EXPECT_FALSE(object.canCalculate()) << indicator << " slot " << slot;
    }
  }
  AppData zerosElsewhere = demoRanges("z");
  EXPECT_TRUE(zerosElsewhere.canCalculate());
}

TEST(CalculateDataTest, ResultCodes) {
  ScratchDirectory dir;
  Controler registry;
  registry.newData("tenth", "r");
  // Counting 1 to 10 gives ten values for eleven slots, so one slot stays 0 and the object is not
  // searchable.
  registry.editData("tenth", kR1, 1, 10, 1);
  registry.editData("tenth", kL2, 1, 11, 1);
  registry.newData("no l2", "r");
  registry.editData("no l2", kR1, 1, 11, 1);
  registry.editData("no l2", kL2, 1, 11, 1);
  registry.editData("no l2", kL2, 0, 0, 1);
  std::ostringstream progress;
  // An unknown name gives 0 and an object with a zero divisor gives -1. Neither prints progress
  // nor creates a file.
  EXPECT_EQ(registry.calculateData("nobody", "a.csv", progress), 0);
  EXPECT_EQ(registry.calculateData("tenth", "b.csv", progress), -1);
  EXPECT_EQ(registry.calculateData("no l2", "c.csv", progress), -1);
  EXPECT_EQ(progress.str(), "");
  EXPECT_FALSE(exists("a.csv") || exists("b.csv") || exists("c.csv"));
}

TEST(CalculateDataTest, RunsOnTheFirstObjectOfTheName) {
  ScratchDirectory dir;
  Controler registry;
  for (int i = 0; i < 2; ++i) {
    registry.newData("twin", "r");
    registry.editData("twin", kR1, 1, 11, 1);
    registry.editData("twin", kL2, 1, 5001, 500);
  }
  std::ostringstream progress;
  EXPECT_EQ(registry.calculateData("twin", "t.csv", progress), 1);
  EXPECT_EQ(progress.str(), fullProgress());
  // Only the first twin has stored results. Its dvchk equals the demo's although R2 and L1 were
  // never set, since the last combination of the demo also has r2 and L1 at 0.
  EXPECT_EQ(registry.copyOf(0).getDvchk(), -184005);
  EXPECT_EQ(registry.copyOf(1).getDvchk(), 0);
}

// The search evaluated combination by combination, straight from the formula,
// printing through a stream: what the fast search must match byte for byte.
struct PlainResult {
  std::string lines;
  std::string csvRows;  // the same lines in CSV form, without the header
  int32_t p1 = 0, p2 = 0, dvchk = 0;
  // Counts are cumulative along the chain of tests: p1Passed counts evaluations that also passed
  // p2, and dvchkPassed those that passed all three.
  search::SearchFunnel funnel;  // counted evaluation by evaluation
  uint64_t distinct = 0;        // lines of distinct texts
};

// Converting an out-of-range double to int is undefined in C++, so the range is tested first.
// Values beyond either end, and NaN, for which both comparisons are false, become INT_MIN.
int32_t plainTrunc(double value) {
  double t = std::trunc(value);
  return (t >= INT_MIN && t <= INT_MAX) ? static_cast<int32_t>(t) : INT_MIN;
}

// Dividing in 64 bits keeps INT_MIN / -1 from overflowing: the quotient 2147483648 is narrowed and
// wraps back to INT_MIN. The divisor must not be zero.
int32_t plainDiv(int32_t a, int32_t b) {
  return static_cast<int32_t>(static_cast<int64_t>(a) / b);
}

// Walks all 11^6 combinations, so every slot of R1 and L2 must be non-zero. The loop order r1, r2,
// l1, l2, m1, m2 fixes the order of the lines, which the kernels have to reproduce.
PlainResult plainSearch(const AppData& object) {
  PlainResult result;
  std::ostringstream out, csv;
  double m1[11], m2[11];
  for (int s = 0; s < 11; ++s) {
    // The m1 values come from R1 and the m2 values from L2, but the loops below pair each of them
    // with every r1 and l2, not just the slot it was computed from. For r1 2 the value is 49412,
    // and for an L2 of 3001 it is 59.
    m1[s] = std::abs(plainDiv(-98824, object.getR1()[s]));
    m2[s] = std::abs(plainDiv(-179266, object.getL2()[s]));
  }
  for (int32_t r1 : object.getR1())
    for (int32_t r2 : object.getR2())
      for (int32_t l1 : object.getL1())
        for (int32_t l2 : object.getL2())
          for (double a : m1)
            for (double b : m2) {
              // The negated m1 is a double, so the product and sums are done in floating point and
              // can't overflow even with r1 and l1 at the 32-bit ends. p2 must come before p1,
              // which uses it, and p1 before dvchk.
              result.p2 = plainTrunc((r1 * (-a) + l1 + 98824) / l2);
              result.p1 = plainTrunc((1 + a) - ((1 + b) - result.p2) * plainDiv(l2, r1) -
                                     plainDiv(278091, r1));
              // Multiplied in 64 bits and then cut to 32, so a large product wraps in a defined
              // way instead of overflowing a signed int.
              int32_t product = static_cast<int32_t>(static_cast<int64_t>(r1) * result.p1);
              result.dvchk = plainTrunc(b * l2 + product - r2);
              // p2 is an integer, so the two bounds leave 1 as its only passing value; the same
              // holds for p1 below.
              const bool p2Passes = result.p2 < 1.05 && result.p2 > 0;
              const bool p1Passes = p2Passes && result.p1 < 1.05 && result.p1 > 0;
              result.funnel.p2Passed += p2Passes;
              result.funnel.p1Passed += p1Passes;
              if (p1Passes && result.dvchk >= -379265 && result.dvchk <= 20733) {
                ++result.funnel.dvchkPassed;
                // The text form carries the label p1 twice: the first holds p1 and the second p2.
                // m1 and m2 are doubles, but at most 98824 and 179266, so the stream's default six
                // digits print them in full.
                out << "r1 " << r1 << ", r2 " << r2 << ", L1 " << l1 << ", L2 " << l2 << ", p1 "
                    << result.p1 << ", p1 " << result.p2 << ", dvchk " << result.dvchk << ", m1 "
                    << a << ", m2 " << b << "\n";
                csv << r1 << ',' << r2 << ',' << l1 << ',' << l2 << ',' << result.p1 << ','
                    << result.p2 << ',' << result.dvchk << ',' << a << ',' << b << "\n";
              }
            }
  result.lines = out.str();
  result.csvRows = csv.str();
  std::istringstream lines(result.lines);
  std::set<std::string> texts;
  for (std::string line; std::getline(lines, line);) texts.insert(line);
  result.distinct = texts.size();
  return result;
}

// The objects every kernel must match the plain search on: the demo, values
// at the ends of the 32-bit range, and random objects of three kinds.
std::vector<AppData> comparisonObjects() {
  std::vector<AppData> objects = {demoObject()};
  AppData extremes("extremes");
  // R1 and L2 list all eleven values, because setSlots would otherwise leave zero divisors. 98824
  // and -98825 sit on either side of the point where m1 drops from 1 to 0, as -179266 and 179267
  // do for m2.
  setSlots(extremes, kR1, {INT_MIN, INT_MAX, -1, 1, -2, 2, 98824, -98825, 7, -7, 3});
  setSlots(extremes, kR2, {INT_MIN, INT_MAX, 0, -1, 300000});
  setSlots(extremes, kL1, {INT_MIN, INT_MAX, 0, 450000});
  setSlots(extremes, kL2, {INT_MIN, INT_MAX, -1, 1, -179266, 179267, 4501, 3, -3, 100000, 2});
  objects.push_back(extremes);
  // dvchk at and beyond both ends of its window, p2 at and beyond both ends
  // of its, and one accepted pair for every other slot.
  AppData window = demoRanges("dvchk window");
  setSlots(window, kR2, {244836, 244837, 644835, 644836});
  setSlots(window, kL1, {450000});
  AppData p2Bounds = demoRanges("p2 bounds");
  setSlots(p2Bounds, kR2, {300000});
  setSlots(p2Bounds, kL1, {449208, 449209, 453709, 453710});
  AppData pairs = everythingAccepted();
  setSlots(pairs, kR2, {400000});
  setSlots(pairs, kL1, {50000});
  // Lines whose tails (m1, m2) are short beside long range values.
  AppData shortTails("short tails");
  // Every line ends in m1 0 and m2 1, since 98824 / 3000000 truncates to 0 and 179266 / 100000 to
  // 1. p2 is 148824 / 100000 = 1, p1 is 1, and dvchk is 100000 + 3000000 - 3100000 = 0, so each
  // combination is accepted.
  shortTails.setData(kR1, 3000000, 3000000, 0);
  shortTails.setData(kR2, 3100000, 3100000, 0);
  shortTails.setData(kL1, 50000, 50000, 0);
  shortTails.setData(kL2, 100000, 100000, 0);
  objects.insert(objects.end(), {window, p2Bounds, pairs, shortTails});
  // INT32_MIN, INT32_MAX, -1, 0 and 1 in every range (no 0 in the divisors R1
  // and L2), each range starting at another of them.
  const int32_t ends[] = {INT_MIN, INT_MAX, -1, 0, 1};
  for (int shift = 0; shift < 5; ++shift) {
    AppData object("ends" + std::to_string(shift));
    for (int indicator : {kR1, kR2, kL1, kL2}) {
      for (int s = 0; s < 11; ++s) {
        int32_t value = ends[(s + shift + indicator) % 5];
        // A zero divisor is replaced by 1 in even slots and -1 in odd ones, which keeps the object
        // searchable and still at the extremes.
        if (value == 0 && (indicator == kR1 || indicator == kL2)) value = s % 2 == 0 ? 1 : -1;
        object.getData(indicator)[s] = value;
      }
    }
    objects.push_back(object);
  }
  // The fixed seed makes the same 200 objects on every run, so a failure can be repeated.
  const std::vector<AppData> random = testing::randomSearchableObjects(200, 20261220);
  objects.insert(objects.end(), random.begin(), random.end());
  return objects;
}

// The kernel and the closed form against the plain search, evaluation by
// evaluation.
class KernelTest : public ::testing::TestWithParam<search::Kernel> {};

TEST_P(KernelTest, MatchesThePlainSearch) {
  const search::Kernel kernel = GetParam();
  ScratchDirectory dir;
  const std::vector<AppData> objects = comparisonObjects();
  for (const AppData& object : objects) {
    const PlainResult expected = plainSearch(object);
    std::ostringstream progress;
    const search::SearchOutcome result =
        search::runBudgetSearch(object.values(), "fast.csv", progress, kernel);
    ASSERT_TRUE(result.ok());
    EXPECT_EQ(progress.str(), fullProgress());
    EXPECT_EQ(readFile("fast.csv"), heading("fast.csv", object.getName()) + expected.lines)
        << object.getName();
    EXPECT_EQ(result.last.p1, expected.p1) << object.getName();
    EXPECT_EQ(result.last.p2, expected.p2) << object.getName();
    EXPECT_EQ(result.last.dvchk, expected.dvchk) << object.getName();
    EXPECT_EQ(result.summary.distinct, expected.distinct) << object.getName();
    // The CSV form, written by the search and converted from the text form.
    OutputFile csv;
    ASSERT_TRUE(csv.open("fast-csv.csv").ok());
    // Writes into a file the caller has opened and will close, and puts the CSV header in itself.
    // The progress stream is reused here because its text was already compared above.
    search::searchInto(csv, object.values(), "", progress, kernel, search::LineForm::kCsv);
    const Status closed = csv.close();
    ASSERT_TRUE(closed.ok()) << closed.reason();
    const std::string expectedCsv = std::string(search::kCsvHeader) + expected.csvRows;
    EXPECT_EQ(readFile("fast-csv.csv"), expectedCsv) << object.getName();
    // The lines as numbers, written as CSV rows; with room for one line, the
    // first alone, the count whole.
    const uint64_t accepted = expected.funnel.dvchkPassed;
    // Sized from the plain search's count, so a kernel that accepts more or fewer shows up in the
    // returned number. An object with no accepted line passes an empty span.
    std::vector<search::AcceptedRow> rows(accepted);
    EXPECT_EQ(search::searchRows(object.values(), kernel, rows), accepted) << object.getName();
    std::string rowText;
    for (const search::AcceptedRow& row : rows) {
      for (const int32_t field :
           {row.r1, row.r2, row.l1, row.l2, row.p1, row.p2, row.dvchk, row.m1, row.m2}) {
        rowText += std::to_string(field);
        rowText += ',';
      }
      // Each field was followed by a comma, and the last comma of the row becomes the line end.
      rowText.back() = '\n';
    }
    EXPECT_EQ(rowText, expected.csvRows) << object.getName();
    if (accepted > 1) {
      search::AcceptedRow first{};
      // The return value counts all accepted rows even when the span holds only one, so a caller
      // can tell that its buffer was too small.
      EXPECT_EQ(search::searchRows(object.values(), kernel, std::span(&first, 1)), accepted);
      EXPECT_EQ(first, rows.front()) << object.getName();
    }
    // The converter and countFunnel take no kernel, so checking them once per object, in the
    // kPlain run, is enough.
    if (kernel == search::Kernel::kPlain) {
      OutputFile converted;
      ASSERT_TRUE(converted.open("converted.csv").ok());
      search::CsvConverter converter(converted);
      const std::string text = readFile("fast.csv");
      // In blocks of a few lines, so that rows are copied within and across blocks.
      for (size_t at = 0; at < text.size(); at += 1000) {
        // Blocks of 1000 bytes end in the middle of lines, so the converter has to carry a partial
        // line over to the next feed; substr shortens the final block.
        ASSERT_TRUE(converter.feed(std::string_view(text).substr(at, 1000))) << object.getName();
      }
      ASSERT_TRUE(converter.finish());
      ASSERT_TRUE(converted.close().ok());
      EXPECT_EQ(readFile("converted.csv"), expectedCsv) << object.getName();
      EXPECT_EQ(testing::plainCsvOf(text), expectedCsv) << object.getName();
      const search::SearchFunnel funnel = search::countFunnel(object.values());
      EXPECT_EQ(funnel.p2Passed, expected.funnel.p2Passed) << object.getName();
      EXPECT_EQ(funnel.p1Passed, expected.funnel.p1Passed) << object.getName();
      EXPECT_EQ(funnel.dvchkPassed, expected.funnel.dvchkPassed) << object.getName();
      EXPECT_EQ(funnel.dvchkPassed, result.summary.accepted) << object.getName();
    }
  }
}

// The kernels are listed by hand, so a new enumerator is tested only once it is added here. Each
// name becomes a test name suffix, for which gtest accepts only letters, digits and underscores,
// without repeats.
INSTANTIATE_TEST_SUITE_P(EveryKernel, KernelTest,
                         ::testing::Values(search::Kernel::kPlain, search::Kernel::kClosedForm),
                         [](const ::testing::TestParamInfo<search::Kernel>& info) {
                           return std::string(search::kernelName(info.param));
                         });

TEST(KernelTest, AValueThatNamesNoKernelIsRefused) {
  ScratchDirectory dir;
  // An enumerator that names no kernel.
  for (search::Kernel kernel : {static_cast<search::Kernel>(99)}) {
    std::ostringstream progress;
    const search::SearchOutcome result =
        search::runBudgetSearch(testing::demoObject().values(), "refused.csv", progress, kernel);
    EXPECT_FALSE(result.ok());
    // The refusal comes before any side effect: no search, no progress and no file.
    EXPECT_FALSE(result.searched);
    EXPECT_EQ(progress.str(), "");
    EXPECT_FALSE(exists("refused.csv"));
    search::LastEvaluation last;
    const search::KernelTables tables(testing::demoObject().values());
    // The callbacks are null on purpose: runKernel has to turn the value down before it calls any
    // of them.
    const search::KernelCallbacks callbacks{nullptr, nullptr, nullptr, nullptr};
    EXPECT_FALSE(search::runKernel(kernel, tables, callbacks, &last));
  }
}

}  // namespace
}  // namespace brevane
