#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestData.h"
#include "registry/FamilyRows.h"
#include "search/BudgetSearch.h"

namespace brevane {
namespace {

// A family that mixes members that accept a few lines, accept nothing,
// cannot be searched, and accept everything (an output too large to be made
// apart): on any number of threads its rows are the bytes of the plain way,
// one member after another.
TEST(FamilyRowsTest, AnyNumberOfThreadsWritesTheBytesOfOneAfterAnother) {
  std::vector<AppData> members;
  std::vector<std::string> prefixes;
  std::vector<bool> skipped;
  for (int n = 0; n < 37; ++n) {
    AppData member = n == 17      ? testing::everythingAccepted()
                     : n % 3 == 0 ? testing::demoObject()
                                  : testing::nothingAccepted();
    if (n % 3 == 0) member.setData(kL1, 449000 + 150 * n, 452000, 1000);
    members.push_back(member);
    std::string prefix = "m";
    prefix += std::to_string(n);
    prefixes.push_back(prefix + ",");
    skipped.push_back(n % 5 == 4);
  }
  std::string plain;
  {
    OutputFile out;
    out.openInMemory(&plain);
    for (size_t n = 0; n < members.size(); ++n) {
      if (skipped[n]) continue;
      search::searchRowsInto(out, members[n].values(), search::fastestKernel(), prefixes[n]);
    }
    ASSERT_TRUE(out.close().ok());
  }
  ASSERT_GT(plain.size(), size_t{kRowsInMemory});
  for (const unsigned threads : {1u, 2u, 15u}) {
    std::string rows;
    OutputFile out;
    out.openInMemory(&rows);
    const std::vector<search::SearchSummary> summaries =
        writeFamilyRows(out, members, prefixes, skipped, threads);
    ASSERT_TRUE(out.close().ok());
    EXPECT_TRUE(rows == plain) << threads << " threads: " << rows.size() << " bytes against "
                               << plain.size();
    EXPECT_EQ(summaries[17].accepted, 1771561u) << threads;
    // L1 449000..452000: three values in the window, with two of r2.
    EXPECT_EQ(summaries[0].accepted, 6u) << threads;
    EXPECT_EQ(summaries[4].accepted, 0u) << threads << ": skipped";
  }
}

}  // namespace
}  // namespace brevane
