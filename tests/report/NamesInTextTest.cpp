// A name can hold any byte but the line feed; the texts a person reads at a
// terminal must never pass on one that commands the terminal.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "TestData.h"
#include "registry/FamilyComparison.h"
#include "report/ChangeText.h"
#include "report/FamilyCompare.h"
#include "report/ShowTable.h"
#include "report/SolveText.h"
#include "search/BalanceWindows.h"

namespace brevane::report {
namespace {

// Retitles the terminal, then clears it; and a backslash, which the escaped
// form doubles so that it cannot pass for an escape.
const std::string kHostile = "pier\x1b]0;owned\x07\x1b[2J\\x";
const std::string kEscaped = "pier\\x1b]0;owned\\x07\\x1b[2J\\\\x";

bool holdsAControlCharacter(const std::string& text) {
  return std::any_of(text.begin(), text.end(), [](char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte != '\n' && (byte < 0x20 || byte == 0x7f);
  });
}

TEST(NamesInTextTest, ATerminalsTextEscapesTheNameAndTheCsvKeepsItsBytes) {
  AppData object = testing::demoObject();
  object.setName(kHostile);
  const std::vector<RangeSweep> sweeps = {{RangeId::kL1, 1000, {{0, 0, 4, 4, {}}}}};
  // compare's text and CSV of a family of that one object, searched or not.
  const std::vector<AppData> members = {object};
  const std::vector<std::string> searched = {""}, refused = {"R1 holds 0"};
  const auto compared = [&](const std::vector<std::string>& refusals, bool csv) {
    const std::vector<ComparisonRow> rows = comparisonRows(members, refusals, {});
    std::string text;
    const auto write = [&text](std::string_view piece) { text += piece; };
    if (csv) {
      writeCompareCsv({members, rows}, write);
    } else {
      writeCompareText({members, rows}, write);
    }
    return text;
  };
  struct Case {
    const char* writer;
    std::function<std::string()> text;
    std::string startsWith;
  };
  const Case cases[] = {
      {"show", [&] { return showTable(object); }, kEscaped + "\n"},
      {"solve", [&] { return solveText(object, search::solveBalance(object.values())); },
       kEscaped + ": "},
      {"sweep", [&] { return sweepText(object, sweeps); }, kEscaped + ": the lines"},
      {"nearest", [&] { return nearestText(object, 4, {}); }, kEscaped + ": 4 of"},
      {"compare", [&] { return compared(searched, false); }, "name"},
  };
  for (const Case& c : cases) {
    const std::string text = c.text();
    EXPECT_TRUE(text.starts_with(c.startsWith)) << c.writer << ": " << text;
    EXPECT_FALSE(holdsAControlCharacter(text)) << c.writer << ": " << text;
  }
  EXPECT_NE(compared(searched, false).find("\n" + kEscaped + "  (the first)"), std::string::npos);
  // A member that was not searched says why, its name escaped as well.
  const std::string withReason = compared(refused, false);
  EXPECT_FALSE(holdsAControlCharacter(withReason)) << withReason;
  EXPECT_NE(withReason.find("\n" + kEscaped + "  (the first)"), std::string::npos) << withReason;
  EXPECT_TRUE(withReason.ends_with("  not searched: R1 holds 0\n")) << withReason;
  EXPECT_TRUE(compared(searched, true)
                  .starts_with("name,differs,accepted,distinct,stops_at,windows,l1_to_balance_low,"
                               "l1_to_balance_high,r2_to_balance_low,r2_to_balance_high\n" +
                               kHostile + ",(the first),"));
}

}  // namespace
}  // namespace brevane::report
