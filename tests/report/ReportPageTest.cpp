#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <regex>
#include <string>
#include <vector>

#include "TestData.h"
#include "data/NumberText.h"
#include "report/Charts.h"
#include "report/ReportPage.h"
#include "search/RangeShifts.h"

namespace brevane::report {
namespace {

std::string pageOf(const AppData& object) {
  const DrawnSearch drawn = drawnSearch(object);
  return reportPage(
      {object, "state.csv", "2027-01-01 10:00", drawn.summary, drawn.counts, drawn.funnel});
}

// The numbers the page states, for objects whose searches are known: the
// count, the funnel, where the test stops, the bars' titles, the windows.
TEST(ReportPageTest, StatesTheNumbersOfKnownSearches) {
  AppData named = testing::demoObject();
  named.setName("a <b> & \"c\"");
  struct Case {
    const char* what;
    AppData object;
    std::vector<std::string> stated;
  };
  const Case cases[] = {
      {"the demo",
       testing::demoObject(),
       {"<title>Budget search of demo</title>", "<h1>demo</h1>",
        "saved state state.csv, 2027-01-01 10:00",
        "<p class=\"count\">4 of 1,771,561 combinations accepted (4 distinct)</p>",
        "all combinations: 1,771,561 combinations",
        "and dvchk within -379265..20733 (accepted): 4 combinations",
        "<h2>Values in accepted lines</h2>", "<title>r1 = 11: 4 lines</title>",
        "<title>r2 = 300000: 2 lines</title>", "<title>L2 = 4501: 4 lines</title>",
        "<p>1 of its 14,641 choices of r1, L2, m1 and m2 can balance",
        "<td>449,209..453,709</td><td>244,837..644,835</td>",
        "<title>L1 450000: in a window</title>", "m2 = |-179266 div l|",
        "p2 = (r1 &#215; (-m1) + L1 + 98824) / L2", "- (278091 div r1)",
        "which must lie within -379265..20733 (its centre -179266)",
        "dvchk over its window: the dashed lines are its ends, -379265 and 20733, and its "
        "centre, -179266",
        "\"L2 4501 with m2 59\" reads as 59 = |-179266 div 3001|"}},
      {"nothing accepted",
       testing::nothingAccepted(),
       {"<p class=\"count\">0 of 1,771,561 combinations accepted (0 distinct)</p>",
        "<p class=\"stop\">"}},
      {"everything accepted",
       testing::everythingAccepted(),
       {"<p class=\"count\">1,771,561 of 1,771,561 combinations accepted (1 distinct)</p>"}},
      {"a name of markup",
       named,
       {"<title>Budget search of a &lt;b&gt; &amp; &quot;c&quot;</title>",
        "<h1>a &lt;b&gt; &amp; &quot;c&quot;</h1>"}},
  };
  for (const Case& c : cases) {
    const std::string page = pageOf(c.object);
    for (const std::string& stated : c.stated) {
      EXPECT_NE(page.find(stated), std::string::npos) << c.what << ": " << stated;
    }
    EXPECT_EQ(page.find("<b>"), std::string::npos) << c.what;
    EXPECT_TRUE(page.ends_with("</body>\n</html>\n")) << c.what;
  }
}

}  // namespace
// "What to change": a chart per range whose bars name their shift and count,
// the object's own bar marked; the nearest shift or margin of each range.
TEST(ReportPageTest, SaysWhatToChange) {
  const std::string page = pageOf(testing::demoObject());
  const std::string section = page.substr(page.find("<h2>What to change</h2>"));
  for (const char* expected :
       {"<title>L1 +1,000: 4 lines, 4 distinct</title>",
        "<title>L1 -1,000: 2 lines, 2 distinct</title>",
        "<title>L1 0: 4 lines, 4 distinct (the object)</title>",
        "<title>R2 +100,000: 4 lines, 4 distinct</title>", "<rect class=\"own\"",
        "<tr><td>L1</td><td>-1,791..+3,709</td><td>4</td>",
        "<tr><td>R1</td><td>0..+1</td><td>4</td>"}) {
    EXPECT_NE(section.find(expected), std::string::npos) << expected;
  }
  // An object that accepts nothing gets each range's nearest shift; a range
  // whose slots 0 and 1 hold one value has no sweep.
  AppData away = testing::demoObject();
  away.setData(kL1, 470000, 470000, 0);
  const std::string awayPage = pageOf(away);
  const std::string awaySection = awayPage.substr(awayPage.find("<h2>What to change</h2>"));
  EXPECT_NE(awaySection.find("<tr><td>L1</td><td>-16,291</td><td>22</td>"), std::string::npos)
      << awaySection;
  EXPECT_EQ(awaySection.find("L1 moved by steps"), std::string::npos);
  EXPECT_NE(awaySection.find("R1 moved by steps of 1"), std::string::npos);
}

// The section "What to change" as a reader takes it in: each chart's
// heading, bars and shift labels, and the table's rows.
struct Bar {
  std::string kind;            // "own" or "bar"
  double x, y, width, height;  // the dark bar: the distinct lines
  double allY, allHeight;      // the light bar behind it: all lines
  std::string title;
};
struct SweepPicture {
  std::string heading;
  std::vector<Bar> bars;
  std::vector<std::string> shiftLabels;  // left, middle, right
  std::vector<std::string> countLabels;  // the count axis, from 0 up
};
struct ChangeSection {
  std::vector<SweepPicture> charts;
  std::vector<std::vector<std::string>> rows;  // range, to balance, accepted, in words
};

ChangeSection changeSectionOf(const std::string& page) {
  ChangeSection read;
  const size_t from = page.find("<h2>What to change</h2>");
  EXPECT_NE(from, std::string::npos);
  if (from == std::string::npos) return read;
  const std::string section = page.substr(from, page.find("</table>", from) - from);
  const std::regex chart("<svg class=\"chart\" viewBox=\"0 0 340 190\"[^]*?</svg>");
  const std::regex heading("<text class=\"heading\"[^>]*>([^<]*)</text>");
  const std::regex bar(
      "<g><title>([^<]*)</title><rect class=\"(own|bar)All\" x=\"([^\"]*)\" y=\"([^\"]*)\" "
      "width=\"([^\"]*)\" height=\"([^\"]*)\"/><rect class=\"(own|bar)\" x=\"([^\"]*)\" "
      "y=\"([^\"]*)\" width=\"([^\"]*)\" height=\"([^\"]*)\"/></g>");
  const std::regex shift("<text x=\"[^\"]*\" y=\"165\" text-anchor=\"[a-z]*\">([^<]*)</text>");
  for (std::sregex_iterator c(section.begin(), section.end(), chart), end; c != end; ++c) {
    const std::string svg = c->str();
    SweepPicture picture;
    std::smatch match;
    if (std::regex_search(svg, match, heading)) picture.heading = match[1];
    for (std::sregex_iterator b(svg.begin(), svg.end(), bar); b != end; ++b) {
      // The light bar and the dark one of a shift stand in one place.
      EXPECT_EQ((*b)[2], (*b)[7]) << (*b)[1];
      EXPECT_EQ((*b)[3], (*b)[8]) << (*b)[1];
      EXPECT_EQ((*b)[5], (*b)[10]) << (*b)[1];
      picture.bars.push_back({(*b)[7], std::stod((*b)[8]), std::stod((*b)[9]), std::stod((*b)[10]),
                              std::stod((*b)[11]), std::stod((*b)[4]), std::stod((*b)[6]),
                              (*b)[1]});
    }
    for (std::sregex_iterator l(svg.begin(), svg.end(), shift); l != end; ++l) {
      picture.shiftLabels.push_back((*l)[1]);
    }
    const std::regex count("<text x=\"53\" y=\"[^\"]*\" text-anchor=\"end\">([^<]*)</text>");
    for (std::sregex_iterator l(svg.begin(), svg.end(), count); l != end; ++l) {
      picture.countLabels.push_back((*l)[1]);
    }
    read.charts.push_back(picture);
  }
  const std::regex row(
      "<tr><td>([^<]*)</td><td>([^<]*)</td><td>([^<]*)</td><td class=\"words\">([^<]*)</td></tr>");
  for (std::sregex_iterator r(section.begin(), section.end(), row), end; r != end; ++r) {
    read.rows.push_back({(*r)[1], (*r)[2], (*r)[3], (*r)[4]});
  }
  return read;
}

// Each chart is its range's sweep of ten steps each way: a bar per shift in
// order, its height the count over the most, all standing on the axis, the
// object's own bar (k = 0) alone marked; the shifts at both ends and the
// middle beneath. The table gives each range's answer in the order R1, R2,
// L1, L2; a range that cannot be swept (its step 0) has no chart, and a
// sweep that accepts nothing draws no bar above the axis (and no NaN).
TEST(ReportPageTest, WhatToChangeDrawsEachSweepAndAnswer) {
  AppData away = testing::demoObject();
  away.setName("away");
  away.setData(kL1, 470000, 470000, 0);
  AppData none = testing::demoObject();
  none.setName("none");
  none.setData(kR1, 1, 1, 0);
  none.setData(kL2, 1, 1, 0);
  const std::string noWindow =
      "no r1, L2, m1 and m2 of this object satisfy m1 = m2 \u00d7 (L2 div r1) + (278091 div r1): "
      "change R1 or L2";
  struct Case {
    AppData object;
    std::vector<std::string> headings;
    std::vector<std::vector<std::string>> rows;
  };
  const Case cases[] = {
      {testing::demoObject(),
       {"R1 moved by steps of 1", "R2 moved by steps of 100,000", "L1 moved by steps of 1,000",
        "L2 moved by steps of 500"},
       {{"R1", "0..+1", "4",
         "R1 may move from 0 to +1 and still balance (within 1,000 steps of 1)"},
        {"R2", "-155,163..+644,835", "4",
         "R2 may move from -155,163 to +644,835 and still balance"},
        {"L1", "-1,791..+3,709", "4", "L1 may move from -1,791 to +3,709 and still balance"},
        {"L2", "-500..+3,000", "4",
         "L2 may move from -500 to +3,000 and still balance (within 1,000 steps of 500)"}}},
      {away,
       {"R1 moved by steps of 1", "R2 moved by steps of 100,000", "L2 moved by steps of 500"},
       {{"R1", "none", "", "R1: no shift balances: no multiple of 1 within 1,000 steps balances"},
        {"R2", "none", "",
         "R2: no shift balances: no window of r2 is paired with an L1 window that holds one of "
         "its L1 values"},
        {"L1", "-16,291", "22",
         "L1 must move by -16,291 to balance: 22 lines, 2 distinct, its values then 453709, "
         "453709, "
         "453709, 453709, 453709, 453709, 453709, 453709, 453709, 453709, 453709"},
        {"L2", "none", "",
         "L2: no shift balances: no multiple of 500 within 1,000 steps balances"}}},
      {none,
       {"R2 moved by steps of 100,000", "L1 moved by steps of 1,000"},
       {{"R1", "none", "", "R1: no shift balances: no multiple of 1 within 1,000 steps balances"},
        {"R2", "none", "", "R2: no shift balances: " + noWindow},
        {"L1", "none", "", "L1: no shift balances: " + noWindow},
        {"L2", "none", "", "L2: no shift balances: no multiple of 1 within 1,000 steps balances"}}},
  };
  const std::regex counted(
      "^(R1|R2|L1|L2) ([-+]?[0-9,]+): (([0-9,]+) lines?, ([0-9,]+) distinct|not possible: "
      "(R1|R2|L1|L2) would (hold 0|leave 32 bits))( \\(the object\\))?$");
  for (const Case& c : cases) {
    const std::string name = c.object.getName();
    const std::string page = pageOf(c.object);
    EXPECT_EQ(page.find("nan"), std::string::npos) << name;
    EXPECT_NE(page.find("<h2>What to change</h2>\n<p>The lines the search accepts with one range "
                        "moved (all eleven of its values by the same shift), the others as they "
                        "are: light all its lines, dark the distinct ones among them (a value "
                        "that several slots hold repeats its lines); the object itself in "
                        "orange.</p>"),
              std::string::npos)
        << name;
    const ChangeSection section = changeSectionOf(page);
    EXPECT_EQ(section.rows, c.rows) << name;
    ASSERT_EQ(section.charts.size(), c.headings.size()) << name;
    size_t chart = 0;
    for (RangeId range : {RangeId::kR1, RangeId::kR2, RangeId::kL1, RangeId::kL2}) {
      const int64_t step = search::rangeStep(c.object.values().range(range));
      if (step == 0) continue;
      const SweepPicture& picture = section.charts[chart];
      const std::string what = name + ", " + c.headings[chart];
      EXPECT_EQ(picture.heading, c.headings[chart++]) << what;
      const std::vector<search::SweepRow> rows =
          search::sweepRange(c.object.values(), range, step, 10);
      ASSERT_EQ(picture.bars.size(), rows.size()) << what;
      uint64_t most = 0;
      for (const search::SweepRow& row : rows) most = std::max(most, row.accepted.value_or(0));
      for (size_t n = 0; n < rows.size(); ++n) {
        const Bar& b = picture.bars[n];
        const std::string at = what + ", bar " + std::to_string(n) + " " + b.title;
        std::smatch match;
        ASSERT_TRUE(std::regex_match(b.title, match, counted)) << at;
        EXPECT_EQ(match[1], std::string(labelOf(range))) << at;
        EXPECT_EQ(match[2], signedText(rows[n].shift)) << at;
        // A shift after which a value would leave 32 bits or hold 0 in R1 or
        // L2 cannot be searched.
        if (rows[n].accepted) {
          EXPECT_EQ(match[4], withThousands(*rows[n].accepted)) << at;
          EXPECT_EQ(match[5], withThousands(rows[n].distinct.value_or(0))) << at;
        } else {
          EXPECT_EQ(match[3], "not possible: " + rows[n].note) << at;
        }
        EXPECT_EQ(match[8].matched, rows[n].k == 0) << at;
        EXPECT_EQ(b.kind, rows[n].k == 0 ? "own" : "bar") << at;
        // Both bars stand on the axis, the light one as tall as all lines,
        // the dark one as the distinct lines among them, on one scale.
        const double tallest = 124;  // the plot's height
        const auto heightOf = [&](const std::optional<uint64_t>& count) {
          return most == 0
                     ? 0
                     : tallest * static_cast<double>(count.value_or(0)) / static_cast<double>(most);
        };
        EXPECT_NEAR(b.allHeight, heightOf(rows[n].accepted), 0.06) << at;
        EXPECT_NEAR(b.height, heightOf(rows[n].distinct), 0.06) << at;
        EXPECT_NEAR(b.y + b.height, 152, 0.06) << at;  // on the axis
        EXPECT_NEAR(b.allY + b.allHeight, 152, 0.06) << at;
        if (n == 0) {
          EXPECT_NEAR(b.x, 58 + 274.0 / 21 * 0.1, 0.06) << at;  // off the axis
        }
        if (n > 0) {
          EXPECT_NEAR(b.x - picture.bars[n - 1].x, 274.0 / 21, 0.11) << at;
        }
        EXPECT_NEAR(b.width, 274.0 / 21 * 0.8, 0.06) << at;
      }
      std::vector<std::string> counts;
      for (uint64_t tick : roundTicks(std::max<uint64_t>(most, 1))) {
        counts.push_back(withThousands(tick));
      }
      EXPECT_EQ(picture.countLabels, counts) << what;
      EXPECT_EQ(picture.shiftLabels, (std::vector<std::string>{signedText(rows.front().shift), "0",
                                                               signedText(rows.back().shift)}))
          << what;
    }
  }
}

// An axis of counts ticks at 0 and round steps of 1, 2 or 5 times a power of
// ten, at most five of them past 0.
TEST(ReportPageTest, CountsTickAtRoundSteps) {
  struct Case {
    uint64_t most;
    std::vector<uint64_t> ticks;
  };
  const Case cases[] = {
      {1, {0, 1}},      {5, {0, 1, 2, 3, 4, 5}},   {6, {0, 2, 4, 6}},
      {12, {0, 5, 10}}, {99, {0, 20, 40, 60, 80}}, {1771561, {0, 500000, 1000000, 1500000}},
  };
  for (const Case& c : cases) EXPECT_EQ(roundTicks(c.most), c.ticks) << c.most;
}

// The maps' scale ticks at 1 and at the most lines any cell of them holds
// as drawn: an object whose slots hold distinct values, where a cell is one
// pair of slots, and one whose ranges each hold one value eleven times, where
// one cell holds every line.
TEST(ReportPageTest, TheMapsScaleEndsAtTheFullestCell) {
  AppData wide = testing::demoObject();
  wide.setName("wide");
  wide.setData(kR2, 100000, 600000, 50000);
  for (const AppData& object : {testing::demoObject(), wide, testing::everythingAccepted()}) {
    const std::string page = pageOf(object);
    const size_t legend = page.find("lines in a cell</text>");
    ASSERT_NE(legend, std::string::npos);
    const size_t from = page.rfind("<svg", legend);
    const std::string maps = page.substr(from, legend - from);
    const std::string scale = page.substr(legend, page.find("</svg>", legend) - legend);
    uint64_t fullest = 0;
    const std::regex cellCount(": ([0-9,]+) lines?</title>");
    for (std::sregex_iterator c(maps.begin(), maps.end(), cellCount), end; c != end; ++c) {
      std::string digits = (*c)[1];
      std::erase(digits, ',');
      fullest = std::max<uint64_t>(fullest, std::stoull(digits));
    }
    std::vector<std::string> ticks;
    const std::regex tick("<text class=\"tick\"[^>]*>([^<]*)</text>");
    for (std::sregex_iterator t(scale.begin(), scale.end(), tick), end; t != end; ++t) {
      ticks.push_back((*t)[1]);
    }
    ASSERT_GE(ticks.size(), 2u) << object.getName();
    // Ascending, from 1 to the fullest, none of the round ones between at
    // a tenth of it or less.
    std::vector<uint64_t> values;
    for (std::string t : ticks) {
      std::erase(t, ',');
      values.push_back(std::stoull(t));
    }
    EXPECT_TRUE(std::is_sorted(values.begin(), values.end()) &&
                std::adjacent_find(values.begin(), values.end()) == values.end())
        << object.getName();
    for (size_t n = 1; n + 1 < values.size(); ++n) EXPECT_GT(values[n] * 10, fullest) << n;
    EXPECT_EQ(ticks.front(), "1") << object.getName();
    EXPECT_EQ(ticks.back(), withThousands(fullest)) << object.getName();
  }
}

// A map draws the cells that hold lines, each titled with its count; the
// empty ones are the grid beneath, titled once per map.
TEST(ReportPageTest, AMapDrawsOnlyTheCellsThatHoldLines) {
  const std::string page = pageOf(testing::demoObject());
  const size_t from = page.find("<h2>Pairs of values</h2>");
  const std::string maps = page.substr(from, page.find("<h2>dvchk</h2>") - from);
  for (const char* expected : {"<title>r1 = 11, r2 = 300000: 2 lines</title>",
                               "<title>r2 = 300000, L1 = 450000: 1 line</title>",
                               "<title>r1 and r2: an uncoloured cell holds no line</title>",
                               "<title>m1 and m2: an uncoloured cell holds no line</title>"}) {
    EXPECT_NE(maps.find(expected), std::string::npos) << expected;
  }
  EXPECT_EQ(maps.find(": 0 lines</title>"), std::string::npos);
}

// The headline count reads at the page's own size: the maps' tiny count
// style is for their cells alone.
TEST(ReportPageTest, TheHeadlineIsNotDrawnAtTheMapsSize) {
  const std::string page = pageOf(testing::demoObject());
  const std::string style = page.substr(0, page.find("</style>"));
  EXPECT_EQ(style.find("}.count{"), std::string::npos) << style;
  EXPECT_EQ(style.find("\n.count{"), std::string::npos) << style;
  EXPECT_NE(style.find("p.count{font-size:16px"), std::string::npos) << style;
  EXPECT_NE(page.find("<p class=\"count\">4 of 1,771,561 combinations accepted"),
            std::string::npos);
}

// The windows' picture is drawn around the windows and the object's values
// near them, its edges and the values labelled; a value far away points to
// where it lies from the picture's edge.
TEST(ReportPageTest, TheWindowsPictureLabelsItsEdgesAndValues) {
  const std::string page = pageOf(testing::demoObject());
  const size_t from = page.find("<h2>What would balance</h2>");
  const std::string section = page.substr(from, page.find("<h2>What to change</h2>") - from);
  for (const char* label : {">449,209</text>", ">453,709</text>", ">450,000</text>",
                            ">451,000</text>", ">\xe2\x86\x90 0</text>", ">244,837</text>",
                            ">644,835</text>", ">300,000</text>", ">400,000</text>"}) {
    EXPECT_NE(section.find(label), std::string::npos) << label;
  }
}

// A value far on either side of the windows points the way it lies, and only
// that way.
TEST(ReportPageTest, AValueBeyondThePicturePointsOneWay) {
  Range own{};
  own.fill(450000);
  own[1] = -10000000;
  own[2] = 10000000;
  const std::string svg = windowAxis("L1", {{449209, 453709}}, own);
  EXPECT_NE(svg.find(">\xe2\x86\x90 -10,000,000</text>"), std::string::npos) << svg;
  EXPECT_NE(svg.find(">10,000,000 \xe2\x86\x92</text>"), std::string::npos) << svg;
  EXPECT_EQ(svg.find("\xe2\x86\x90 10,000,000"), std::string::npos) << svg;
  EXPECT_EQ(svg.find("-10,000,000 \xe2\x86\x92"), std::string::npos) << svg;
}

// Every text reads at 9 px or more on screen: no style sets a smaller size,
// and no picture is so wide that the page's 720 px scale its 10 px below 9.
TEST(ReportPageTest, EveryTextReadsAtNinePixelsOrMore) {
  const std::string page = pageOf(testing::demoObject());
  const std::string style = page.substr(0, page.find("</style>"));
  for (size_t at = style.find("font-size:"); at != std::string::npos;
       at = style.find("font-size:", at + 1)) {
    EXPECT_GE(std::atoi(style.c_str() + at + 10), 9) << style.substr(at, 16);
  }
  for (size_t at = page.find("<svg"); at != std::string::npos; at = page.find("<svg", at + 1)) {
    const size_t width = page.find("width=\"", at);
    EXPECT_LE(std::atoi(page.c_str() + width + 7), 800) << page.substr(at, 80);
  }
}

}  // namespace brevane::report
