#include <dlfcn.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <filesystem>
#include <set>
#include <string>
#include <string_view>
#include <thread>

#include "TestSupport.h"
#include "platform/FileReplacement.h"
#include "platform/OutputFile.h"

namespace brevane {
namespace {

// How the unnamed files were linked, and whether a link by the descriptor
// alone is refused as kernels before 6.10 refuse it to most writers.
std::atomic<bool> gRefuseLinkByDescriptor{false};
std::atomic<int> gLinksByDescriptor{0};
std::atomic<int> gLinksThroughProc{0};

}  // namespace
}  // namespace brevane

// The C library's linkat, watched, for every call in this program.
extern "C" int linkat(int fromFolder, const char* from, int toFolder, const char* to, int flags) {
  if ((flags & AT_EMPTY_PATH) != 0) {
    if (brevane::gRefuseLinkByDescriptor) {
      errno = ENOENT;
      return -1;
    }
    ++brevane::gLinksByDescriptor;
  } else if (std::string_view(from).starts_with("/proc/self/fd/")) {
    ++brevane::gLinksThroughProc;
  }
  using Call = int (*)(int, const char*, int, const char*, int);
  static const Call next = reinterpret_cast<Call>(dlsym(RTLD_NEXT, "linkat"));
  return next(fromFolder, from, toFolder, to, flags);
}

