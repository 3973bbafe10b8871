#include <gtest/gtest.h>

#include <string>

#include "report/SearchSummaryText.h"

namespace brevane::report {

using search::SearchFunnel;
using search::SearchSummary;
namespace {

TEST(SearchSummaryTextTest, TheCountSaysHowManyLinesAreDistinct) {
  SearchSummary summary;
  summary.accepted = 12100;
  summary.distinct = 121;
  EXPECT_EQ(searchCountLine(summary, "out.txt"),
            "12,100 of 1,771,561 combinations accepted (121 distinct), written to out.txt");
  summary.distinct = 12100;
  EXPECT_EQ(searchCountLine(summary, "out.txt"),
            "12,100 of 1,771,561 combinations accepted, written to out.txt");
}

TEST(SearchSummaryTextTest, NothingAcceptedSaysWhereTheTestStopped) {
  struct Case {
    SearchFunnel funnel;
    std::string line;
  };
  const Case cases[] = {
      {{0, 0, 0}, "  no combination gives p2 = 1"},
      {{1331, 0, 0}, "  p2 = 1 in 1,331 combinations, p1 = 1 in 0 of them"},
      {{1771561, 14641, 0},
       "  p2 = 1 in 1,771,561 combinations, p1 = 1 in 14,641 of them, dvchk within "
       "-379265..20733 in 0 of them"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(searchFunnelLine(c.funnel), c.line);
    EXPECT_EQ(searchSummaryNote(SearchSummary{}, "app.csv", &c.funnel),
              "\n0 of 1,771,561 combinations accepted, written to app.csv\n" + c.line);
  }
  EXPECT_EQ(searchSummaryNote(SearchSummary{}, "app.csv"),
            "\n0 of 1,771,561 combinations accepted, written to app.csv");
}

}  // namespace
}  // namespace brevane::report
