#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "TestData.h"
#include "report/FamilyCompare.h"

namespace brevane::report {
namespace {

using search::NearestShift;

NearestShift shift(NearestShift::Kind kind, int64_t low, int64_t high) {
  NearestShift made;
  made.kind = kind;
  made.low = low;
  made.high = high;
  return made;
}

// A family whose rows the test states: each member's name, whether it was
// searched (else why not), its counts and its shifts; its ranges are its
// own, each member after the first with its own L1.
struct Family {
  std::vector<AppData> members;
  std::vector<std::string> refusals;
  std::vector<ComparisonRow> stated;

  void add(const std::string& name, uint64_t accepted, uint64_t windows, TestStop stop,
           const std::string& refusal = "", NearestShift l1 = {}, NearestShift r2 = {}) {
    AppData member = testing::demoObject();
    member.setName(name);
    if (!members.empty()) {
      member.setData(kL1, 449000 + 100 * static_cast<int>(members.size()), 452000, 1000);
    }
    members.push_back(member);
    refusals.push_back(refusal);
    ComparisonRow row;
    row.summary.accepted = accepted;
    row.summary.distinct = accepted / 2;
    row.stop = stop;
    row.windows = windows;
    row.l1Shift = l1;
    row.r2Shift = r2;
    stated.push_back(std::move(row));
  }

