#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "TestData.h"
#include "data/NumberText.h"
#include "report/ChangeSection.h"
#include "report/Charts.h"
#include "report/ColourScale.h"
#include "report/ReportPage.h"
#include "search/BudgetSearch.h"

namespace brevane::report {
namespace {

// The demo with L1 far above its window: L1 alone balances it.
AppData away() {
  AppData object = testing::demoObject();
  object.setName("away");
  object.setData(kL1, 470000, 471000, 1000);
  return object;
}

// The search stops at p1: R1 and L2 alike, so no m1 meets the first condition.
AppData stopsAtP1() {
  AppData object = testing::demoObject();
  object.setName("p1");
  object.setData(kL2, 1, 11, 1);
  return object;
}

std::string pageOf(const AppData& object) {
  const DrawnSearch drawn = drawnSearch(object);
  return reportPage(
      {object, "state.csv", "2027-01-01 10:00", drawn.summary, drawn.counts, drawn.funnel});
}

std::string between(const std::string& text, const std::string& from, const std::string& to) {
  const size_t at = text.find(from);
  if (at == std::string::npos) return {};
  return text.substr(at, text.find(to, at) - at);
}

// The advice after the funnel and the table of "What to change" say one
// thing of each range: the ranges the advice says balance alone are those
// the table gives a shift, and where there are none the advice names the
// pair the map shows. No sentence tells a reader to change a range that the
// table says cannot balance.
TEST(ChangeSectionTest, TheAdviceAndTheTableSayOneThing) {
  const struct {
    AppData object;
    std::string advice;
  } cases[] = {
      {testing::siteObject(),
       "No range moved alone balances it; R1 by -3 with L1 by +40,000 (3 + 40 steps) balances: "
       "8 lines, 8 distinct (the map under What to change)."},
      {away(),
       "Moved alone, L1 or L2 would balance it: the table under What to change says how far."},
      {stopsAtP1(), ""},
      {testing::nothingAccepted(), ""},
  };
  const std::regex row("<tr><td>(R1|R2|L1|L2)</td><td>([^<]*)</td>");
  for (const auto& c : cases) {
    const std::string name = c.object.getName();
    const std::string page = pageOf(c.object);
    const std::string stop = between(page, "<p class=\"stop\">", "</p>");
    ASSERT_FALSE(stop.empty()) << name;
    if (!c.advice.empty()) {
      EXPECT_TRUE(stop.ends_with(" " + c.advice)) << name << ": " << stop;
    }
    for (const char* own : {"ranges to change", "range to change"}) {
      EXPECT_EQ(page.find(own), std::string::npos) << name << ": " << own;
    }
    const std::string table = between(page, "<th>to balance</th>", "</table>");
    std::vector<std::string> balancing;
    for (std::sregex_iterator r(table.begin(), table.end(), row), end; r != end; ++r) {
      if ((*r)[2] != "none") balancing.push_back((*r)[1]);
    }
    const std::string pairLine = between(page, "<p>Two ranges moved at once: ", "</p>");
    if (balancing.empty()) {
      EXPECT_NE(stop.find("No range moved alone balances it"), std::string::npos) << name;
      // The pair the advice names is the map's.
      const std::smatch pair = [&] {
        std::smatch found;
        std::regex_search(pairLine, found, std::regex("of all six pairs, ([^.]*)\\."));
        return found;
      }();
      if (!pair.empty()) {
        EXPECT_NE(stop.find("; " + pair[1].str() + " (the map"), std::string::npos) << name;
      } else {
        EXPECT_NE(stop.find("nor any pair of ranges within 100 steps each"), std::string::npos)
            << name;
      }
    } else {
      std::string named;
      for (size_t n = 0; n < balancing.size(); ++n) {
        named += (n == 0 ? "" : n + 1 == balancing.size() ? " or " : ", ") + balancing[n];
      }
      EXPECT_NE(stop.find("Moved alone, " + named + " would balance it"), std::string::npos)
          << name << ": " << stop;
    }
  }
}

// The counts of `object` with `a` moved by `shiftA` and `b` by `shiftB`, by
// hand and the plain kernel: nullopt where the shift is not possible.
std::optional<search::SearchSummary> countedByHand(const AppData& object, search::PairRange a,
                                                   int64_t shiftA, search::PairRange b,
                                                   int64_t shiftB) {
  std::optional<ObjectValues> moved = search::shiftedObject(object.values(), a.range, shiftA);
  if (moved) moved = search::shiftedObject(*moved, b.range, shiftB);
  if (!moved) return std::nullopt;
  for (const RangeId divisor : {RangeId::kR1, RangeId::kL2}) {
    for (const int32_t value : moved->range(divisor)) {
      if (value == 0) return std::nullopt;
    }
  }
  search::SearchSummary summary;
  search::SearchCounts counts;
  search::countSearch(*moved, search::Kernel::kPlain, &summary, &counts);
  return summary;
}

double numberIn(const std::string& text) {
  return std::stod(text);
}

// The map of the page: for an object that accepts nothing, the nearest pair
// of all six pairs, from the object to the pair and five steps beyond; for
// one that balances, L1 and R2 ten steps each way. Its cells hold the plain
// kernel's counts of the object moved by hand; the chart draws each cell
// that accepts at its row and column with its counts and colour, greys the
// cells that are not possible, outlines the object and the pair, and labels
// its axes in each range's units.
TEST(ChangeSectionTest, TheMapDrawsTheCountsOfEachPairOfShifts) {
  const struct {
    AppData object;
    RangeId a, b;
    int64_t stepA, stepB;
    int fromI, toI, fromJ, toJ;
    std::string heading;
  } cases[] = {
      {testing::siteObject(), RangeId::kR1, RangeId::kL1, 1, 1000, -10, 10, -10, 45,
       "R1 and L1 moved at once, by steps of 1 and 1,000"},
      {testing::demoObject(), RangeId::kL1, RangeId::kR2, 1000, 100000, -10, 10, -10, 10,
       "L1 and R2 moved at once, by steps of 1,000 and 100,000"},
  };
  for (const auto& c : cases) {
    const std::string name = c.object.getName();
    const uint64_t accepted =
        search::acceptedCount(c.object.values(), search::fastestKernel()).value_or(0);
    const ChangeAnswers answers = changeAnswers(c.object, accepted);
    const PairMap map = pageMap(c.object, answers.map);
    ASSERT_EQ(map.a.range, c.a) << name;
    ASSERT_EQ(map.b.range, c.b) << name;
    EXPECT_EQ(map.a.step, c.stepA) << name;
    EXPECT_EQ(map.b.step, c.stepB) << name;
    EXPECT_EQ((std::vector<int>{map.fromI, map.toI, map.fromJ, map.toJ}),
              (std::vector<int>{c.fromI, c.toI, c.fromJ, c.toJ}))
        << name;
    const size_t columns = static_cast<size_t>(c.toJ - c.fromJ + 1);
    ASSERT_EQ(map.cells.size(), static_cast<size_t>(c.toI - c.fromI + 1) * columns) << name;

    // Every seventh cell, the object's and the pair's, against the kernel.
    uint64_t most = 1;
    for (size_t n = 0; n < map.cells.size(); ++n) {
      const search::PairRow& cell = map.cells[n];
      most = std::max(most, cell.counts.distinct.value_or(0));
      EXPECT_EQ(cell.i, c.fromI + static_cast<int>(n / columns)) << name << " " << n;
      EXPECT_EQ(cell.j, c.fromJ + static_cast<int>(n % columns)) << name << " " << n;
      const bool marked = (cell.i == 0 && cell.j == 0) ||
                          (cell.i == answers.map.pair.i && cell.j == answers.map.pair.j);
      if (n % 7 != 0 && !marked) continue;
      const std::optional<search::SearchSummary> expected =
          countedByHand(c.object, map.a, cell.i * c.stepA, map.b, cell.j * c.stepB);
      const std::string at = name + " " + std::to_string(cell.i) + "," + std::to_string(cell.j);
      ASSERT_EQ(cell.counts.accepted.has_value(), expected.has_value()) << at;
      if (expected) {
        EXPECT_EQ(*cell.counts.accepted, expected->accepted) << at;
        EXPECT_EQ(cell.counts.distinct.value_or(0), expected->distinct) << at;
      } else {
        EXPECT_FALSE(cell.counts.note.empty()) << at;
      }
    }

    const std::string svg = pairMapChart(map);
    EXPECT_EQ(svg.find("nan"), std::string::npos) << name;
    EXPECT_NE(svg.find("<text class=\"heading\" x=\"350\" y=\"16\" text-anchor=\"middle\">" +
                       c.heading + "</text>"),
              std::string::npos)
        << name;
    std::smatch grid;
    ASSERT_TRUE(std::regex_search(
        svg, grid,
        std::regex("<rect x=\"([^\"]*)\" y=\"([^\"]*)\" width=\"([^\"]*)\" height=\"([^\"]*)\" "
                   "class=\"empty\">")))
        << name;
    const double x0 = numberIn(grid[1]), y0 = numberIn(grid[2]);
    const double cell = numberIn(grid[3]) / static_cast<double>(columns);
    EXPECT_NEAR(numberIn(grid[4]) / (c.toI - c.fromI + 1), cell, 0.05) << name;
    const auto column = [&](double x) {
      return static_cast<int>(std::lround((x - x0) / cell)) + c.fromJ;
    };
    const auto rowAt = [&](double y) {
      return static_cast<int>(std::lround((y - y0) / cell)) + c.fromI;
    };

    // The grid: a line between each two columns and each two rows.
    std::smatch lines;
    ASSERT_TRUE(std::regex_search(svg, lines, std::regex("<path class=\"grid\" d=\"([^\"]*)\"/>")))
        << name;
    const std::string path = lines[1];
    std::vector<int> across, down;
    const std::regex segment("M([0-9.]+) ([0-9.]+)([vh])([0-9.]+)");
    for (std::sregex_iterator g(path.begin(), path.end(), segment), end; g != end; ++g) {
      if ((*g)[3] == "v") {
        across.push_back(column(numberIn((*g)[1])));
        EXPECT_NEAR(numberIn((*g)[4]), numberIn(grid[4]), 0.05) << name;
      } else {
        down.push_back(rowAt(numberIn((*g)[2])));
        EXPECT_NEAR(numberIn((*g)[4]), numberIn(grid[3]), 0.05) << name;
      }
    }
    std::vector<int> columnsBetween, rowsBetween;
    for (int j = c.fromJ + 1; j <= c.toJ; ++j) columnsBetween.push_back(j);
    for (int i = c.fromI + 1; i <= c.toI; ++i) rowsBetween.push_back(i);
    EXPECT_EQ(across, columnsBetween) << name;
    EXPECT_EQ(down, rowsBetween) << name;

    // The cells that accept, each at its place with its counts and colour.
    const std::regex counted(
        "<rect x=\"([^\"]*)\" y=\"([^\"]*)\" width=\"[^\"]*\" height=\"[^\"]*\" "
        "fill=\"(#[0-9a-f]{6})\"><title>(R1|R2|L1|L2) ([-+]?[0-9,]+), (R1|R2|L1|L2) "
        "([-+]?[0-9,]+): ([0-9,]+) lines?, ([0-9,]+) distinct</title></rect>");
    size_t drawn = 0;
    for (std::sregex_iterator r(svg.begin(), svg.end(), counted), end; r != end; ++r, ++drawn) {
      const int i = rowAt(numberIn((*r)[2])), j = column(numberIn((*r)[1]));
      EXPECT_NEAR(numberIn((*r)[1]), x0 + cell * (j - c.fromJ), 0.06) << (*r)[0];
      EXPECT_NEAR(numberIn((*r)[2]), y0 + cell * (i - c.fromI), 0.06) << (*r)[0];
      const search::PairRow& at =
          map.cells[static_cast<size_t>(i - c.fromI) * columns + static_cast<size_t>(j - c.fromJ)];
      const std::string where = name + " " + (*r)[0].str();
      EXPECT_EQ((*r)[4], std::string(labelOf(c.a))) << where;
      EXPECT_EQ((*r)[5], signedText(at.shiftA)) << where;
      EXPECT_EQ((*r)[7], signedText(at.shiftB)) << where;
      EXPECT_EQ((*r)[8], withThousands(at.counts.accepted.value_or(0))) << where;
      EXPECT_EQ((*r)[9], withThousands(at.counts.distinct.value_or(0))) << where;
      EXPECT_EQ((*r)[3],
                scaleColour(static_cast<double>(*at.counts.distinct) / static_cast<double>(most)))
          << where;
    }
    size_t accepting = 0, impossible = 0;
    for (const search::PairRow& at : map.cells) {
      accepting += at.counts.accepted.value_or(0) > 0 ? 1 : 0;
      impossible += at.counts.accepted ? 0 : 1;
    }
    EXPECT_EQ(drawn, accepting) << name;
    EXPECT_GT(accepting, 0u) << name;
    // The grey runs cover the cells that are not possible, and no other.
    double grey = 0;
    const std::regex run(
        "<rect class=\"impossible\" x=\"([^\"]*)\" y=\"([^\"]*)\" width=\"([^\"]*)\" "
        "height=\"[^\"]*\"><title>[^<]*: not possible: [^<]*</title>");
    for (std::sregex_iterator r(svg.begin(), svg.end(), run), end; r != end; ++r) {
      const int i = rowAt(numberIn((*r)[2]));
      const int cells = static_cast<int>(std::lround(numberIn((*r)[3]) / cell));
      for (int j = column(numberIn((*r)[1])); cells > 0 && j < column(numberIn((*r)[1])) + cells;
           ++j) {
        EXPECT_FALSE(
            map.cells[static_cast<size_t>(i - c.fromI) * columns + static_cast<size_t>(j - c.fromJ)]
                .counts.accepted)
            << name << " " << i << "," << j;
      }
      grey += cells;
    }
    EXPECT_EQ(grey, static_cast<double>(impossible)) << name;
    // The object outlined at its cell; the pair, when the map was drawn for
    // one, at its.
    const std::regex outline(
        "<rect class=\"(ownCell|pairCell)\" x=\"([^\"]*)\" y=\"([^\"]*)\" "
        "width=\"[^\"]*\" height=\"[^\"]*\"><title>");
    std::vector<std::string> outlines;
    for (std::sregex_iterator r(svg.begin(), svg.end(), outline), end; r != end; ++r) {
      outlines.push_back((*r)[1].str() + " " + std::to_string(rowAt(numberIn((*r)[3]) - 1)) + "," +
                         std::to_string(column(numberIn((*r)[2]) - 1)));
    }
    std::vector<std::string> expected = {"ownCell 0,0"};
    if (answers.map.pair.kind == search::NearestPair::kNearest) {
      expected.push_back("pairCell " + std::to_string(answers.map.pair.i) + "," +
                         std::to_string(answers.map.pair.j));
    }
    EXPECT_EQ(outlines, expected) << name;
    // The axes: shifts in the range's units under their columns and beside
    // their rows, 0 among them, and each range named.
    const std::regex tick(
        "<path class=\"axis\" d=\"M([^ ]*) ([^\"hv]*)(v4|h4)\"/><text "
        "class=\"tick\"[^>]*>([^<]*)</text>");
    size_t ticks = 0;
    bool zeroAcross = false, zeroDown = false;
    for (std::sregex_iterator r(svg.begin(), svg.end(), tick), end; r != end; ++r, ++ticks) {
      const bool across = (*r)[3] == "v4";
      const int64_t shift = across ? column(numberIn((*r)[1]) - cell / 2) * c.stepB
                                   : rowAt(numberIn((*r)[2]) - cell / 2) * c.stepA;
      EXPECT_EQ((*r)[4], signedText(shift)) << name << " " << (*r)[0].str();
      (across ? zeroAcross : zeroDown) |= shift == 0;
    }
    EXPECT_GE(ticks, 6u) << name;
    EXPECT_TRUE(zeroAcross && zeroDown) << name;
    for (const RangeId range : {c.a, c.b}) {
      EXPECT_NE(svg.find(">shift of " + std::string(labelOf(range)) + " \xe2\x86\x92</text>"),
                std::string::npos)
          << name;
    }
    // The scale ends at the most distinct lines of a cell.
    const std::string legend = between(svg, ">distinct lines</text>", ">none</text>");
    std::string last = ">";
    last += withThousands(most);
    last += "</text>";
    EXPECT_NE(legend.find(last), std::string::npos) << name << ": " << legend;
  }
}

// A balancing object whose L1 and R2 hold one value each has no step of its
// own: its map takes a round one, of which ten reach across the margin.
TEST(ChangeSectionTest, AMapOfRangesWithoutAStepTakesARoundOne) {
  const AppData object = testing::everythingAccepted();
  const ChangeAnswers answers = changeAnswers(object, 1771561);
  EXPECT_EQ(answers.map.pair.kind, search::NearestPair::kObject);
  for (const search::PairRange& range : {answers.map.a, answers.map.b}) {
    const search::NearestShift& margin = answers.ranges[indexOf(range.range)].shift;
    ASSERT_EQ(margin.kind, search::NearestShift::kMargin);
    const int64_t reach = std::max(-margin.low, margin.high);
    EXPECT_GE(range.step * 10, reach) << labelOf(range.range);
    EXPECT_LT(range.step * 10, reach * 5) << labelOf(range.range);
    std::string digits = std::to_string(range.step);
    EXPECT_TRUE(digits == std::string(1, digits[0]) + std::string(digits.size() - 1, '0') &&
                (digits[0] == '1' || digits[0] == '2' || digits[0] == '5'))
        << range.step;
  }
  EXPECT_EQ(pairMapChart(pageMap(object, answers.map)).find("nan"), std::string::npos);
}

}  // namespace
}  // namespace brevane::report

namespace brevane::report {
namespace {

// A shape's class without a rule in the page's style is drawn black: each
// one the pages of site and the demo use has its rule.
TEST(ChangeSectionTest, EveryShapesClassHasItsStyle) {
  for (const AppData& object : {testing::siteObject(), testing::demoObject()}) {
    const std::string page = pageOf(object);
    const std::string style = page.substr(0, page.find("</style>"));
    const std::regex shape("<(rect|path|circle|line) class=\"([A-Za-z]+)\"");
    std::vector<std::string> seen;
    for (std::sregex_iterator s(page.begin(), page.end(), shape), end; s != end; ++s) {
      const std::string name = (*s)[2];
      if (std::find(seen.begin(), seen.end(), name) != seen.end()) continue;
      seen.push_back(name);
      EXPECT_NE(style.find("." + name + "{"), std::string::npos)
          << object.getName() << ": " << name;
    }
    EXPECT_GE(seen.size(), 8u) << object.getName();
  }
}

}  // namespace
}  // namespace brevane::report
