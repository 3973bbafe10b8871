/*
 * Exercises OutputFile directly: text goes in through append or through reserve and commit, and
 * the file is read back only after close has reported its status. The cases vary the block size so
 * that pieces fall across block ends, grow one file far past its block to look at the disk it
 * takes, and provoke failures at open and at close. Each test works in its own ScratchDirectory,
 * so out.txt can be a plain relative name.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstring>
#include <string>

#include "TestSupport.h"
#include "platform/OutputFile.h"

namespace brevane {
namespace {

using testing::exists;
using testing::readFile;
using testing::ScratchDirectory;

// Appends `line` through reserve and commit, as the search does.
void reserveAndCommit(OutputFile& file, const std::string& line) {
  char* out = file.reserve(line.size());
  std::memcpy(out, line.data(), line.size());
  file.commit(out + line.size());
}

TEST(OutputFileTest, TextCrossesBlockBoundariesWhole) {
  ScratchDirectory dir;
  std::string heading;
  for (int n = 0; heading.size() < 1000; ++n) heading += "heading " + std::to_string(n) + ";";
  std::string line = "r1 11, r2 300000, L1 450000, dvchk -34430, m1 49412, m2 59\n";
  // The smallest block, one that lines do not divide, a block smaller than
  // the smallest (raised to it), and the default.
  for (size_t blockSize :
       {OutputFile::kMinBlockSize, size_t{300}, size_t{1}, OutputFile::kDefaultBlockSize}) {
    std::string expected;
    {
      OutputFile file(blockSize);
      ASSERT_TRUE(file.open("out.txt").ok());
      file.append(heading);
      expected += heading;
      for (int n = 0; n < 50; ++n) {
        reserveAndCommit(file, line);
        file.append("x");
        expected += line + "x";
      }
      // As large as the smallest block, so it fills a whole block of kMinBlockSize by itself,
      // after a run of short pieces.
      reserveAndCommit(file, std::string(OutputFile::kMinBlockSize, 'z'));
      expected += std::string(OutputFile::kMinBlockSize, 'z');
      ASSERT_TRUE(file.close().ok()) << blockSize;
    }
    EXPECT_EQ(readFile("out.txt"), expected) << blockSize;
  }
}

#ifndef _WIN32
// Bytes of disk that `path` takes.
off_t allocatedBytes(const char* path) {
  struct stat status;
  EXPECT_EQ(stat(path, &status), 0) << path;
  // st_blocks counts units of 512 bytes, whatever block size the file system uses.
  return static_cast<off_t>(status.st_blocks) * 512;
}

#endif

TEST(OutputFileTest, AGrowingFileEndsWithNoSpaceReservedBeyondIt) {
  BREVANE_SKIP_WITHOUT_POSIX("space reserved ahead (fallocate)");
#ifndef _WIN32
  ScratchDirectory dir;
  const std::string line = "r1 11, r2 300000, L1 450000, dvchk -34430, m1 49412, m2 59\n";
  std::string expected;
  OutputFile file(OutputFile::kMinBlockSize);
  ASSERT_TRUE(file.open("out.txt").ok());
  for (int n = 0; n < 2000; ++n) {
    reserveAndCommit(file, line);
    expected += line;
  }
  ASSERT_TRUE(file.close().ok());
  EXPECT_EQ(readFile("out.txt"), expected);
  // The 2,000 lines of 59 bytes make 118,000 bytes, and 64 KiB of slack leaves room for the file
  // system's rounding, so the limit is 183,536.
  EXPECT_LT(allocatedBytes("out.txt"), static_cast<off_t>(expected.size() + (64 << 10)));
#endif
}

TEST(OutputFileTest, FailuresAreReported) {
  ScratchDirectory dir;
  OutputFile never;
  EXPECT_FALSE(never.close().ok());
  OutputFile missing;
  EXPECT_FALSE(missing.open("no/such/dir.txt").ok());
  EXPECT_FALSE(exists("no"));
  if (exists("/dev/full")) {
    OutputFile full(OutputFile::kMinBlockSize);
    ASSERT_TRUE(full.open("/dev/full").ok());
    full.append(std::string(1000, 'a'));
    // /dev/full opens normally and fails writes with "no space left", so the failure of the
    // appended text has to surface in the status of close.
    EXPECT_FALSE(full.close().ok());
  }
}

}  // namespace
}  // namespace brevane
