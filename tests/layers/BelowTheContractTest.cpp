// Linked against the search and saved-state libraries alone, without the
// contract's classes: the layers below them stand on their own.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "data/ObjectValues.h"
#include "platform/OutputFile.h"
#include "search/BudgetSearch.h"
#include "state/SavedStateFile.h"

namespace brevane {
namespace {

// A fresh folder to work in for one test, removed after it; the tests'
// shared support needs the console, which this program must not link.
class Folder {
 public:
  // Moves the whole process into the new folder, so the tests' relative names such as "demo.txt"
  // land there. Two of these must be destroyed in the reverse order of their making.
  Folder() {
    std::random_device seed;
    // create_directory returns false when the folder already exists, so a number already taken is
    // drawn again instead of sharing another run's files.
    do {
      path_ = std::filesystem::temp_directory_path() / ("brevane-layers-" + std::to_string(seed()));
    } while (!std::filesystem::create_directory(path_));
    previous_ = std::filesystem::current_path();
    std::filesystem::current_path(path_);
  }
  ~Folder() {
    // Step out first: Windows does not remove a process's current directory.
    std::filesystem::current_path(previous_);
    std::filesystem::remove_all(path_);
  }

 private:
  std::filesystem::path path_, previous_;
};

// Binary mode keeps line ends as written, for comparison byte by byte. A file that cannot be
// opened reads as empty text.
std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The demo object of the README, as plain values.
ObjectValues demoValues() {
  ObjectValues demo;
  demo.name = "demo";
  demo.direction = Direction::kLeft;
  fillRange(demo.range(RangeId::kR1), 1, 11, 1);
  fillRange(demo.range(RangeId::kR2), 300000, 400000, 100000);
  fillRange(demo.range(RangeId::kL1), 450000, 451000, 1000);
  fillRange(demo.range(RangeId::kL2), 1, 5001, 500);
  demo.volumes = {250, -40, 7};
  return demo;
}

TEST(BelowTheContractTest, SearchesAndKeepsValuesWithoutTheRegistry) {
  Folder folder;
  const ObjectValues demo = demoValues();
  std::ostringstream progress;
  const search::SearchOutcome outcome =
      search::runBudgetSearch(demo, "demo.txt", progress, search::Kernel::kPlain);
  ASSERT_TRUE(outcome.ok());
  // The ranges include their ends, giving 11 * 2 * 2 * 11 = 484 combinations. Only r1 11 with L2
  // 4501 passes, for each of the two r2 and two L1 values: four rows.
  EXPECT_EQ(outcome.summary.accepted, 4u);
  EXPECT_EQ(readFile("demo.txt"),
            "\tdemo.txt\n\tdemo\n\n"
            "r1 11, r2 300000, L1 450000, L2 4501, p1 1, p1 1, dvchk -34430, m1 49412, m2 59\n"
            "r1 11, r2 300000, L1 451000, L2 4501, p1 1, p1 1, dvchk -34430, m1 49412, m2 59\n"
            "r1 11, r2 400000, L1 450000, L2 4501, p1 1, p1 1, dvchk -134430, m1 49412, m2 59\n"
            "r1 11, r2 400000, L1 451000, L2 4501, p1 1, p1 1, dvchk -134430, m1 49412, m2 59\n");

  // A default-constructed object goes along with the filled one, so the round trip must also keep
  // an object with nothing set, and the order of the two.
  const std::vector<ObjectValues> saved = {demo, ObjectValues{}};
  ASSERT_TRUE(writeSavedStateFile("state.csv", saved, {}).ok());
  std::vector<ObjectValues> loaded;
  ASSERT_TRUE(readSavedStateFile("state.csv", &loaded).ok());
  EXPECT_EQ(loaded, saved);
}

TEST(BelowTheContractTest, AnOutputNeverReplacesItsProtectedFile) {
  Folder folder;
  const std::vector<ObjectValues> saved = {demoValues()};
  ASSERT_TRUE(writeSavedStateFile("state.csv", saved, {}).ok());
  const std::string before = readFile("state.csv");
#ifdef _WIN32
  // The link gives the protected file a second name. Neither name tried below is spelled like
  // "./state.csv", so comparing path texts would miss both; the refusal has to recognise the file
  // itself.
  std::filesystem::create_hard_link("state.csv", "link.csv");  // links are for administrators
#else
  std::filesystem::create_symlink("state.csv", "link.csv");
#endif
  ReplaceOptions options;
  options.protectedFiles = {"./state.csv"};
  options.protectedReason = "it is the saved-state file";
  for (const char* path : {"state.csv", "link.csv"}) {
    OutputFile file;
    const Status opened = file.open(path, options);
    EXPECT_FALSE(opened.ok()) << path;
    EXPECT_EQ(opened.reason(), "it is the saved-state file") << path;
  }
  // A refused open must leave the contents alone too, not truncate them before it fails.
  EXPECT_EQ(readFile("state.csv"), before);
  // The same options let an unrelated name through, so the refusals above come from the file and
  // not from the options.
  OutputFile other;
  EXPECT_TRUE(other.open("other.csv", options).ok());
  EXPECT_TRUE(other.close().ok());
}

}  // namespace
}  // namespace brevane
