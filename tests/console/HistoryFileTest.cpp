#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "console/HistoryFile.h"
#include "state/SavedStateFormat.h"

namespace brevane {
namespace {

namespace fs = std::filesystem;
using testing::readFile;
using testing::ScratchDirectory;
using testing::writeFile;

using Entries = std::vector<HistoryEntry>;

TEST(HistoryFileTest, AnswersComeBackAsTheyWereWithTheirKinds) {
  const Entries entries = {{'c', "cl"},
                           {'n', "pier east"},
                           {'f', "back\\slash"},
                           {'a', "tab\there"},
                           {'n', std::string("nul\0byte", 8)},
                           {'n', "S\xc3\xb8nderstrand"},
                           {'a', "\x01\x7f"},
                           {'a', ""},
                           {'n', "line\rend"},
                           {'n', "c \\040 is not a blank"}};
  EXPECT_EQ(parseHistory(formatHistory(entries)), entries);
  EXPECT_EQ(formatHistory({{'n', "a b\\c"}}), "_HiStOrY_V2_\nn a\\040b\\134c\n");
}

TEST(HistoryFileTest, TheLineEditorsOwnEscapesReadBack) {
  struct Case {
    const char* line;
    std::string answer;
  };
  const Case cases[] = {
      {"a\\040b\\134c\\011d", "a b\\c\td"},
      {"\\^Az\\^?", "\x01z\x7f"},
      {"\\M-C\\M-8", "\xc3\xb8"},
      {"\\M^A", "\x81"},
      {"\\s\\n\\t", " \n\t"},
      {"\\7x", "\x07x"},
      {"end\\", "end\\"},
  };
  for (const Case& c : cases) {
    // Written by the library itself, without kinds: other answers.
    EXPECT_EQ(parseHistory(std::string("_HiStOrY_V2_\n") + c.line + "\n"),
              (Entries{{'a', c.answer}}))
        << c.line;
  }
  EXPECT_TRUE(parseHistory("not a history\ncl\n").empty());
  EXPECT_TRUE(parseHistory("").empty());
}

TEST(HistoryFileTest, ASaveReplacesTheFileWholeAndFollowsALink) {
  BREVANE_SKIP_WITHOUT_POSIX("links, modes and a file-size limit");
#ifndef _WIN32
  ScratchDirectory dir;
  // A new history in folders that do not exist yet: all private.
  ASSERT_TRUE(saveHistory(dir.path() + "/state/brevane/history", {{'c', "ls"}}));
  struct stat info {};
  ASSERT_EQ(stat("state/brevane", &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0700u);
  ASSERT_EQ(stat("state/brevane/history", &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  EXPECT_EQ(loadHistory("state/brevane/history"), (Entries{{'c', "ls"}}));

  // Through a link: the link stays, its target is rewritten and keeps its mode.
  fs::create_directory("dotfiles");
  writeFile("dotfiles/history", formatHistory({{'n', "old"}}));
  ASSERT_EQ(chmod("dotfiles/history", 0640), 0);
  fs::create_symlink("dotfiles/history", "history");
  ASSERT_TRUE(saveHistory(dir.path() + "/history", {{'n', "old"}, {'f', "new"}}));
  EXPECT_TRUE(fs::is_symlink("history"));
  ASSERT_EQ(stat("dotfiles/history", &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0640u);
  EXPECT_EQ(loadHistory("history"), (Entries{{'n', "old"}, {'f', "new"}}));

  // Past a file-size limit (a full disk alike) the old history stays whole.
  const std::string before = readFile("dotfiles/history");
  {
    testing::ScopedFileSizeLimit limit(100);
    EXPECT_FALSE(saveHistory(dir.path() + "/history", Entries(100, {'a', "answer"})));
  }
  EXPECT_EQ(readFile("dotfiles/history"), before);
  EXPECT_EQ(std::distance(fs::directory_iterator("dotfiles"), fs::directory_iterator()), 1);
#endif
}

// A history that is a FIFO or a device is passed over without blocking, and
// one that is a link to the saved state never replaces it.
TEST(HistoryFileTest, AHistoryThatIsNoPlainFileIsPassedOver) {
  BREVANE_SKIP_WITHOUT_POSIX("FIFOs and links");
#ifndef _WIN32
  ScratchDirectory dir;
  ASSERT_EQ(mkfifo("fifo", 0600), 0);
  EXPECT_TRUE(loadHistory(dir.path() + "/fifo").empty());
  EXPECT_FALSE(saveHistory(dir.path() + "/fifo", {{'c', "ls"}}));
  EXPECT_TRUE(fs::is_fifo("fifo"));
  EXPECT_FALSE(saveHistory("/dev/null", {{'c', "ls"}}));

  const std::string saved = "Brevane Saved State System File  - do not alter!\n\n0\n4";
  writeFile(kSavedStateFileName, saved);
  fs::create_symlink(kSavedStateFileName, "history");
  EXPECT_FALSE(saveHistory(dir.path() + "/history", {{'c', "ls"}}));
  EXPECT_EQ(readFile(kSavedStateFileName), saved);
#endif
}

}  // namespace
}  // namespace brevane
