#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "TestData.h"
#include "data/NumberText.h"
#include "data/ValueWords.h"
#include "registry/FamilyComparison.h"
#include "report/FamilyPage.h"

namespace brevane::report {
namespace {

// A member of a family whose search the test states: accepted lines and
// how far the funnel went.
struct Member {
  AppData object;
  search::SearchSummary summary;
  search::SearchCounts counts;
  search::SearchFunnel funnel;
};

Member memberOf(AppData object, uint64_t p2, uint64_t p1, uint64_t accepted) {
  Member member{std::move(object), {}, {}, {p2, p1, accepted}};
  member.summary.accepted = accepted;
  member.summary.distinct = accepted;
  // Its bars: every accepted line in slot 0 of each value.
  for (auto& slots : member.counts.bySlot) slots[0] = accepted;
  return member;
}

// The rows' counts and stops as the members state them.
template <typename Members>
void stateCounts(const Members& members, std::vector<ComparisonRow>& rows) {
  for (size_t n = 0; n < rows.size(); ++n) {
    if (!rows[n].searched()) continue;
    rows[n].summary = members[n].summary;
    rows[n].funnel = members[n].funnel;
    rows[n].stop = stopOf(members[n].funnel, members[n].summary.accepted);
  }
}

std::string pageOf(const std::vector<Member>& members, size_t details = kDefaultDetails) {
  std::vector<ReportInput> inputs;
  std::vector<AppData> objects;
  for (const Member& m : members) {
    inputs.push_back({m.object, "state.csv", "2027-01-01 10:00", m.summary, m.counts, m.funnel});
    objects.push_back(m.object);
  }
  // The windows and shifts from the members' values, the counts as stated.
  std::vector<ComparisonRow> rows =
      comparisonRows(objects, std::vector<std::string>(objects.size()), {.shifts = true});
  stateCounts(members, rows);
  return familyPage(inputs, rows, details);
}

AppData renamed(AppData object, const std::string& name) {
  object.setName(name);
  return object;
}

// The comparison table, row by row: what differs from the first, the
// counts, where the test stops, the balance windows, how far L1 and R2 may
// move (the big one's windows as wide as its L2 and dvchk's window); every
// name escaped.
TEST(FamilyPageTest, TheComparisonTableStatesEachMembersOwnFigures) {
  AppData otherSide = renamed(testing::demoObject(), "other side");
  otherSide.setDirection("r");
  AppData otherVolumes = renamed(testing::demoObject(), "volumes");
  otherVolumes.setData(kVolumes, 7, 8, 9);
  // Its one choice satisfies the first condition, but its L1 window lies
  // wholly below the 32-bit range: no window.
  ObjectValues clippedValues = testing::demoObject().values();
  clippedValues.name = "clipped";
  clippedValues.range(RangeId::kR1).fill(300000);
  clippedValues.range(RangeId::kL2).fill(std::numeric_limits<int32_t>::min());
  const std::vector<Member> members = {
      memberOf(testing::demoObject(), 22, 6, 4),
      memberOf(renamed(testing::demoObject(), "<i>same</i>"), 0, 0, 0),
      memberOf(otherSide, 5445, 0, 0),
      memberOf(otherVolumes, 5445, 22, 0),
      memberOf(testing::everythingAccepted(), 1771561, 1771561, 1771561),
      memberOf(AppData(clippedValues), 0, 0, 0),
  };
  const std::string page = pageOf(members);
  const std::string rows[] = {
      "<tr><td>demo</td><td class=\"words\">(the first)</td><td>4</td><td>4</td><td>accepts</td>"
      "<td>1</td><td>-1,791..+3,709</td><td>-155,163..+644,835</td></tr>",
      "<tr><td>&lt;i&gt;same&lt;/i&gt;</td><td class=\"words\">the same values</td><td>0</td>"
      "<td>0</td><td>p2</td><td>1</td><td>-1,791..+3,709</td><td>-155,163..+644,835</td></tr>",
      "<tr><td>other side</td><td class=\"words\">downdrift r</td><td>0</td><td>0</td>"
      "<td>p1</td><td>1</td><td>-1,791..+3,709</td><td>-155,163..+644,835</td></tr>",
      "<tr><td>volumes</td><td class=\"words\">left 7, right 8, gross 9</td><td>0</td>"
      "<td>0</td><td>dvchk</td><td>1</td><td>-1,791..+3,709</td><td>-155,163..+644,835</td></tr>",
      "<tr><td>big</td><td class=\"words\">R1 all 300000; R2 all 400000; L1 all 50000; L2 all "
      "100000; left 0, right 0, gross 0; downdrift r</td><td>1,771,561</td>"
      "<td>1,771,561</td><td>accepts</td><td>1</td><td>-48,824..+51,175</td>"
      "<td>-20,733..+379,265</td></tr>",
      "<tr><td>clipped</td><td class=\"words\">R1 all 300000; L2 all -2147483648</td><td>0</td>"
      "<td>0</td><td>p2</td><td>0</td><td>none</td><td>none</td></tr>",
  };
  const std::string table = page.substr(0, page.find("</table>"));
  for (const std::string& row : rows) EXPECT_NE(table.find(row), std::string::npos) << table;
  EXPECT_EQ(page.find("<i>"), std::string::npos);
  EXPECT_NE(page.find("<h1>6 alternatives</h1>"), std::string::npos);
}

// Each member's part is drawn from its own search: its own count, its own
// bars, and where its own test stopped.
TEST(FamilyPageTest, EachMembersPartIsDrawnFromItsOwnSearch) {
  const std::vector<Member> members = {memberOf(testing::demoObject(), 22, 6, 4),
                                       memberOf(testing::nothingAccepted(), 0, 0, 0),
                                       memberOf(testing::everythingAccepted(), 9, 9, 1771561)};
  const std::string page = pageOf(members);
  const size_t demo = page.find("<summary>demo</summary>");
  const size_t empty = page.find("<summary>empty</summary>");
  const size_t big = page.find("<summary>big</summary>");
  ASSERT_TRUE(demo < empty && empty < big && big != std::string::npos);
  const std::string demoPart = page.substr(demo, empty - demo);
  const std::string emptyPart = page.substr(empty, big - empty);
  const std::string bigPart = page.substr(big);
  EXPECT_NE(demoPart.find("4 of 1,771,561 combinations accepted"), std::string::npos);
  EXPECT_NE(demoPart.find("<title>r1 = 1: 4 lines</title>"), std::string::npos);
  EXPECT_NE(emptyPart.find("0 of 1,771,561 combinations accepted"), std::string::npos);
  EXPECT_NE(emptyPart.find("No combination gives p2 = 1."), std::string::npos);
  EXPECT_EQ(emptyPart.find("<h2>Values in accepted lines</h2>"), std::string::npos);
  EXPECT_NE(bigPart.find("<title>r1 = 300000: 1,771,561 lines</title>"), std::string::npos);
  // The chart of accepted lines names each member's own count.
  for (const char* bar : {"<title>demo: 4 lines</title>", "<title>empty: 0 lines</title>",
                          "<title>big: 1,771,561 lines</title>"}) {
    EXPECT_NE(page.find(bar), std::string::npos) << bar;
  }
}

// The family's page as a reader takes it in: the table's rows in order,
// each as its cells; the chart's rows (name, bar width, bar title, count);
// and the members whose parts are drawn, in order.
struct FamilyPageRead {
  std::vector<std::vector<std::string>> tableRows;
  struct ChartRow {
    std::string name;
    double width;
    std::string title, count;
    double countX;
  };
  std::vector<ChartRow> chartRows;
  std::vector<std::string> parts;
};

FamilyPageRead readFamilyPage(const std::string& page) {
  FamilyPageRead read;
  const size_t table = page.find("<table class=\"family\">");
  const std::string rows = page.substr(table, page.find("</table>", table) - table);
  const std::regex row("<tr><td>[^]*?</tr>"), cell("<td[^>]*>([^<]*)</td>");
  for (std::sregex_iterator r(rows.begin(), rows.end(), row), end; r != end; ++r) {
    const std::string text = r->str();
    std::vector<std::string> cells;
    for (std::sregex_iterator c(text.begin(), text.end(), cell); c != end; ++c) {
      cells.push_back((*c)[1]);
    }
    read.tableRows.push_back(cells);
  }
  const std::regex bar(
      "<text x=\"190\" y=\"[^\"]*\" text-anchor=\"end\">([^<]*)</text><rect class=\"bar\" "
      "x=\"200\" y=\"[^\"]*\" width=\"([^\"]*)\" height=\"18\"><title>([^<]*)</title></rect>"
      "<text x=\"([^\"]*)\" y=\"[^\"]*\">([^<]*)</text>");
  for (std::sregex_iterator b(page.begin(), page.end(), bar), end; b != end; ++b) {
    read.chartRows.push_back({(*b)[1], std::stod((*b)[2]), (*b)[3], (*b)[5], std::stod((*b)[4])});
  }
  const std::regex part("<details class=\"member\"><summary>([^<]*)</summary>");
  for (std::sregex_iterator d(page.begin(), page.end(), part), end; d != end; ++d) {
    read.parts.push_back((*d)[1]);
  }
  return read;
}

// A member not searched has a row that says why and no bar or part; one
// that accepts nothing a bar of no width; every member searched a bar on
// the log scale whose count is its own, in the members' order; the parts
// drawn are the first searched ones, as many as asked.
TEST(FamilyPageTest, ThePageReadsMemberByMemberInOrder) {
  AppData skipped = renamed(testing::demoObject(), "skipped");
  skipped.setData(kR1, 0, 10, 1);
  const Member members[] = {memberOf(testing::demoObject(), 22, 6, 4), memberOf(skipped, 0, 0, 0),
                            memberOf(testing::nothingAccepted(), 0, 0, 0),
                            memberOf(testing::everythingAccepted(), 1771561, 1771561, 1771561)};
  std::vector<ReportInput> inputs;
  std::vector<AppData> objects;
  for (const Member& m : members) {
    inputs.push_back({m.object, "state.csv", "2027-01-01 10:00", m.summary, m.counts, m.funnel});
    objects.push_back(m.object);
  }
  std::vector<ComparisonRow> comparison =
      comparisonRows(objects, {"", "R1 and L2 must hold no 0", "", ""}, {.shifts = true});
  stateCounts(members, comparison);
  const std::vector<std::vector<std::string>> rows = {
      {"demo", "(the first)", "4", "4", "accepts", "1", "-1,791..+3,709", "-155,163..+644,835"},
      {"skipped", "R1 0..10 by 1", "not searched: R1 and L2 must hold no 0"},
      {"empty", "R1 all 1; R2 all 0; L1 all 0; L2 all 1; left 0, right 0, gross 0; downdrift r",
       "0", "0", "p2", "0", "none", "none"},
      {"big",
       "R1 all 300000; R2 all 400000; L1 all 50000; L2 all 100000; left 0, right 0, gross 0; "
       "downdrift r",
       "1,771,561", "1,771,561", "accepts", "1", "-48,824..+51,175", "-20,733..+379,265"},
  };
  // 380 wide for all 1,771,561 combinations, log10(count + 1) of it.
  const auto width = [](double count) {
    return 380 * std::log10(count + 1) / std::log10(1771561.0 + 1);
  };
  const std::vector<FamilyPageRead::ChartRow> chart = {
      {"demo", width(4), "demo: 4 lines", "4", 206 + width(4)},
      {"empty", 0, "empty: 0 lines", "0", 206},
      {"big", 380, "big: 1,771,561 lines", "1,771,561", 586},
  };
  struct Case {
    size_t details;
    std::vector<std::string> parts;
    bool more;
  };
  const Case cases[] = {
      {2, {"demo", "empty"}, true},
      {3, {"demo", "empty", "big"}, false},
      {SIZE_MAX, {"demo", "empty", "big"}, false},
  };
  for (const Case& c : cases) {
    const std::string page = familyPage(inputs, comparison, c.details);
    const FamilyPageRead read = readFamilyPage(page);
    EXPECT_EQ(read.tableRows, rows) << c.details;
    ASSERT_EQ(read.chartRows.size(), chart.size()) << c.details;
    for (size_t n = 0; n < chart.size(); ++n) {
      EXPECT_EQ(read.chartRows[n].name, chart[n].name) << n;
      EXPECT_NEAR(read.chartRows[n].width, chart[n].width, 0.06) << n;
      EXPECT_EQ(read.chartRows[n].title, chart[n].title) << n;
      EXPECT_EQ(read.chartRows[n].count, chart[n].count) << n;
      EXPECT_NEAR(read.chartRows[n].countX, chart[n].countX, 0.06) << n;
    }
    EXPECT_EQ(read.parts, c.parts) << c.details;
    EXPECT_EQ(
        page.find("The parts of the first 2 of 3 members are drawn here") != std::string::npos,
        c.more)
        << c.details;
    EXPECT_NE(page.find("<h1>4 alternatives</h1>"), std::string::npos);
  }
}

// What differs from the first, in a few words per range.
TEST(FamilyPageTest, RangesInAFewWords) {
  // The same ranges as the fill that makes them, the numbers of the words.
  struct Case {
    std::vector<int32_t> values;
    const char* words;
    std::optional<RangeFill> fill;
  };
  constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
  constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
  const Case cases[] = {
      {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}, "1..11 by 1", RangeFill{1, 11, 1, 11}},
      {{600, 550, 500, 450, 400, 350, 300, 250, 200, 150, 100},
       "600..100 by -50",
       RangeFill{600, 100, -50, 11}},
      {{7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7}, "all 7", RangeFill{7, 7, 0, 11}},
      {{1, 3, 5, 5, 5, 5, 5, 5, 5, 5, 5}, "1..5 by 2, then 5", RangeFill{1, 5, 2, 3}},
      {{1, 3, 5, 0, 0, 0, 0, 0, 0, 0, 0}, "1..5 by 2, then 0", RangeFill{1, 5, 2, 3}},
      {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 12}, "1..10 by 1, then 12", RangeFill{1, 10, 1, 10}},
      {{kMin, kMax, 0, 0, 0, 0, 0, 0, 0, 0, 0},
       "-2147483648..2147483647 by 4294967295, then 0",
       RangeFill{kMin, kMax, 4294967295, 2}},
      {{7, 7, 3, 3, 3, 3, 3, 3, 3, 3, 3}, "7, 3", std::nullopt},
      {{4, 1, 4, 9, 2, 2, 2, 2, 2, 2, 2}, "4, 1, 9, 2", std::nullopt},
      {{4, 1, 4, 9, 2, 3, 2, 2, 2, 2, 2}, "4, 1, 9, 2, ...", std::nullopt},
      {{1, 2, 3, 0, 0, 0, 0, 0, 0, 0, 9}, "1, 2, 3, 0, ...", std::nullopt},
  };
  for (const Case& c : cases) {
    Range range{};
    for (size_t s = 0; s < kSlots; ++s) range[s] = c.values[s];
    EXPECT_EQ(rangeWords(range), c.words) << c.words;
    EXPECT_EQ(fillOf(range), c.fill) << c.words;
  }
}

}  // namespace
// A large family's page draws the parts of its first members only and says
// how to draw more; from 201 members on its table is sorted by accepted
// lines, the first member kept first, and says so before it.
TEST(FamilyPageTest, ALargeFamilysPageStaysReadable) {
  std::vector<Member> members;
  for (int n = 0; n < 1000; ++n) {
    std::string name = "m";
    name += std::to_string(n);
    members.push_back(
        memberOf(renamed(testing::demoObject(), name), 1, 1, static_cast<uint64_t>(n % 7)));
  }
  struct Case {
    size_t members, details;
    size_t parts;
    const char* more;  // the line after the parts, or nullptr
    size_t pictures;   // of the chart, forty members each
  };
  const Case cases[] = {
      {3, kDefaultDetails, 3, nullptr, 1},
      {3, 1, 1, "The parts of the first 1 of 3 members are drawn here", 1},
      {201, kDefaultDetails, 50, "The parts of the first 50 of 201 members are drawn here", 6},
      {201, SIZE_MAX, 201, nullptr, 6},
      {1000, kDefaultDetails, 50, "The parts of the first 50 of 1,000 members are drawn here", 25},
  };
  for (const Case& c : cases) {
    const std::vector<Member> family(members.begin(),
                                     members.begin() + static_cast<std::ptrdiff_t>(c.members));
    const std::string page = pageOf(family, c.details);
    size_t parts = 0;
    for (size_t at = page.find("<details"); at != std::string::npos;
         at = page.find("<details", at + 1)) {
      ++parts;
    }
    EXPECT_EQ(parts, c.parts) << c.members << " " << c.details;
    size_t pictures = 0;
    for (size_t at = page.find("<title>Accepted lines of each"); at != std::string::npos;
         at = page.find("<title>Accepted lines of each", at + 1)) {
      ++pictures;
    }
    EXPECT_EQ(pictures, c.pictures) << c.members;
    EXPECT_NE(page.find("<h1>" + withThousands(c.members) + " alternatives</h1>"),
              std::string::npos);
    EXPECT_EQ(page.find("--details all") != std::string::npos, c.more != nullptr);
    if (c.more != nullptr) {
      EXPECT_NE(page.find(c.more), std::string::npos) << c.more;
    }
    const size_t sorted = page.find("Sorted by accepted lines");
    EXPECT_EQ(sorted != std::string::npos, c.members >= kSortedFrom) << c.members;
    if (sorted != std::string::npos) {
      EXPECT_LT(sorted, page.find("<table class=\"family\">"));
    }
  }
  // Sorted: m0 first whatever it accepts, then the most (6: m6, m13, ...).
  const std::string page = pageOf(
      std::vector<Member>(members.begin(), members.begin() + static_cast<std::ptrdiff_t>(201)));
  const std::string table = page.substr(0, page.find("</table>"));
  const size_t first = table.find("<tr><td>m0</td>");
  const size_t most = table.find("<tr><td>m6</td>");
  const size_t next = table.find("<tr><td>m13</td>");
  const size_t least = table.find("<tr><td>m7</td>");
  EXPECT_TRUE(first < most && most < next && next < least) << first << " " << most << " " << least;
}

}  // namespace brevane::report