namespace brevane {
namespace {

namespace fs = std::filesystem;
using testing::exists;
using testing::readFile;
using testing::ScratchDirectory;
using testing::writeFile;

// The names in the working directory, sorted, one a line.
std::string listing() {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(".")) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  std::string text;
  for (const std::string& name : names) text += name + "\n";
  return text;
}

mode_t modeOf(const std::string& path) {
  struct stat info {};
  EXPECT_EQ(stat(path.c_str(), &info), 0) << path;
  return info.st_mode;
}

TEST(FileReplacementTest, TheOldContentStaysUntilTheNewOneIsCommitted) {
  ScratchDirectory dir;
  // A large old file has its cached pages dropped in the background while
  // the new one is written: its content stays all the same.
  for (const std::string& oldContent : {std::string("old"), std::string(size_t{20} << 20, 'o')}) {
    const std::string what = std::to_string(oldContent.size()) + " old bytes";
    writeFile("out.txt", oldContent);
    {
      FileReplacement file;
      ASSERT_TRUE(file.open("out.txt").ok());
      ASSERT_EQ(write(file.fd(), "new", 3), 3);
      EXPECT_TRUE(readFile("out.txt") == oldContent) << what;
      file.discard();
    }
    EXPECT_TRUE(readFile("out.txt") == oldContent) << what;
    EXPECT_EQ(listing(), "out.txt\n");
    {
      // Dropped without a commit: discarded too.
      FileReplacement file;
      ASSERT_TRUE(file.open("out.txt").ok());
      ASSERT_EQ(write(file.fd(), "new", 3), 3);
    }
    EXPECT_TRUE(readFile("out.txt") == oldContent) << what;
    FileReplacement file;
    ASSERT_TRUE(file.open("out.txt").ok());
    ASSERT_EQ(write(file.fd(), "new", 3), 3);
    ASSERT_TRUE(file.commit().ok());
    EXPECT_EQ(readFile("out.txt"), "new");
    EXPECT_EQ(listing(), "out.txt\n");
  }
}

TEST(FileReplacementTest, LinksStayAndTheTargetKeepsItsPermissions) {
  struct Case {
    const char* what;
    const char* path;     // what is written
    const char* target;   // the file that then holds the text
    mode_t existingMode;  // 0: the target does not exist yet
    mode_t expectedMode;
  };
  const Case cases[] = {
      {"a new file", "new.txt", "new.txt", 0, 0644},
      {"a private file", "file.txt", "file.txt", 0600, 0600},
      {"a read-only file", "file.txt", "file.txt", 0444, 0444},
      {"a link", "link.txt", "data/file.txt", 0640, 0640},
      {"a link to a link", "link-to-link.txt", "data/file.txt", 0600, 0600},
      {"a dangling link", "dangling.txt", "data/missing.txt", 0, 0644},
  };
  for (const Case& c : cases) {
    ScratchDirectory dir;
    testing::ScopedUmask umask(022);
    fs::create_directory("data");
    fs::create_symlink("data/file.txt", "link.txt");
    fs::create_symlink("link.txt", "link-to-link.txt");
    fs::create_symlink("data/missing.txt", "dangling.txt");
    if (c.existingMode != 0) {
      writeFile(c.target, "old");
      ASSERT_EQ(chmod(c.target, c.existingMode), 0);
    }
    ASSERT_TRUE(replaceFileWith(c.path, "new", {}).ok()) << c.what;
    EXPECT_EQ(readFile(c.target), "new") << c.what;
    EXPECT_EQ(modeOf(c.target) & 07777, c.expectedMode) << c.what;
    EXPECT_TRUE(S_ISREG(modeOf(c.target))) << c.what;
    for (const char* link : {"link.txt", "link-to-link.txt", "dangling.txt"}) {
      EXPECT_TRUE(fs::is_symlink(link)) << c.what << ": " << link;
    }
  }
}

TEST(FileReplacementTest, TheOldContentGoesAwayAndAHardLinkKeepsIt) {
  ScratchDirectory dir;
  // A small old file is removed at once, a large one in the background.
  for (size_t oldBytes : {size_t{10}, size_t{20} << 20}) {
    writeFile("out.txt", std::string(oldBytes, 'o'));
    ASSERT_EQ(link("out.txt", "hard-link.txt"), 0);
    ASSERT_TRUE(replaceFileWith("out.txt", "new", {}).ok()) << oldBytes;
    EXPECT_EQ(readFile("out.txt"), "new");
    EXPECT_EQ(readFile("hard-link.txt"), std::string(oldBytes, 'o'));
    fs::remove("hard-link.txt");
    ASSERT_TRUE(replaceFileWith("out.txt", std::string(oldBytes, 'n'), {}).ok());
    ASSERT_TRUE(replaceFileWith("out.txt", "newer", {}).ok());
    EXPECT_EQ(listing(), "out.txt\n") << oldBytes;
    EXPECT_EQ(readFile("out.txt"), "newer");
  }
}

// The old content of a replaced file stands, until it is removed, under the
// name the new content had as a temporary: no later temporary of the
// process may take that name.
TEST(NamedTemporaryTest, NoTwoTemporariesOfAProcessShareAName) {
  ASSERT_TRUE(testing::namedTemporariesOnly()) << testing::kNamedTemporariesOnly;
  ScratchDirectory dir;
  const std::string large(size_t{20} << 20, 'o');
  writeFile("out.txt", large);
  std::set<std::string> seen;
  for (int round = 0; round < 3; ++round) {
    OutputFile file;
    ASSERT_TRUE(file.open("out.txt").ok());
    std::vector<std::string> temporaries;
    for (const auto& entry : fs::directory_iterator(".")) {
      const std::string name = entry.path().filename().string();
      if (name.starts_with(".brevane-")) temporaries.push_back(name);
    }
    ASSERT_EQ(temporaries.size(), 1u) << round;
    EXPECT_TRUE(seen.insert(temporaries.front()).second) << temporaries.front();
    file.append(large);
    ASSERT_TRUE(file.close().ok());
  }
}

// Where the file system has files without a name (ext4, tmpfs), the new
// content has none until the commit, so that a writer killed before leaves
// nothing; elsewhere a named temporary stands beside the target meanwhile.
// Either way the target keeps its old content, mode and owner until then.
TEST(FileReplacementTest, TheNewContentIsNamedOnlyAtItsCommit) {
  ScratchDirectory dir;
  std::vector<std::string> folders = {"."};
  // A tmpfs of its own, where this process may mount one.
  fs::create_directory("memory");
  const bool mounted = mount("brevane-test", "memory", "tmpfs", 0, "size=1m") == 0;
  if (mounted) folders.push_back("memory");
  for (const std::string& folder : folders) {
    const std::string target = folder + "/out.txt";
    writeFile(target, "old");
    ASSERT_EQ(chmod(target.c_str(), 0640), 0);
    FileReplacement file;
    ASSERT_TRUE(file.open(target).ok()) << folder;
    ASSERT_EQ(write(file.fd(), "new", 3), 3);
    const size_t named = testing::temporariesIn(folder).size();
    EXPECT_EQ(named, testing::namedTemporariesOnly() ? 1u : 0u) << folder;
    EXPECT_EQ(readFile(target), "old") << folder;
    ASSERT_TRUE(file.commit().ok()) << folder;
    EXPECT_EQ(readFile(target), "new") << folder;
    EXPECT_EQ(modeOf(target) & 07777, 0640u) << folder;
    EXPECT_TRUE(testing::temporariesIn(folder).empty()) << folder;
  }
  if (mounted) umount("memory");
}

// The new file is linked by its descriptor where the kernel allows it, and
// through /proc where it refuses: the same file and nothing left either way.
TEST(UnnamedFileTest, AnUnnamedFileIsLinkedByItsDescriptorOrThroughProc) {
  ASSERT_FALSE(testing::namedTemporariesOnly()) << "a named temporary needs no link";
  for (const bool refused : {false, true}) {
    ScratchDirectory dir;
    writeFile("out.txt", "old");
    gRefuseLinkByDescriptor = refused;
    gLinksByDescriptor = 0;
    gLinksThroughProc = 0;
    const Status written = replaceFileWith("out.txt", "new", {});
    gRefuseLinkByDescriptor = false;
    ASSERT_TRUE(written.ok()) << refused << ": " << written.reason();
    EXPECT_EQ(readFile("out.txt"), "new") << refused;
    EXPECT_EQ(listing(), "out.txt\n") << refused;
    EXPECT_EQ(gLinksByDescriptor, refused ? 0 : 1) << refused;
    EXPECT_EQ(gLinksThroughProc, refused ? 1 : 0) << refused;
  }
}

// A temporary name that a live writer holds is stepped over, by either way
// of linking: the next number's name is taken instead.
TEST(UnnamedFileTest, ATemporaryNameInTheWayIsSteppedOver) {
  ASSERT_FALSE(testing::namedTemporariesOnly()) << "a named temporary needs no link";
  for (const bool refused : {false, true}) {
    ScratchDirectory dir;
    writeFile("out.txt", "old");
    const std::string inTheWay = temporaryName("./out.txt", getpid(), nextTemporaryNumber() + 1);
    writeFile(inTheWay, "held");
    // Held as a live writer holds it, so that no clean-up takes it.
    const int held = open(inTheWay.c_str(), O_RDONLY);
    ASSERT_EQ(flock(held, LOCK_EX), 0);
    gRefuseLinkByDescriptor = refused;
    const Status written = replaceFileWith("./out.txt", "new", {});
    gRefuseLinkByDescriptor = false;
    close(held);
    ASSERT_TRUE(written.ok()) << refused << ": " << written.reason();
    EXPECT_EQ(readFile("out.txt"), "new") << refused;
    EXPECT_EQ(readFile(inTheWay), "held") << refused;
    EXPECT_EQ(testing::temporariesIn(".").size(), 1u) << refused;
  }
}

TEST(FileReplacementTest, ANewFileTakesTheModeAskedFor) {
  ScratchDirectory dir;
  testing::ScopedUmask umask(022);
  ReplaceOptions options;
  options.newFileMode = 0600;
  ASSERT_TRUE(replaceFileWith("history", "x", options).ok());
  EXPECT_EQ(modeOf("history") & 07777, 0600u);
}

// Makes a device node like /dev/null or /dev/full in the working directory;
// false where this process may not (it is not root).
bool makeDevice(const char* name, unsigned minor) {
  return mknod(name, S_IFCHR | 0666, makedev(1, minor)) == 0;
}

TEST(FileReplacementTest, WhatIsNotARegularFileIsWrittenAsItIsOrRefused) {
  ScratchDirectory dir;
  // A directory is refused, and stays as it was.
  fs::create_directory("folder");
  OutputFile folder;
  EXPECT_EQ(folder.open("folder").error(), EISDIR);
  EXPECT_TRUE(fs::is_directory("folder"));
  // A FIFO is written to, not replaced.
  ASSERT_EQ(mkfifo("fifo", 0600), 0);
  std::string received;
  std::thread reader([&received] { received = readFile("fifo"); });
  EXPECT_TRUE(replaceFileWith("fifo", "through the fifo", {}).ok());
  reader.join();
  EXPECT_EQ(received, "through the fifo");
  EXPECT_TRUE(fs::is_fifo("fifo"));
  BREVANE_NEEDS(makeDevice("null", 3) && makeDevice("full", 7), "mknod needs root");
  // A device: written, and a link to one stays a link to the device.
  fs::create_symlink("null", "state.csv");
  EXPECT_TRUE(replaceFileWith("state.csv", "gone", {}).ok());
  EXPECT_TRUE(fs::is_character_file("null"));
  EXPECT_TRUE(fs::is_symlink("state.csv"));
  EXPECT_EQ(replaceFileWith("full", std::string(10000, 'x'), {}).error(), ENOSPC);
  EXPECT_TRUE(fs::is_character_file("full"));
  EXPECT_EQ(listing(), "fifo\nfolder\nfull\nnull\nstate.csv\n");
}

TEST(FileReplacementTest, OnlyTheWritersOwnDeadTemporariesAreRemoved) {
  ScratchDirectory dir;
  const std::string target = "state.csv";
  writeFile(target, "old");
  const std::string dead = temporaryName(target, 999999, 0);
  const std::string live = temporaryName(target, 1, 3);
  const std::string otherTarget = temporaryName("other.csv", 999999, 0);
  ASSERT_EQ(dead.substr(0, 2), "./");
  const std::string kept[] = {
      live,
      otherTarget,
      "state.csv.tmp-backup",
      "state.csv.tmp-1-0",
      dead + ".backup",
      dead.substr(0, dead.size() - 4) + "x.tmp",
  };
  writeFile(dead, "left by a killed writer");
  for (const std::string& name : kept) writeFile(name, "kept");
  // This process holds `live` as a running writer does.
  int held = open(live.c_str(), O_RDONLY);
  ASSERT_EQ(flock(held, LOCK_EX), 0);
  EXPECT_TRUE(replaceFileWith(target, "new", {}).ok());
  close(held);
  EXPECT_FALSE(exists(dead));
  for (const std::string& name : kept) EXPECT_EQ(readFile(name), "kept") << name;
  EXPECT_EQ(readFile(target), "new");
}

volatile sig_atomic_t gHandled = 0;
extern "C" void countSignal(int) {
  gHandled = gHandled + 1;
}
extern "C" void countSignalWithInfo(int, siginfo_t*, void*) {
  gHandled = gHandled + 1;
}

// A signal that the application handles itself (Python's SIGINT) reaches
// its handler, and the write goes on to its end: the temporary is removed
// only where the signal would end the process.
TEST(FileReplacementTest, ASignalTheApplicationHandlesLeavesTheWriteWhole) {
  ScratchDirectory dir;
  for (bool withInfo : {false, true}) {
    SCOPED_TRACE(withInfo ? "SA_SIGINFO" : "sa_handler");
    writeFile("out.txt", "old");
    struct sigaction own {
    }, before{};
    if (withInfo) {
      own.sa_sigaction = countSignalWithInfo;
      own.sa_flags = SA_SIGINFO;
    } else {
      own.sa_handler = countSignal;
    }
    sigemptyset(&own.sa_mask);
    ASSERT_EQ(sigaction(SIGINT, &own, &before), 0);
    gHandled = 0;
    FileReplacement file;
    ASSERT_TRUE(file.open("out.txt").ok());
    ASSERT_EQ(write(file.fd(), "new", 3), 3);
    raise(SIGINT);
    EXPECT_EQ(gHandled, 1);
    const Status committed = file.commit();
    EXPECT_TRUE(committed.ok()) << committed.reason();
    EXPECT_EQ(readFile("out.txt"), "new");
    EXPECT_TRUE(testing::temporariesIn(".").empty());
    // The application's handler is its own again.
    struct sigaction now {};
    sigaction(SIGINT, &before, &now);
    EXPECT_EQ(withInfo ? reinterpret_cast<void*>(now.sa_sigaction)
                       : reinterpret_cast<void*>(now.sa_handler),
              withInfo ? reinterpret_cast<void*>(countSignalWithInfo)
                       : reinterpret_cast<void*>(countSignal));
  }
}

TEST(FileReplacementTest, EveryNameThePlatformAllowsCanBeReplaced) {
  ScratchDirectory dir;
  for (size_t length : {size_t{1}, size_t{246}, size_t{250}, size_t{255}}) {
    const std::string name(length, 'n');
    EXPECT_TRUE(replaceFileWith(name, "first", {}).ok()) << length;
    EXPECT_TRUE(replaceFileWith(name, "second", {}).ok()) << length;
    EXPECT_EQ(readFile(name), "second") << length;
    EXPECT_LT(temporaryName(name, 4194304, 99).size() - 2, size_t{255}) << length;
  }
  EXPECT_EQ(replaceFileWith(std::string(256, 'n'), "x", {}).error(), ENAMETOOLONG);
}

}  // namespace
}  // namespace brevane
