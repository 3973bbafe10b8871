// The scanner reads a saved state in pieces as the whole text reads, and a
// record that repeats the last one's lines takes its own name and the right
// values whichever records its reader skipped.

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "TestData.h"
#include "state/SavedStateFormat.h"
#include "state/SavedStateScanner.h"

namespace brevane {
namespace {

// What a reading gave: every object, or why it refused the text.
struct Reading {
  bool whole = false;
  std::vector<AppData> objects;
  std::string reason;
  bool operator==(const Reading&) const = default;
};

Reading readInPieces(std::string_view text, size_t pieceSize) {
  Reading reading;
  KeepEveryRecord<AppData> keep(&reading.objects);
  SavedStateScanner scanner(keep, text.size());
  for (size_t at = 0; at < text.size(); at += pieceSize) scanner.feed(text.substr(at, pieceSize));
  const Status finished = scanner.finish();
  reading.whole = finished.ok();
  reading.reason = finished.reason();
  if (!reading.whole) reading.objects.clear();
  return reading;
}

AppData named(AppData object, const std::string& name) {
  object.setName(name);
  return object;
}

std::string withCrLf(std::string_view text) {
  std::string out;
  for (char c : text) out += c == '\n' ? std::string("\r\n") : std::string(1, c);
  return out;
}

TEST(SavedStateScannerTest, PiecesOfAnySizeReadAsTheWholeText) {
  std::mt19937 random(1729);
  const AppData demo = testing::demoObject();
  const std::vector<AppData> alternatives = {named(demo, "a"), named(demo, "b"),
                                             named(demo, std::string(10000, 'n')),
                                             named(demo, "c\r"), named(demo, "")};
  const std::string repeated = formatSavedState(alternatives);
  std::vector<AppData> randomObjects = testing::randomSearchableObjects(9, 31);
  for (AppData& object : randomObjects) object.setName(testing::randomName(random));
  const std::string varied = formatSavedState(randomObjects);
  std::vector<std::string> texts = {repeated, varied, withCrLf(repeated), withCrLf(varied)};
  // Cut anywhere: inside a name, a body, the closing lines or the trailer.
  for (const std::string& whole : {repeated, varied}) {
    for (int cut = 0; cut < 12; ++cut) {
      texts.push_back(
          whole.substr(0, std::uniform_int_distribution<size_t>(0, whole.size())(random)));
    }
  }
  // The last record without its closing lines, after a record with the same lines.
  texts.push_back(repeated.substr(0, repeated.rfind("\n11\n") + 1));
  // The last line without a line feed, ending in a carriage return.
  texts.push_back(repeated.substr(0, repeated.rfind("\n11\n")) + "\r");
  for (const std::string& text : texts) {
    Reading expected;
    const Status parsed = parseSavedState(text, &expected.objects);
    expected.whole = parsed.ok();
    expected.reason = parsed.reason();
    for (size_t pieceSize :
         {size_t{1}, size_t{2}, size_t{7}, size_t{64}, size_t{4095}, size_t{4097}, size_t{10001}}) {
      EXPECT_EQ(readInPieces(text, pieceSize), expected)
          << "pieces of " << pieceSize << " of a text of " << text.size() << " bytes";
    }
  }
}

// Takes the values of the records whose indices it is given, and every name.
class TakeSome : public SavedStateScanner::Visitor {
 public:
  explicit TakeSome(std::set<size_t> wanted) : wanted_(std::move(wanted)) {}
  void declared(size_t records) override { declared_ = records; }
  bool wants(size_t index, std::string_view name) override {
    names_.emplace_back(name);
    return wanted_.count(index) != 0;
  }
  void take(const ObjectValues& values) override { taken_.emplace_back(values); }
  std::set<size_t> wanted_;
  size_t declared_ = 0;
  std::vector<std::string> names_;
  std::vector<AppData> taken_;
};

TEST(SavedStateScannerTest, RepeatedRecordsTakeTheirOwnValuesWhateverWasSkipped) {
  AppData a = testing::demoObject();
  AppData b = a;
  b.setData(kL1, 5, 15, 1);
  b.setDirection("r");
  // a and b in runs, each run repeating its first record's lines.
  const std::vector<AppData> objects = {named(a, "a1"), named(a, "a2"), named(b, "b1"),
                                        named(b, "b2"), named(b, "b3"), named(a, "a3")};
  const std::string text = formatSavedState(objects);
  std::vector<std::string> names;
  for (const AppData& object : objects) names.push_back(object.getName());
  const std::set<size_t> patterns[] = {{0, 1, 2, 3, 4, 5}, {1}, {0, 3}, {2, 5}, {4}, {0, 4, 5}, {}};
  for (const std::set<size_t>& wanted : patterns) {
    for (size_t pieceSize : {size_t{13}, text.size()}) {
      TakeSome visitor(wanted);
      SavedStateScanner scanner(visitor, text.size());
      for (size_t at = 0; at < text.size(); at += pieceSize)
        scanner.feed(text.substr(at, pieceSize));
      const Status finished = scanner.finish();
      ASSERT_TRUE(finished.ok()) << finished.reason();
      std::vector<AppData> expected;
      for (size_t index : wanted) expected.push_back(objects[index]);
      EXPECT_EQ(visitor.taken_, expected) << "wanted " << wanted.size() << " records";
      EXPECT_EQ(visitor.names_, names);
      EXPECT_EQ(visitor.declared_, objects.size());
    }
  }
}

TEST(SavedStateScannerTest, ACountBeyondTheTextReservesOnlyWhatTheTextCanHold) {
  const std::string text = "x\ny\n1000000\n";
  TakeSome visitor({});
  SavedStateScanner scanner(visitor, text.size());
  scanner.feed(text);
  const Status finished = scanner.finish();
  EXPECT_FALSE(finished.ok());
  EXPECT_EQ(finished.reason(), "it ends inside record 1 of 1000000");
  // A record takes at least seventeen bytes.
  EXPECT_LE(visitor.declared_, text.size() / 17 + 1);
}

}  // namespace
}  // namespace brevane
