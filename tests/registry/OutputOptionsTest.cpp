#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "TestData.h"
#include "TestSupport.h"
#include "platform/OutputFile.h"
#include "registry/OutputOptions.h"
#include "state/SavedStateFile.h"
#include "state/SavedStateFormat.h"

namespace brevane {
namespace {

using testing::readFile;
using testing::savedDemo;
using testing::ScratchDirectory;
using testing::writeFile;

// An output may replace any file but a saved state: every file the reader
// would load, whatever comes before or in place of the header line (which
// the reader does not look at), and one that begins with the header whole.
TEST(OutputOptionsTest, AnOutputReplacesNoFileTheReaderWouldLoad) {
  const std::string demo = savedDemo();
  const std::string afterFirstLine = demo.substr(demo.find('\n'));
  // Read in more than one block.
  std::vector<AppData> many(2000, testing::demoObject());
  const std::string large = formatSavedState(many);
  const std::string largeAfterFirstLine = large.substr(large.find('\n'));
  struct Case {
    const char* what;
    std::string content;
    bool refused;
  };
  const Case cases[] = {
      {"a saved state", demo, true},
      {"one with a byte-order mark", "\xEF\xBB\xBF" + demo, true},
      {"one with a blank before its header", " " + demo, true},
      {"one whose first line is another", "notes" + afterFirstLine, true},
      {"one whose first line is empty", afterFirstLine, true},
      {"a large one whose first line is another", "notes" + largeAfterFirstLine, true},
      {"a saved state cut short", demo.substr(0, demo.size() / 2), true},
      {"the header line alone", demo.substr(0, demo.find('\n') + 1), true},
      {"one whose count is not its records'", "x\n\n2" + afterFirstLine.substr(3), false},
      {"the header line within a longer one",
       "Brevane Saved State System File  - do not alter! "
       "(a copy)\n",
       false},
      {"a CSV", "range,shift,accepted\nR1,0,4\n", false},
      {"an empty file", "", false},
  };
  for (const Case& c : cases) {
    ScratchDirectory dir;
    writeFile("target.csv", c.content);
    EXPECT_EQ(isSavedStateFile("target.csv"), c.refused) << c.what;
    const Status written = replaceFileWith("target.csv", "new\n", outputFileOptions());
    if (c.refused) {
      EXPECT_TRUE(written.isRefusal()) << c.what;
      EXPECT_EQ(written.reason(), "it is a saved-state file") << c.what;
      EXPECT_EQ(readFile("target.csv"), c.content) << c.what;
    } else {
      EXPECT_TRUE(written.ok()) << c.what << ": " << written.reason();
      EXPECT_EQ(readFile("target.csv"), "new\n") << c.what;
    }
  }
}

// A file larger than the reader loads is no saved state, unless it begins
// with the header; it is read no further than its first block.
TEST(OutputOptionsTest, AFileTooLargeToLoadIsJudgedByItsHeaderAlone) {
  const std::string demo = savedDemo();
  for (const bool header : {false, true}) {
    ScratchDirectory dir;
    writeFile("target.csv", header ? demo : "notes" + demo.substr(demo.find('\n')));
    // Sparse: the size costs no space.
    ASSERT_EQ(truncate("target.csv", static_cast<off_t>(kMaxSavedStateBytes) + 1), 0);
    EXPECT_EQ(isSavedStateFile("target.csv"), header);
  }
}

}  // namespace
}  // namespace brevane
