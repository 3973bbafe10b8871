#include <gtest/gtest.h>

#include <csignal>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "TestSupport.h"
#include "io/FileReader.h"

namespace brevane {
namespace {

namespace fs = std::filesystem;
using testing::ScratchDirectory;
using testing::writeFile;

constexpr size_t kWindow = FileReader::kWindowSize;

// Bytes of every value, line feeds and NULs among them, in no repeating order.
std::string variedBytes(size_t size, uint32_t seed) {
  std::string bytes(size, '\0');
  for (char& byte : bytes) {
    seed = seed * 1664525u + 1013904223u;
    byte = static_cast<char>(seed >> 24);
  }
  return bytes;
}

// Everything the reader hands out, block after block.
std::string readAll(FileReader& reader) {
  std::string read;
  for (std::string_view block; !(block = reader.next()).empty();) {
    EXPECT_LE(block.size(), std::max(kWindow, FileReader::kBlockSize));
    read.append(block);
  }
  return read;
}

TEST(FileReaderTest, TheBlocksTogetherAreTheFile) {
  ScratchDirectory dir;
  // Around the windows' edges, where one ends and the reading goes on.
  for (size_t size :
       {size_t{0}, size_t{1}, kWindow - 1, kWindow, kWindow + 1, 2 * kWindow + 12345}) {
    const std::string bytes = variedBytes(size, static_cast<uint32_t>(size));
    writeFile("file", bytes);
    FileReader reader;
    ASSERT_TRUE(reader.openRegularFile("file", size_t{256} << 20).ok()) << size;
    EXPECT_EQ(reader.openedSize(), size);
    EXPECT_TRUE(readAll(reader) == bytes) << size;
    EXPECT_TRUE(reader.status().ok()) << size;
    std::string whole;
    EXPECT_TRUE(readWholeFile("file", size_t{256} << 20, &whole).ok()) << size;
    EXPECT_TRUE(whole == bytes) << size;
  }
}

TEST(FileReaderTest, WhatIsAddedWhileTheFileIsReadIsReadToTheLimit) {
  ScratchDirectory dir;
  const std::string first = variedBytes(kWindow + 10, 1);
  const std::string added = variedBytes(kWindow / 2, 2);
  struct Case {
    size_t limit;
    bool whole;
  };
  for (const Case& test : {Case{size_t{8} << 20, true}, Case{kWindow + 20, false}}) {
    writeFile("file", first);
    FileReader reader;
    ASSERT_TRUE(reader.openRegularFile("file", test.limit).ok());
    std::string read(reader.next());
    std::ofstream("file", std::ios::binary | std::ios::app) << added;
    read += readAll(reader);
    if (test.whole) {
      EXPECT_TRUE(reader.status().ok());
      EXPECT_TRUE(read == first + added);
    } else {
      EXPECT_FALSE(reader.status().ok());
      EXPECT_EQ(reader.status().reason(), "larger than 2 MiB");
    }
  }
}

TEST(FileReaderTest, AFileCutShortUnderAWindowIsRefusedNotAFault) {
  BREVANE_SKIP_WITHOUT_POSIX("a file is read through a mapping on POSIX alone");
#ifndef _WIN32
  ScratchDirectory dir;
  writeFile("file", variedBytes(2 * kWindow, 3));
  FileReader reader;
  ASSERT_TRUE(reader.openRegularFile("file", size_t{8} << 20).ok());
  const std::string_view window = reader.next();
  ASSERT_EQ(window.size(), kWindow);
  fs::resize_file("file", 1000);
  // Each page past the new end: without the guard, the process dies here.
  unsigned sum = 0;
  for (size_t at = 4096; at < window.size(); at += 4096) {
    sum += static_cast<unsigned char>(window[at]);
  }
  EXPECT_EQ(sum, 0u);
  EXPECT_TRUE(reader.next().empty());
  EXPECT_EQ(reader.status().reason(), "it was cut short while it was read");
  // A fault anywhere else is not the reader's, and still ends the process.
  EXPECT_DEATH(std::raise(SIGBUS), "");
#endif
}

}  // namespace
}  // namespace brevane
