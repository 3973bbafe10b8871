/*
 * Saves and loads object registries through real files in the working directory, checking what
 * lies on disk as well as what the calls return or print. The round trips build a registry with
 * registryOf, save it, and load it into another. The failure tests set up an obstacle first, then
 * check that the old file or the registry's objects are unchanged. Each test makes its own
 * ScratchDirectory before touching a file, because the names are relative and the directory checks
 * count whatever else lies there.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <set>
#include <string>

#include "TestData.h"
#include "TestSupport.h"
#include "platform/FileReplacement.h"
#include "registry/Controler.h"
#include "state/SavedStateFile.h"
#include "state/SavedStateFormat.h"

namespace brevane {
namespace {

using testing::kMenuPrompt;
using testing::readFile;
using testing::runSession;
using testing::ScratchDirectory;
using testing::writeFile;

const std::string kFile = "BrevaneSystemSavedState.csv";
const std::string kLoaded = "previous envioronment state has been loaded.\n\n";
const std::string kLoadError = "Error loading previous state. \n\n";
const std::string kSaveError = "could not save state to BrevaneSystemSavedState.csv\n\n";

// The values come from the index alone, so the same arguments build equal registries;
// FailedLoadLeavesTheRegistry relies on that to rebuild what it expects. For i = 2 the edits are
// (1, 2, 200, 10) and (5, -2, 2, 4).
Controler registryOf(int n, const std::string& prefix) {
  Controler registry;
  for (int i = 0; i < n; ++i) {
    std::string name = prefix + std::to_string(i);
    registry.newData(name, i % 2 == 0 ? "l" : "r");
    registry.editData(name, 1, i, 100 * i, 10);
    registry.editData(name, 5, -i, i, 2 * i);
  }
  return registry;
}

std::string listOf(const Controler& registry) {
  return registry.viewDataList();
}

// The names in the working directory, one per line, sorted.
std::string directoryListing() {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(".")) {
    names.insert(entry.path().filename().string());
  }
  std::string listing;
  for (const std::string& name : names) listing += name + "\n";
  return listing;
}

TEST(SaveLoadTest, SaveWritesTheFileAndLoadReadsItBack) {
  ScratchDirectory dir;
  Controler saved = registryOf(7, "obj");
  EXPECT_EQ(saved.saveState(), 1);
  std::vector<AppData> objects;
  for (int i = 0; i < 7; ++i) objects.push_back(saved.copyOf(i));
  EXPECT_EQ(readFile(kFile), formatSavedState(objects));
  EXPECT_EQ(directoryListing(), kFile + "\n");

  Controler fresh;
  EXPECT_EQ(fresh.loadState(), 1);
  EXPECT_EQ(fresh.getCount(), 7);
  EXPECT_EQ(fresh.getCapacity(), 10);
  for (int i = 0; i < 7; ++i) EXPECT_EQ(fresh.copyOf(i), saved.copyOf(i));
}

TEST(SaveLoadTest, LoadReplacesTheWholeRegistry) {
  ScratchDirectory dir;
  registryOf(2, "new").saveState();
  // The five old objects must be gone, not merged with the two from the file, and a later newData
  // goes after the loaded ones.
  Controler registry = registryOf(5, "old");
  EXPECT_EQ(registry.loadState(), 1);
  EXPECT_EQ(listOf(registry), "new0\nnew1\n");
  EXPECT_EQ(registry.getCapacity(), 10);
  registry.newData("after", "r");
  EXPECT_EQ(listOf(registry), "new0\nnew1\nafter\n");
}

TEST(SaveLoadTest, SaveReplacesAnEarlierFile) {
  ScratchDirectory dir;
  registryOf(3, "a").saveState();
  // The empty registry's text is shorter than the three records it replaces, so writing over the
  // old file without truncating it would leave a tail of them.
  Controler empty;
  EXPECT_EQ(empty.saveState(), 1);
  EXPECT_EQ(readFile(kFile), "Brevane Saved State System File  - do not alter!\n\n0\n4");
}

TEST(SaveLoadTest, SavedFileHasPlainPermissions) {
  BREVANE_SKIP_WITHOUT_POSIX("the umask");
#ifndef _WIN32
  ScratchDirectory dir;
  for (mode_t mask : {mode_t{022}, mode_t{027}, mode_t{0}}) {
    // Removed so that the mode comes from a new file under this mask, not from the previous
    // round's. The mode is 0666 without the mask's bits: 022 gives 0644, 027 gives 0640. A
    // temporary created as 0600 and renamed into place as it is would fail here.
    std::filesystem::remove(kFile);
    {
      testing::ScopedUmask umask(mask);
      Controler registry;
      EXPECT_EQ(registry.saveState(), 1);
    }
    struct stat info {};
    ASSERT_EQ(stat(kFile.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0666 & ~mask) << std::oct << mask;
  }
#endif
}

TEST(SaveLoadTest, FailedSaveKeepsTheOldFile) {
  BREVANE_SKIP_WITHOUT_POSIX("a file-size limit");
#ifndef _WIN32
  ScratchDirectory dir;
  Controler registry = registryOf(1, "old");
  ASSERT_EQ(registry.saveState(), 1);
  const std::string before = readFile(kFile);

  {
    // A file size limit makes the write fail, for root as for anybody.
    testing::ScopedFileSizeLimit limit(100);
    // The opening lines take 52 bytes and a single record over 200, so this save cannot fit in 100
    // bytes. The second prompt below shows that the session goes on after the error.
    Controler bigger = registryOf(3, "new");
    EXPECT_EQ(runSession("s\nq\n", bigger), kMenuPrompt + "\n" + kSaveError + kMenuPrompt + "\n");
  }

  EXPECT_EQ(readFile(kFile), before);
  EXPECT_EQ(directoryListing(), kFile + "\n");
#endif
}

// A save large enough to be formatted on several threads, in runs written
// as they stand, that fails part way: the threads end, the failure is told,
// and the old file stays.
TEST(SaveLoadTest, AFailedLargeSaveKeepsTheOldFile) {
  BREVANE_SKIP_WITHOUT_POSIX("a file-size limit");
#ifndef _WIN32
  ScratchDirectory dir;
  writeFile(kFile, "old\n");
  const std::vector<ObjectValues> objects = testing::objectsInRuns(70000, 3);
  Status saved;
  {
    // A record takes over 200 bytes, so 70,000 of them pass 14 million, while the limit is
    // 4,194,304. The limit's scope ends with this block, before the checks.
    testing::ScopedFileSizeLimit limit(4 << 20);
    saved = writeSavedStateFile(kFile, objects, {});
  }
  EXPECT_FALSE(saved.ok());
  // EFBIG is the error of a write past the limit; clean-up after the failure must not replace it
  // with an error of its own.
  EXPECT_EQ(saved.error(), EFBIG) << saved.reason();
  EXPECT_EQ(readFile(kFile), "old\n");
  EXPECT_EQ(directoryListing(), kFile + "\n");
#endif
}

TEST(SaveLoadTest, LeftoverTemporaryFileDoesNotBlockASave) {
  ScratchDirectory dir;
  const std::string leftover = temporaryName(kFile, getpid(), 0);
  writeFile(leftover, "left behind");
  Controler registry = registryOf(2, "x");
  EXPECT_EQ(registry.saveState(), 1);
  Controler loaded;
  EXPECT_EQ(loaded.loadState(), 1);
  EXPECT_EQ(listOf(loaded), "x0\nx1\n");
}

TEST(SaveLoadTest, SaveFailsWhereNoFileCanStand) {
  {
    ScratchDirectory dir;
    std::filesystem::create_directory(kFile);
    // A directory that holds something cannot be replaced by renaming a file over it, so the save
    // must fail, keep the contents and leave no temporary beside it.
    writeFile(kFile + "/inside", "kept");
    Controler registry = registryOf(2, "x");
    EXPECT_EQ(registry.saveState(), -1);
    EXPECT_EQ(readFile(kFile + "/inside"), "kept");
    EXPECT_EQ(directoryListing(), kFile + "\n");
  }
#ifndef _WIN32  // Windows keeps a working folder from being removed
  ScratchDirectory dir;
  std::filesystem::create_directory("gone");
  std::filesystem::current_path("gone");
  // The path starts from dir.path() because the working directory is now "gone" itself, where a
  // relative "gone" would name nothing. Once it is removed, no file can be created under a
  // relative name.
  std::filesystem::remove(std::filesystem::path(dir.path()) / "gone");
  Controler registry = registryOf(2, "x");
  EXPECT_EQ(runSession("s\nq\n", registry), kMenuPrompt + "\n" + kSaveError + kMenuPrompt + "\n");
  EXPECT_EQ(listOf(registry), "x0\nx1\n");
#endif
}

TEST(SaveLoadTest, FailedLoadLeavesTheRegistry) {
  ScratchDirectory dir;
  const std::string pierRecord = registryOf(1, "p").copyOf(0).printInfo();
  struct Case {
    const char* what;
    bool directory;
    std::string contents;
  };
  const Case cases[] = {
      {"missing file", false, ""},
      {"directory of that name", true, ""},
      {"ends before its third line", false, "Brevane\n\n"},
      {"negative count", false, "a\n\n-2\n" + pierRecord + "\n4"},
      {"fewer records than the count", false, "a\n\n2\n" + pierRecord + "\n4"},
      {"ends inside a record", false, "a\n\n1\n" + pierRecord.substr(0, 40)},
  };
  for (const Case& c : cases) {
    std::filesystem::remove_all(kFile);
    if (c.directory) std::filesystem::create_directory(kFile);
    // Empty contents mean that no file is written, so the first case has nothing at that name and
    // the second only the directory. An empty file would not do: it loads as no objects, as
    // CommandsSaySoOnlyWhenNeeded shows.
    if (!c.contents.empty()) writeFile(kFile, c.contents);
    Controler registry = registryOf(3, "kept");
    EXPECT_EQ(runSession("ld\nq\n", registry), kMenuPrompt + "\n" + kLoadError + kMenuPrompt + "\n")
        << c.what;
    EXPECT_EQ(registry.getCount(), 3) << c.what;
    for (int i = 0; i < 3; ++i) EXPECT_EQ(registry.copyOf(i), registryOf(3, "kept").copyOf(i));
  }
}

TEST(SaveLoadTest, CommandsSaySoOnlyWhenNeeded) {
  ScratchDirectory dir;
  Controler registry = registryOf(2, "obj");
  EXPECT_EQ(runSession("s\nq\n", registry), kMenuPrompt + "\n" + kMenuPrompt + "\n");
  Controler other;
  EXPECT_EQ(runSession("ld\nls\nq\n", other),
            kMenuPrompt + "\n" + kLoaded + kMenuPrompt + "\nobj0\nobj1\n" + kMenuPrompt + "\n");
  // An empty file is a saved state of no objects, so this load succeeds and drops obj0 and obj1;
  // ls then prints nothing between the two prompts.
  writeFile(kFile, "");
  EXPECT_EQ(runSession("ld\nls\nq\n", other),
            kMenuPrompt + "\n" + kLoaded + kMenuPrompt + "\n" + kMenuPrompt + "\n");
}

}  // namespace
}  // namespace brevane

namespace brevane {
namespace {

// `count` copies of one object, held once: a saved state of a million
// objects without a million in memory.
struct Copies {
  size_t count;
  ObjectValues values;

  struct Iterator {
    // The iterator points back at its Copies, which must outlive it. Only `at` moves, so each step
    // yields the same object.
    const Copies* of;
    size_t at;
    const ObjectValues& operator*() const { return of->values; }
    Iterator& operator++() {
      ++at;
      return *this;
    }
    bool operator!=(const Iterator& other) const { return at != other.at; }
  };
  Iterator begin() const { return {this, 0}; }
  Iterator end() const { return {this, count}; }
  size_t size() const { return count; }
};

// A saved state that no reader would take is never written: the old file stays.
TEST(SaveLoadTest, NoSaveWritesWhatNoLoadTakes) {
  struct Case {
    size_t count;
    std::string name;
    std::string reason;
  };
  // Each case gives one reason to refuse. The second has few records, but its names alone come to
  // 1000 * 300,000 = 300,000,000 bytes. In the third, the line feed would split the name over two
  // lines and shift the lines after it.
  const std::vector<Case> cases = {
      {size_t{kMaxSavedRecords} + 1, "pier", kTooManyObjects},
      {1000, std::string(300000, 'n'), kTooLargeSavedState},
      {1, "pier\nX", "the name of object 1 holds a line feed"},
  };
  for (const Case& c : cases) {
    ScratchDirectory dir;
    writeFile(kSavedStateFileName, "old\n");
    Copies objects{c.count, {}};
    objects.values.name = c.name;
    const Status saved = writeSavedStateFile(kSavedStateFileName, objects, {});
    EXPECT_TRUE(saved.isRefusal()) << c.reason;
    EXPECT_EQ(saved.reason(), c.reason);
    EXPECT_EQ(readFile(kSavedStateFileName), "old\n") << c.reason;
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator("."),
                            std::filesystem::directory_iterator()),
              1)
        << "a temporary was left";
  }
  // At the limits themselves the file is written.
  ScratchDirectory dir;
  // The largest count allowed must pass, which pins the limit as inclusive; the first case above
  // is one more.
  ASSERT_TRUE(
      writeSavedStateFile("many.csv", Copies{size_t{kMaxSavedRecords}, ObjectValues{}}, {}).ok());
  // Read back as records counted, not kept.
  struct Count : SavedStateScanner::Visitor {
    bool wants(size_t, std::string_view) override {
      ++records;
      return false;
    }
    size_t records = 0;
  } count;
  EXPECT_TRUE(scanSavedStateFile("many.csv", count).ok());
  EXPECT_EQ(count.records, size_t{kMaxSavedRecords});
}

}  // namespace
}  // namespace brevane
