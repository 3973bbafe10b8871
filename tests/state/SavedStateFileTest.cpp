#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "TestData.h"
#include "TestSupport.h"
#include "platform/FileReader.h"
#include "registry/AppData.h"
#include "state/SavedStateFile.h"
#include "state/SavedStateFormat.h"

namespace brevane {
namespace {

using testing::ScratchDirectory;
using testing::writeFile;

std::string withCarriageReturns(const std::string& text) {
  std::string crlf;
  for (char c : text) crlf += c == '\n' ? "\r\n" : std::string(1, c);
  return crlf;
}

// The records read on several threads, each reading its stretch of the file
// a block at a time, against the scanner reading them one after another from
// the whole text: the same objects, or the same refusal; and their names
// alone, as list reads them, the same names.
TEST(SavedStateFileTest, ReadingOnSeveralThreadsGivesWhatOneGives) {
  ScratchDirectory dir;
  const std::string differ = formatSavedState(testing::objectsInRuns(3000, 1));
  const std::string alike = formatSavedState(testing::objectsInRuns(40, 2));
  struct Case {
    const char* what;
    std::string text;
    // Whether the threads take the file, or leave it to the scanner.
    bool onThreads;
  };
  std::string noClosingLines =
      differ.substr(0, differ.size() - std::string("11\n 200000\n\n4").size());
  std::vector<ObjectValues> returns = testing::objectsInRuns(30, 3);
  for (ObjectValues& object : returns) object.name += "\r";
  // Each body the one before's but for its last volume: only the whole body
  // stands for the record before's.
  std::vector<ObjectValues> lastDiffers = testing::objectsInRuns(40, 4);
  for (size_t n = 0; n < lastDiffers.size(); ++n) {
    lastDiffers[n] = lastDiffers[0];
    lastDiffers[n].name = "site " + std::to_string(n);
    lastDiffers[n].volumes.left = static_cast<int32_t>(n % 3);
  }
  // Names kept in chunks of 64 KiB: many chunks to a thread, a name larger
  // than a chunk, and names of no byte.
  std::vector<ObjectValues> longNames = testing::objectsInRuns(400, 5);
  for (size_t n = 0; n < longNames.size(); ++n) {
    longNames[n].name = n % 50 == 3 ? ""
                        : n == 200  ? std::string(70000, 'w') + " wide"
                                    : std::to_string(n) + std::string(600 + n % 7, 'a');
  }
  const Case cases[] = {
      {"records that differ, in runs", differ, true},
      {"names past a chunk of names, and empty ones", formatSavedState(longNames), true},
      {"no trailer", differ.substr(0, differ.size() - 1), true},
      {"the last record without its closing lines", noClosingLines, false},
      {"no line feed at the end", noClosingLines.substr(0, noClosingLines.size() - 1), false},
      {"carriage returns before every line feed", withCarriageReturns(differ), true},
      {"names that end in a carriage return", formatSavedState(returns), true},
      {"bodies that differ from the one before in the last volume only",
       formatSavedState(lastDiffers), true},
      {"a few records", alike, true},
      {"cut inside a record", differ.substr(0, differ.size() / 2), false},
      {"a count larger than the records",
       "Brevane\n\n5000\n" + differ.substr(differ.find('\n', 60)), false},
      {"a count smaller than the records", "Brevane\n\n7\n" + differ.substr(differ.find('\n', 60)),
       true},
      {"a count that the file has too few lines for", "Brevane\n\n999999\n" + alike, false},
      {"a first line longer than the first reads of the header",
       std::string(20000, 'B') + "\n\n3000\n" + differ.substr(differ.find('\n', 60)), true},
      {"no count", "Brevane\n\nmany\n" + differ.substr(differ.find('\n', 60)), false},
      {"a count of none, and lines after it", "Brevane\n\n0\n" + alike, true},
      {"more lines than a saved state may hold",
       alike + std::string(kMostSavedStateLineFeeds, '\n'), false},
      {"empty", "", false},
  };
  // Blocks shorter than a record (a thread's buffer grows to hold one),
  // every file cut into stretches, the records made a few at a time while
  // they are filled or all before any is, and the program's own division,
  // which leaves files this small to the scanner.
  RecordReading fewMadeAtATime{64, 0, 1, 3};
  fewMadeAtATime.madeAtATime = 7;
  RecordReading allMadeFirst{64, 0, 1, 3};
  allMadeFirst.madeAtATime = 0;
  const RecordReading readings[] = {
      {61, 0, 1, 3}, {64, 0, 1, 8}, fewMadeAtATime, allMadeFirst, {size_t{1} << 20, 0, 1, 2}, {}};
  for (const Case& test : cases) {
    std::vector<AppData> expected;
    const Status plain = parseSavedState(test.text, &expected);
    writeFile("state.csv", test.text);
    for (const RecordReading& how : readings) {
      // Twenty million line feeds in blocks of a few bytes take a minute
      // under wine, and show nothing that large blocks do not.
      if (test.text.size() > (size_t{1} << 20) && how.blockSize < (size_t{1} << 20)) continue;
      std::vector<AppData> read;
      const Status status = readSavedStateFile("state.csv", &read, how);
      const std::string where = std::string(test.what) + ", blocks of " +
                                std::to_string(how.blockSize) + ", threads " +
                                std::to_string(how.threads);
      EXPECT_EQ(status.ok(), plain.ok()) << where;
      EXPECT_EQ(status.reason(), plain.reason()) << where;
      EXPECT_EQ(read.size(), expected.size()) << where;
      EXPECT_TRUE(read == expected) << where;
      std::vector<std::string> expectedNames, names;
      for (const AppData& object : expected) expectedNames.push_back(object.getName());
      SavedNames saved;
      const Status namesRead = readSavedStateNames("state.csv", &saved, how);
      EXPECT_EQ(namesRead.reason(), plain.reason()) << where;
      for (size_t n = 0; n < saved.size(); ++n) names.emplace_back(saved[n]);
      EXPECT_EQ(names, expectedNames) << where;
      if (how.threads < 2) continue;
      // The threads alone: they take every whole file, and only those.
      FileReader reader;
      ASSERT_TRUE(reader.openRegularFile("state.csv", kMaxSavedStateBytes).ok());
      std::vector<AppData> onThreads;
      EXPECT_EQ(readRecordsOnThreads(reader, recordSinkOf(&onThreads), how), test.onThreads)
          << where;
      if (test.onThreads) {
        EXPECT_TRUE(onThreads == expected) << where;
      }
      RecordReading namesOnly = how;
      namesOnly.namesOnly = true;
      FileReader again;
      ASSERT_TRUE(again.openRegularFile("state.csv", kMaxSavedStateBytes).ok());
      std::vector<ObjectValues> named;
      EXPECT_EQ(readRecordsOnThreads(again, recordSinkOf(&named), namesOnly), test.onThreads)
          << where;
      if (test.onThreads) {
        names.clear();
        for (const ObjectValues& object : named) names.push_back(object.name);
        EXPECT_EQ(names, expectedNames) << where;
      }
    }
  }
}

// The records are made a few at a time on one thread while the others fill
// them: no record is filled before it is made, and each is filled once. A
// sink that makes slowly and notes each fill, on records made seven at a
// time and all at once.
TEST(SavedStateFileTest, NoRecordIsFilledBeforeItIsMade) {
  ScratchDirectory dir;
  writeFile("state.csv", formatSavedState(testing::objectsInRuns(300, 6)));
  struct Noted {
    std::atomic<size_t> made{0};
    std::atomic<size_t> filled{0};
    std::atomic<size_t> filledBeforeMade{0};
  };
  const auto slowMaking = [](void* context, size_t records, unsigned) {
    std::this_thread::sleep_for(std::chrono::microseconds(200));
    static_cast<Noted*>(context)->made = records;
  };
  const auto noteFill = [](void* context, size_t index, unsigned, const ObjectValues&) {
    Noted& noted = *static_cast<Noted*>(context);
    ++noted.filled;
    if (index >= noted.made) ++noted.filledBeforeMade;
  };
  for (const size_t madeAtATime : {size_t{7}, size_t{0}}) {
    Noted noted;
    const RecordSink sink{&noted,
                          [](void*, size_t) { return ReservedMemory{}; },
                          [](void*, const ObjectValues&) {},
                          slowMaking,
                          noteFill,
                          [](void*) {}};
    RecordReading how{64, 0, 1, 4};
    how.madeAtATime = madeAtATime;
    FileReader reader;
    ASSERT_TRUE(reader.openRegularFile("state.csv", kMaxSavedStateBytes).ok());
    EXPECT_TRUE(readRecordsOnThreads(reader, sink, how)) << madeAtATime;
    EXPECT_EQ(noted.made, size_t{300}) << madeAtATime;
    EXPECT_EQ(noted.filled, size_t{300}) << madeAtATime;
    EXPECT_EQ(noted.filledBeforeMade, size_t{0}) << madeAtATime;
  }
}

}  // namespace
}  // namespace brevane
