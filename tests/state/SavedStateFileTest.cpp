#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestData.h"
#include "TestSupport.h"
#include "io/FileWindow.h"
#include "registry/AppData.h"
#include "state/SavedStateFile.h"
#include "state/SavedStateFormat.h"

namespace brevane {
namespace {

using testing::ScratchDirectory;
using testing::writeFile;

std::string withCarriageReturns(const std::string& text) {
  std::string crlf;
  for (char c : text) crlf += c == '\n' ? "\r\n" : std::string(1, c);
  return crlf;
}

// The records read on several threads, a window at a time, against the
// scanner reading them one after another from the whole text: the same
// objects, or the same refusal.
TEST(SavedStateFileTest, ReadingOnSeveralThreadsGivesWhatOneGives) {
  ScratchDirectory dir;
  const std::string differ = formatSavedState(testing::objectsInRuns(3000, 1));
  const std::string alike = formatSavedState(testing::objectsInRuns(40, 2));
  struct Case {
    const char* what;
    std::string text;
  };
  std::string noClosingLines =
      differ.substr(0, differ.size() - std::string("11\n 200000\n\n4").size());
  const Case cases[] = {
      {"records that differ, in runs", differ},
      {"no trailer", differ.substr(0, differ.size() - 1)},
      {"the last record without its closing lines", noClosingLines},
      {"no line feed at the end", noClosingLines.substr(0, noClosingLines.size() - 1)},
      {"carriage returns before every line feed", withCarriageReturns(differ)},
      {"a few records", alike},
      {"cut inside a record", differ.substr(0, differ.size() / 2)},
      {"a count larger than the records",
       "Brevane\n\n5000\n" + differ.substr(differ.find('\n', 60))},
      {"empty", ""},
  };
  // Windows smaller than a record, thresholds that share every window, and
  // the program's own.
  const RecordReading readings[] = {{FileWindow::kAlignment, 0, 1, 3},
                                    {FileWindow::kAlignment, 0, 1, 1},
                                    {size_t{1} << 20, 0, 100, 8},
                                    {}};
  for (const Case& test : cases) {
    std::vector<AppData> expected;
    const Status plain = parseSavedState(test.text, &expected);
    writeFile("state.csv", test.text);
    for (const RecordReading& how : readings) {
      std::vector<AppData> read;
      const Status status = readSavedStateFile("state.csv", &read, how);
      const std::string where = std::string(test.what) + ", windows of " +
                                std::to_string(how.windowSize) + ", threads " +
                                std::to_string(how.threads);
      EXPECT_EQ(status.ok(), plain.ok()) << where;
      EXPECT_EQ(status.reason(), plain.reason()) << where;
      EXPECT_EQ(read.size(), expected.size()) << where;
      EXPECT_TRUE(read == expected) << where;
    }
  }
}

}  // namespace
}  // namespace brevane