  // The rows: who each member is and its ranges as comparisonRows makes
  // them, the rest as stated.
  std::vector<ComparisonRow> rows() const {
    std::vector<ComparisonRow> made = comparisonRows(members, refusals, {});
    for (size_t n = 0; n < made.size(); ++n) {
      if (!made[n].searched()) continue;
      made[n].summary = stated[n].summary;
      made[n].stop = stated[n].stop;
      made[n].windows = stated[n].windows;
      made[n].l1Shift = stated[n].l1Shift;
      made[n].r2Shift = stated[n].r2Shift;
    }
    return made;
  }
};

std::string textOf(const Family& family, std::vector<size_t>* pieces = nullptr) {
  std::string text;
  const std::vector<ComparisonRow> rows = family.rows();
  writeCompareText({family.members, rows}, [&](std::string_view piece) {
    text += piece;
    if (pieces) pieces->push_back(piece.size());
  });
  return text;
}

std::string csvOf(const Family& family) {
  std::string csv;
  const std::vector<ComparisonRow> rows = family.rows();
  writeCompareCsv({family.members, rows}, [&](std::string_view piece) { csv += piece; });
  return csv;
}

// The columns take the widest cell's width: words to the left, numbers to
// the right with thousands marked; a member not searched says why where its
// test would stop, its counts empty.
TEST(FamilyCompareTest, TheTextAlignsEachColumnToItsWidestCell) {
  Family family;
  family.add("a", 1234567, 3, TestStop::kAccepts, "", shift(NearestShift::kMargin, -1791, 3709),
             shift(NearestShift::kMargin, 0, 0));
  family.add("longer one", 0, 12, TestStop::kDvchk, "",
             shift(NearestShift::kNearest, -16291, -16291));
  family.add("z", 0, 0, TestStop::kP2, "R1 and L2 must hold no 0");
  EXPECT_EQ(textOf(family),
            "name        differs                             accepted  distinct  stops at"
            "                                windows\n"
            "a           (the first)                        1,234,567   617,283  accepts"
            "                                       3\n"
            "longer one  L1 449100..451100 by 1000, then 0          0         0  dvchk"
            "                                        12\n"
            "z           L1 449200..451200 by 1000, then 0                       not searched: "
            "R1 and L2 must hold no 0\n");
  // The CSV: the same cells, then each shift's ends (a nearest one twice, a
  // margin's ends, empty where none balances or the member was not
  // searched), then L1, the one range that varies, as the numbers of its
  // words, the slots after the fill left out as the words say them.
  EXPECT_EQ(csvOf(family),
            "name,differs,accepted,distinct,stops_at,windows,l1_to_balance_low,"
            "l1_to_balance_high,r2_to_balance_low,r2_to_balance_high,l1_low,l1_high,l1_step\n"
            "a,(the first),1234567,617283,accepts,3,-1791,3709,0,0,450000,451000,1000\n"
            "longer one,\"L1 449100..451100 by 1000, then 0\",0,0,dvchk,12,-16291,-16291,,,"
            "449100,451100,1000\n"
            "z,\"L1 449200..451200 by 1000, then 0\",,,not searched: R1 and L2 must hold no 0,,,,,,"
            "449200,451200,1000\n");
}

// Only the ranges that vary get columns, in the order R1, R2, L1, L2, each
// its low, high and step; a range no fill makes has them empty; a family of
// one has none.
TEST(FamilyCompareTest, TheCsvGivesTheRangesThatVaryAsNumbers) {
  const auto headerOf = [](const std::vector<AppData>& members) {
    const std::vector<ComparisonRow> rows =
        comparisonRows(members, std::vector<std::string>(members.size()), {.shifts = true});
    std::string csv;
    writeCompareCsv({members, rows}, [&](std::string_view piece) { csv += piece; });
    return csv;
  };
  const std::string today =
      "name,differs,accepted,distinct,stops_at,windows,l1_to_balance_low,"
      "l1_to_balance_high,r2_to_balance_low,r2_to_balance_high";
  AppData moved = testing::demoObject();
  moved.setData(kL2, 2, 5002, 500);
  moved.setData(kR1, 2, 12, 1);
  moved.setData(kVolumes, 7, 8, 9);
  ObjectValues uneven = testing::demoObject().values();
  uneven.name = "uneven";
  uneven.range(RangeId::kR1) = {4, 1, 4, 9, 2, 2, 2, 2, 2, 2, 2};
  const AppData demo = testing::demoObject();
  const std::string csv = headerOf({demo, moved, AppData(uneven)});
  EXPECT_EQ(csv.substr(0, csv.find('\n')),
            today + ",r1_low,r1_high,r1_step,l2_low,l2_high,l2_step");
  // Each row's last six fields: R1's and L2's.
  std::vector<std::string> ranges;
  for (size_t end = csv.find('\n'); end + 1 < csv.size();) {
    const size_t next = csv.find('\n', end + 1);
    size_t from = next;
    for (int comma = 0; comma < 6; ++comma) from = csv.rfind(',', from - 1);
    ranges.push_back(csv.substr(from + 1, next - from - 1));
    end = next;
  }
  EXPECT_EQ(ranges,
            (std::vector<std::string>{"1,11,1,1,5001,500", "2,12,1,2,5002,500", ",,,1,5001,500"}))
      << csv;
  EXPECT_EQ(headerOf({demo}),
            today + "\ndemo,(the first),4,4,accepts,1,-1791,3709,-155163,644835\n");
}

// A name up to the cap widens the name column; a longer one stands on a line
// of its own above its row and widens nothing, so one long name among many
// costs its own bytes and no more.
TEST(FamilyCompareTest, ALongNameStandsAboveItsRowAndWidensNothing) {
  // The cap the manual states: 40 bytes.
  const std::string atCap(40, 'c');
  const std::string pastCap(41, 'p');
  for (const std::string& name : {atCap, pastCap}) {
    Family family;
    family.add("a", 4, 1, TestStop::kAccepts);
    family.add(name, 4, 1, TestStop::kAccepts);
    const std::string text = textOf(family);
    const std::string firstRow =
        text.substr(text.find('\n') + 1, text.find("(the first)") - text.find('\n') - 1);
    if (name == atCap) {
      EXPECT_EQ(firstRow, "a" + std::string(41, ' ')) << text;
      EXPECT_NE(text.find("\n" + name + "  L1 449100"), std::string::npos) << text;
    } else {
      EXPECT_EQ(firstRow, "a     ") << text;
      EXPECT_NE(text.find("\n" + name + "\n      L1 449100"), std::string::npos) << text;
    }
  }
  // 5,000 members, one named with 100,000 characters: the text is its
  // rows' own size, handed on in pieces.
  Family many;
  for (int n = 0; n < 5000; ++n) {
    std::string name = "m";
    name += std::to_string(n);
    many.add(n == 2500 ? std::string(100000, 'x') : name, 4, 1, TestStop::kAccepts);
  }
  std::vector<size_t> pieces;
  const std::string text = textOf(many, &pieces);
  EXPECT_LT(text.size(), 100000 + 5000 * 100) << text.substr(0, 400);
  EXPECT_GT(pieces.size(), 2u);
  EXPECT_LT(*std::max_element(pieces.begin(), pieces.end()), (size_t{1} << 16) + 100000 + 200);
}

}  // namespace
}  // namespace brevane::report
