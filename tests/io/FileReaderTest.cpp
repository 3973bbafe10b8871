// FileReader on pipes, read ahead by a thread: every byte once and in order
// however the writer cuts them, the end stays the end, and a reader dropped
// while its pipe is still open and quiet stops at once.

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>

#include "io/FileReader.h"
#include "io/PipeReadAhead.h"

namespace brevane {
namespace {

// A pipe whose ends close with it.
struct Pipe {
  Pipe() { EXPECT_EQ(pipe(ends), 0); }
  ~Pipe() {
    closeWriteEnd();
    if (ends[0] >= 0) close(ends[0]);
  }
  void closeWriteEnd() {
    if (ends[1] >= 0) close(ends[1]);
    ends[1] = -1;
  }
  int ends[2] = {-1, -1};
};

std::string patternOf(size_t bytes) {
  std::string text(bytes, '\0');
  for (size_t n = 0; n < bytes; ++n) text[n] = static_cast<char>('a' + (n * 7 + n / 251) % 26);
  return text;
}

TEST(FileReaderTest, APipeReadAheadGivesEveryByteOnceInOrder) {
  // Writes smaller, equal to and larger than a block, and a pipe that ends
  // right away.
  for (size_t writeSize : {size_t{1000}, FileReader::kBlockSize, 3 * FileReader::kBlockSize + 17}) {
    for (size_t total : {size_t{0}, size_t{1}, 5 * FileReader::kBlockSize + 3}) {
      const std::string text = patternOf(total);
      Pipe pipe;
      std::thread writer([&] {
        for (size_t at = 0; at < text.size(); at += writeSize) {
          const size_t size = std::min(writeSize, text.size() - at);
          EXPECT_EQ(write(pipe.ends[1], text.data() + at, size), static_cast<ssize_t>(size));
        }
        pipe.closeWriteEnd();
      });
      std::unique_ptr<PipeReadAhead> ahead = PipeReadAhead::start(pipe.ends[0], 4096);
      ASSERT_NE(ahead, nullptr);
      std::string read;
      int error = 0;
      for (std::string_view block; !(block = ahead->next(&error)).empty();) read += block;
      writer.join();
      EXPECT_EQ(error, 0);
      EXPECT_TRUE(read == text) << "writes of " << writeSize << ", " << total << " bytes";
      EXPECT_TRUE(ahead->next(&error).empty()) << "the end stays the end";
    }
  }
}

TEST(FileReaderTest, AReaderDroppedWhileItsPipeIsQuietStopsAtOnce) {
  Pipe pipe;
  // Data pending, the first block taken, and then nothing more is written.
  ASSERT_EQ(write(pipe.ends[1], "abc", 3), 3);
  const auto start = std::chrono::steady_clock::now();
  {
    std::unique_ptr<PipeReadAhead> ahead = PipeReadAhead::start(pipe.ends[0], 4096);
    int error = 0;
    EXPECT_EQ(ahead->next(&error), "abc");
  }
  {
    // Dropped before anything was taken.
    std::unique_ptr<PipeReadAhead> ahead = PipeReadAhead::start(pipe.ends[0], 4096);
  }
  // Without a way to stop, the thread would wait for the writer for ever
  // and the test would not end.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
  // The pipe is as the readers left it: still open, and still readable.
  ASSERT_EQ(write(pipe.ends[1], "d", 1), 1);
  char byte = 0;
  EXPECT_EQ(read(pipe.ends[0], &byte, 1), 1);
  EXPECT_EQ(byte, 'd');
}

TEST(FileReaderTest, StandardInputFromAPipeReadsToTheEnd) {
  const std::string text = patternOf(2 * FileReader::kBlockSize + 5);
  Pipe pipe;
  const int savedInput = dup(STDIN_FILENO);
  ASSERT_GE(dup2(pipe.ends[0], STDIN_FILENO), 0);
  std::thread writer([&] {
    EXPECT_EQ(write(pipe.ends[1], text.data(), text.size()), static_cast<ssize_t>(text.size()));
    pipe.closeWriteEnd();
  });
  std::string read;
  {
    FileReader reader;
    reader.openStandardInput();
    for (std::string_view block; !(block = reader.next()).empty();) read += block;
    EXPECT_EQ(reader.error(), 0);
  }
  writer.join();
  dup2(savedInput, STDIN_FILENO);
  close(savedInput);
  EXPECT_TRUE(read == text);
}

}  // namespace
}  // namespace brevane
