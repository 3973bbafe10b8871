// The Windows seam: what the POSIX seam's tests hold there, in the system's
// own terms (handles and sharing modes instead of locks and signals, a named
// mutex instead of flock).
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "TestSupport.h"
#include "platform/FileIdentity.h"
#include "platform/FileReplacement.h"
#include "platform/FolderLock.h"
#include "platform/OutputFile.h"
#include "state/SavedStateFile.h"
#include "state/SavedStateFormat.h"

namespace brevane {
namespace {

namespace fs = std::filesystem;
using testing::exists;
using testing::readFile;
using testing::ScratchDirectory;
using testing::temporariesIn;
using testing::writeFile;

// Opens `path` as another program would, sharing it only as `share` says.
HANDLE holdOpen(const std::string& path, DWORD share) {
  return CreateFileW(fs::u8path(path).wstring().c_str(), GENERIC_READ, share, nullptr,
                     OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
}

TEST(FileSeamWin32Test, TheOldContentStaysUntilTheNewOneIsCommittedOrDiscarded) {
  ScratchDirectory dir;
  writeFile("state.csv", "old");
  {
    FileReplacement file;
    ASSERT_TRUE(file.open("state.csv").ok());
    ASSERT_EQ(temporariesIn(".").size(), 1u);
    EXPECT_EQ(readFile("state.csv"), "old");
    file.discard();
  }
  EXPECT_EQ(readFile("state.csv"), "old");
  EXPECT_TRUE(temporariesIn(".").empty());
  // A writer that ends without committing leaves the old file too.
  {
    OutputFile abandoned;
    ASSERT_TRUE(abandoned.open("state.csv").ok());
    abandoned.append("x");
  }
  EXPECT_EQ(readFile("state.csv"), "old");
  EXPECT_TRUE(temporariesIn(".").empty());
  EXPECT_TRUE(replaceFileWith("state.csv", "new\r\n\x1a end", {}).ok());
  EXPECT_EQ(readFile("state.csv"), "new\r\n\x1a end");  // bytes as they are, no text mode
  EXPECT_TRUE(temporariesIn(".").empty());
  ReplaceOptions durable;
  durable.durable = true;
  EXPECT_TRUE(replaceFileWith("fresh.csv", "made", durable).ok());
  EXPECT_EQ(readFile("fresh.csv"), "made");
}

TEST(FileSeamWin32Test, ALiveTemporaryCannotBeRemovedAndAStaleOneIs) {
  ScratchDirectory dir;
  writeFile("state.csv", "old");
  FileReplacement live;
  ASSERT_TRUE(live.open("state.csv").ok());
  const std::vector<std::string> held = temporariesIn(".");
  ASSERT_EQ(held.size(), 1u);
  EXPECT_FALSE(DeleteFileW(fs::u8path(held[0]).wstring().c_str()));
  // Left by a writer whose machine lost power, and names that only look so.
  const std::string stale = temporaryName("state.csv", 999999, 0);
  const std::string lookalike = stale + ".backup";
  writeFile(stale, "left behind");
  writeFile(lookalike, "kept");
  writeFile(temporaryName("other.csv", 999999, 0), "kept");
  EXPECT_TRUE(replaceFileWith("state.csv", "second", {}).ok());
  EXPECT_FALSE(exists(stale));
  EXPECT_EQ(readFile(lookalike), "kept");
  EXPECT_EQ(readFile(temporaryName("other.csv", 999999, 0)), "kept");
  EXPECT_TRUE(exists(held[0]));
  live.discard();
  EXPECT_FALSE(exists(held[0]));
  EXPECT_EQ(readFile("state.csv"), "second");
}

// Whether or not the other program lets the file be deleted, Windows keeps
// an open file from being replaced: refused at open() when it does not (a
// spreadsheet), at commit() when it does; the old content stays either way.
TEST(FileSeamWin32Test, ATargetHeldOpenByAnotherProgramIsRefusedInWordsAndKept) {
  ScratchDirectory dir;
  writeFile("sheet.csv", "old");
  for (DWORD share : {DWORD{FILE_SHARE_READ}, DWORD{FILE_SHARE_READ | FILE_SHARE_DELETE}}) {
    HANDLE other = holdOpen("sheet.csv", share);
    ASSERT_NE(other, INVALID_HANDLE_VALUE) << share;
    const Status status = replaceFileWith("sheet.csv", "new", {});
    CloseHandle(other);
    EXPECT_EQ(status.error(), EBUSY) << share;
    EXPECT_EQ(status.reason(), "held open by another program") << share;
    EXPECT_EQ(readFile("sheet.csv"), "old") << share;
    EXPECT_TRUE(temporariesIn(".").empty()) << share;
  }
  EXPECT_TRUE(replaceFileWith("sheet.csv", "new", {}).ok());
  EXPECT_EQ(readFile("sheet.csv"), "new");
}

// Windows will not replace a read-only file (wine would): it is refused up
// front, the old one stays, and the reason is the permission.
TEST(FileSeamWin32Test, AReadOnlyTargetIsRefusedAndKept) {
  ScratchDirectory dir;
  writeFile("kept.csv", "old");
  ASSERT_TRUE(SetFileAttributesW(L"kept.csv", FILE_ATTRIBUTE_READONLY));
  const Status status = replaceFileWith("kept.csv", "new", {});
  SetFileAttributesW(L"kept.csv", FILE_ATTRIBUTE_NORMAL);
  EXPECT_EQ(status.error(), EACCES);
  EXPECT_EQ(status.reason(), "Permission denied");
  EXPECT_EQ(readFile("kept.csv"), "old");
  EXPECT_TRUE(temporariesIn(".").empty());
}

TEST(FileSeamWin32Test, DevicesAreWrittenDirectlyAndFoldersRefused) {
  ScratchDirectory dir;
  EXPECT_TRUE(replaceFileWith("NUL", "into nothing", {}).ok());
  ReplaceOptions regularOnly;
  regularOnly.regularFileOnly = true;
  const Status refused = replaceFileWith("NUL", "x", regularOnly);
  EXPECT_TRUE(refused.isRefusal());
  fs::create_directory("folder");
  EXPECT_EQ(replaceFileWith("folder", "x", {}).error(), EISDIR);
  EXPECT_TRUE(temporariesIn(".").empty());
}

TEST(FileSeamWin32Test, ProtectedFilesAreKnownByIdentityThroughAnyName) {
  ScratchDirectory dir;
  writeFile("state.csv", "saved");
  ASSERT_TRUE(CreateHardLinkW(L"other-name.csv", L"state.csv", nullptr));
  ReplaceOptions options;
  options.protectedFiles = {"state.csv"};
  options.protectedReason = "it is the saved-state file";
  for (const char* name : {"state.csv", "other-name.csv", ".\\state.csv", "./STATE.CSV"}) {
    const Status status = replaceFileWith(name, "lost", options);
    EXPECT_TRUE(status.isRefusal()) << name;
    EXPECT_EQ(status.reason(), "it is the saved-state file") << name;
  }
  EXPECT_EQ(readFile("state.csv"), "saved");
  EXPECT_TRUE(sameExistingFile("state.csv", "other-name.csv"));
  writeFile("unrelated.csv", "saved");
  EXPECT_FALSE(sameExistingFile("state.csv", "unrelated.csv"));
  EXPECT_TRUE(replaceFileWith("unrelated.csv", "written", options).ok());
}

TEST(FileSeamWin32Test, EveryNameThePlatformAllowsCanBeReplaced) {
  ScratchDirectory dir;
  for (size_t length : {size_t{1}, size_t{200}, size_t{255}}) {
    const std::string name(length, 'n');
    EXPECT_TRUE(replaceFileWith(name, "first", {}).ok()) << length;
    EXPECT_TRUE(replaceFileWith(name, "second", {}).ok()) << length;
    EXPECT_EQ(readFile(name), "second") << length;
  }
  // A name in UTF-8 is the file's name, not its ANSI garbling.
  const std::string name = "d\xc3\xa9p\xc3\xb4t \xe2\x80\x93 \xe6\xb5\xb7.csv";
  EXPECT_TRUE(replaceFileWith(name, "unicode", {}).ok());
  EXPECT_TRUE(fs::exists(fs::u8path(name)));
  EXPECT_EQ(temporariesIn(".").size(), 0u);
}

TEST(FileSeamWin32Test, TheFolderLockIsHeldByOneAtATimeAndSaysWhenOneWaits) {
  ScratchDirectory dir;
  writeFile("state.csv", "x");
  auto first = std::make_unique<FolderLock>();
  ASSERT_TRUE(first->acquire("state.csv").ok());
  std::atomic<bool> second{false};
  std::string said;
  std::thread waiter([&] {
    FolderLock lock;
    LockWaitNotice notice{std::chrono::milliseconds(0),
                          [&](const std::string& folder) { said = folder; }};
    // The same folder by another name takes the same lock.
    EXPECT_TRUE(lock.acquire(".\\STATE.csv", notice).ok());
    second = true;
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_FALSE(second);
  first.reset();
  waiter.join();
  EXPECT_TRUE(second);
  EXPECT_NE(said, "");
  EXPECT_TRUE(said.ends_with(fs::path(dir.path()).filename().string())) << said;
}

// Edits started together, each its own process, wait for one another on the
// folder's mutex: none is lost.
TEST(FileSeamWin32Test, CommandsAtTheSameTimeLoseNoChange) {
  ScratchDirectory dir;
  std::vector<std::unique_ptr<testing::StartedProgram>> writers;
  for (int w = 0; w < 12; ++w) {
    std::string name = "w";
    name += std::to_string(w);
    writers.push_back(std::make_unique<testing::StartedProgram>(
        std::vector<std::string>{"new", name, "--r1", "1:11", "--l2", "1:11"}));
    ASSERT_TRUE(writers.back()->started());
  }
  for (auto& writer : writers) EXPECT_EQ(writer->wait(), 0);
  std::vector<AppData> objects;
  ASSERT_TRUE(parseSavedState(readFile(kSavedStateFileName), &objects).ok());
  EXPECT_EQ(objects.size(), 12u);
  EXPECT_TRUE(temporariesIn(".").empty());
}

// A writer killed from outside while it writes (TerminateProcess: no
// handler runs) leaves the old output and, its temporary marked for
// deletion, nothing else.
TEST(FileSeamWin32Test, AKillHalfWayThroughAnOutputLeavesTheOldOneAndNoTemporary) {
  ScratchDirectory dir;
  writeFile(kSavedStateFileName, formatSavedState(std::vector<AppData>{
                                     testing::demoObject(), testing::everythingAccepted()}));
  writeFile("out.txt", "old output");
  testing::StartedProgram search({"search", "big", "-o", "out.txt"});
  ASSERT_TRUE(search.started());
  bool caught = false;
  for (int tries = 0; tries < 2000 && !caught; ++tries) {
    for (const std::string& name : temporariesIn(".")) {
      std::error_code unknown;
      if (fs::file_size(name, unknown) > (1u << 20)) caught = true;
    }
    if (!caught) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  search.terminate();
  search.wait();
  ASSERT_TRUE(caught) << "the search was not caught mid-write";
  EXPECT_EQ(readFile("out.txt"), "old output");
  EXPECT_TRUE(temporariesIn(".").empty());
}

}  // namespace
}  // namespace brevane
