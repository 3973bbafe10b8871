#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "TestData.h"
#include "report/ReportPage.h"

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
       {"<title>L1 +1,000: 4 lines</title>", "<title>L1 -1,000: 2 lines</title>",
        "<title>L1 0: 4 lines (the object)</title>", "<title>R2 +100,000: 4 lines</title>",
        "<rect class=\"own\"", "<tr><td>L1</td><td>-1,791..+3,709</td><td>4</td>",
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
