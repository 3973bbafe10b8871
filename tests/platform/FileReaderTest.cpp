#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "TestSupport.h"
#include "platform/FileReader.h"

namespace brevane {
namespace {

namespace fs = std::filesystem;
using testing::ScratchDirectory;
using testing::writeFile;

constexpr size_t kBlock = FileReader::kBlockSize;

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
    EXPECT_LE(block.size(), kBlock);
    read.append(block);
  }
  return read;
}

TEST(FileReaderTest, TheBlocksTogetherAreTheFile) {
  ScratchDirectory dir;
  // Around the blocks' edges, where one ends and the reading goes on.
  for (size_t size : {size_t{0}, size_t{1}, kBlock - 1, kBlock, kBlock + 1, 9 * kBlock + 12345}) {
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
  const size_t limit = size_t{2} << 20;
  const std::string first = variedBytes(limit - 10, 1);
  const std::string added = variedBytes(kBlock / 2, 2);
  struct Case {
    size_t limit;
    bool whole;
  };
  for (const Case& test : {Case{size_t{8} << 20, true}, Case{limit, false}}) {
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

// A file that another program cuts short while it is read ends the reading
// where it now ends: no byte past the cut is handed out.
TEST(FileReaderTest, AFileCutShortWhileItIsReadEndsWhereItWasCut) {
  ScratchDirectory dir;
  const std::string bytes = variedBytes(4 * kBlock, 3);
  writeFile("file", bytes);
  FileReader reader;
  ASSERT_TRUE(reader.openRegularFile("file", size_t{8} << 20).ok());
  std::string read(reader.next());
  ASSERT_EQ(read.size(), kBlock);
  fs::resize_file("file", kBlock + 1000);
  read += readAll(reader);
  EXPECT_TRUE(reader.status().ok());
  EXPECT_TRUE(read == bytes.substr(0, kBlock + 1000));
}

}  // namespace
}  // namespace brevane
