#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "TestData.h"
#include "report/FamilyCompare.h"

namespace brevane::report {
namespace {

// A family whose rows the test states: each member's name, whether it was
// searched (else why not) and its counts.
struct Family {
  std::vector<AppData> members;
  std::vector<std::string> refusals;
  std::vector<ComparisonRow> rows;

  void add(const std::string& name, uint64_t accepted, uint64_t windows, TestStop stop,
           const std::string& refusal = "") {
    AppData member = testing::demoObject();
    member.setName(name);
    if (!members.empty()) {
      member.setData(kL1, 449000 + 100 * static_cast<int>(members.size()), 452000, 1000);
    }
    members.push_back(member);
    refusals.push_back(refusal);
    ComparisonRow row;
    row.searched = refusal.empty();
    row.summary.accepted = accepted;
    row.summary.distinct = accepted / 2;
    row.stop = stop;
    row.windows = windows;
    rows.push_back(std::move(row));
  }
};

std::string textOf(const Family& family, std::vector<size_t>* pieces = nullptr) {
  std::string text;
  writeCompareText({family.members, family.refusals, family.rows}, [&](std::string_view piece) {
    text += piece;
    if (pieces) pieces->push_back(piece.size());
  });
  return text;
}

std::string csvOf(const Family& family) {
  std::string csv;
  writeCompareCsv({family.members, family.refusals, family.rows},
                  [&](std::string_view piece) { csv += piece; });
  return csv;
}

// The columns take the widest cell's width: words to the left, numbers to
// the right with thousands marked; a member not searched says why where its
// test would stop, its counts empty.
TEST(FamilyCompareTest, TheTextAlignsEachColumnToItsWidestCell) {
  Family family;
  family.add("a", 1234567, 3, TestStop::kAccepts);
  family.add("longer one", 0, 12, TestStop::kDvchk);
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
  EXPECT_EQ(csvOf(family),
            "name,differs,accepted,distinct,stops_at,windows\n"
            "a,(the first),1234567,617283,accepts,3\n"
            "longer one,\"L1 449100..451100 by 1000, then 0\",0,0,dvchk,12\n"
            "z,\"L1 449200..451200 by 1000, then 0\",,,not searched: R1 and L2 must hold no 0,\n");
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
