/*
 * Feeds search output text to a CsvConverter in blocks of chosen sizes and compares the finished
 * CSV, or the number of the line that was refused, with what is expected. All checks go through
 * converted(), which opens the output, feeds the blocks, finishes, closes and reads the file back.
 * Block sizes run from a single byte to more than the whole text, because where a block ends must
 * not change the result. Later cases repeat lines and then vary them, so that a line like the one
 * before it is still checked in full.
 */
#include <gtest/gtest.h>

#include <string>

#include "TestSupport.h"
#include "search/CsvConversion.h"

namespace brevane::search {
namespace {

using testing::readFile;
using testing::ScratchDirectory;

// Converts `text`, fed in blocks of `blockSize` bytes; answers the CSV, or
// "bad line N".
std::string converted(const std::string& text, size_t blockSize = 7) {
  ScratchDirectory dir;
  OutputFile out;
  EXPECT_TRUE(out.open("out.csv").ok());
  CsvConverter converter(out);
  bool fine = true;
  // The first refused block ends the feeding, so badLine() still tells of that refusal. An empty
  // text feeds nothing and goes straight to finish().
  for (size_t at = 0; fine && at < text.size(); at += blockSize) {
    // substr() cuts the last block short where fewer than blockSize bytes remain.
    fine = converter.feed(std::string_view(text).substr(at, blockSize));
  }
  // finish() runs only if every block was taken. A last line without a line feed can be judged
  // only here, as no later byte ends it.
  fine = fine && converter.finish();
  if (!fine) {
    // A refused text gives no CSV: the output is abandoned before it is closed, and the answer is
    // the line number instead of file contents.
    out.abandon();
    out.close();
    return "bad line " + std::to_string(converter.badLine());
  }
  EXPECT_TRUE(out.close().ok());
  return readFile("out.csv");
}

const std::string kHeading = "\tout.txt\n\tpier\n\n";
// The columns are named p1 and p2, although the text labels both of those fields p1: the second p1
// of a line lands in the p2 column.
const std::string kHeader = "r1,r2,L1,L2,p1,p2,dvchk,m1,m2\n";

TEST(CsvConversionTest, LinesBecomeRowsAndAnythingElseStops) {
  struct Case {
    std::string line;
    std::string row;  // empty: the line is refused
  };
  // Limits stand beside the first value past them: m1 98824 is taken and 98825 refused, m2 179266
  // and 179267, dvchk 20733 and 20734. A carriage return before the line feed is dropped, but a
  // trailing space is refused.
  const Case cases[] = {
      {"r1 11, r2 300000, L1 450000, L2 4501, p1 1, p1 1, dvchk -34430, m1 49412, m2 59",
       "11,300000,450000,4501,1,1,-34430,49412,59"},
      // The longest line there is.
      {"r1 -2147483648, r2 -2147483648, L1 -2147483648, L2 2147483647, p1 1, p1 1, dvchk "
       "-379265, m1 98824, m2 179266",
       "-2147483648,-2147483648,-2147483648,2147483647,1,1,-379265,98824,179266"},
      {"r1 1, r2 2, L1 3, L2 4, p1 1, p1 1, dvchk 20733, m1 0, m2 0\r", "1,2,3,4,1,1,20733,0,0"},
      // Not numbers, or not numbers a search writes.
      {"r1 1, r2 2, L1 3, L2 4, p1 1, p1 1, dvchk 5, m1 ..., m2 eee", ""},
      {"r1 1, r2 2, L1 3, L2 4, p1 1, p1 1, dvchk 5, m1 1.2.3, m2 6", ""},
      {"r1 1, r2 2, L1 3, L2 4, p1 1, p1 1, dvchk 5, m1 1.5, m2 6", ""},
      {"r1 1, r2 2, L1 3, L2 4, p1 1, p1 1, dvchk 5, m1 98825, m2 6", ""},
      {"r1 1, r2 2, L1 3, L2 4, p1 1, p1 1, dvchk 5, m1 7, m2 179267", ""},
      {"r1 1, r2 2, L1 3, L2 4, p1 1, p1 1, dvchk 5, m1 -7, m2 6", ""},
      {"r1 2147483648, r2 2, L1 3, L2 4, p1 1, p1 1, dvchk 5, m1 7, m2 6", ""},
      {"r1 1, r2 2, L1 3, L2 4, p1 2, p1 1, dvchk 5, m1 7, m2 6", ""},
      {"r1 1, r2 2, L1 3, L2 4, p1 1, p1 0, dvchk 5, m1 7, m2 6", ""},
      {"r1 1, r2 2, L1 3, L2 4, p1 1, p1 1, dvchk 20734, m1 7, m2 6", ""},
      {"r1 +1, r2 2, L1 3, L2 4, p1 1, p1 1, dvchk 5, m1 7, m2 6", ""},
      // Written as no search writes a number: a leading zero, or "-0".
      {"r1 011, r2 2, L1 3, L2 4, p1 1, p1 1, dvchk 5, m1 7, m2 6", ""},
      {"r1 1, r2 2, L1 3, L2 4, p1 1, p1 1, dvchk 5, m1 7, m2 -0", ""},
      {"r1 1, r2 2, L1 3, L2 4, p1 01, p1 001, dvchk 5, m1 7, m2 6", ""},
      {"r1 1, r2 2, L1 3, L2 4, p1 1, p1 1, dvchk -05, m1 7, m2 6", ""},
      {"r1 0, r2 -1, L1 3, L2 4, p1 1, p1 1, dvchk 0, m1 0, m2 0", "0,-1,3,4,1,1,0,0,0"},
      {"r1 , r2 2, L1 3, L2 4, p1 1, p1 1, dvchk 5, m1 7, m2 6", ""},
      {"r1 1, r2 2, L1 3, L2 4, p1 1, p1 1, dvchk 5, m1 7, m2 6 ", ""},
      {"r1 1, r2 2, L1 3, L2 4, p1 1, p1 1, dvchk 5, m1 7", ""},
      {"r1 1,r2 2, L1 3, L2 4, p1 1, p1 1, dvchk 5, m1 7, m2 6", ""},
      {"", ""},
      {std::string(200, '7'), ""},
  };
  for (const Case& c : cases) {
    // One byte at a time splits every label and number, 7 cuts lines at shifting places, and 4096
    // holds the heading and any of these lines whole.
    for (size_t blockSize : {size_t{1}, size_t{7}, size_t{4096}}) {
      const std::string result = converted(kHeading + c.line + "\n", blockSize);
      if (c.row.empty()) {
        // Three heading lines come first, so the refused line is number 4 at every block size.
        EXPECT_EQ(result, "bad line 4") << c.line;
      } else {
        EXPECT_EQ(result, kHeader + c.row + "\n") << c.line;
      }
    }
  }
}

TEST(CsvConversionTest, TheHeadingIsOptionalAndALastLineNeedsNoLineFeed) {
  const std::string line = "r1 1, r2 2, L1 3, L2 4, p1 1, p1 1, dvchk 5, m1 7, m2 6";
  // With neither heading nor line feed, the row can come out only through finish().
  EXPECT_EQ(converted(line), kHeader + "1,2,3,4,1,1,5,7,6\n");
  EXPECT_EQ(converted(kHeading + line + "\n" + line),
            kHeader + "1,2,3,4,1,1,5,7,6\n" + "1,2,3,4,1,1,5,7,6\n");
  EXPECT_EQ(converted(kHeading), kHeader);
  EXPECT_EQ(converted(kHeading + line + "\n\n"), "bad line 5");
  // A line that starts as the last one did is checked all the same.
  const std::string good = "r1 1, r2 2, L1 3, L2 4, p1 1, p1 1, dvchk 5, m1 7, m2 6\n";
  EXPECT_EQ(converted(kHeading + good + good), kHeader + "1,2,3,4,1,1,5,7,6\n1,2,3,4,1,1,5,7,6\n");
  EXPECT_EQ(converted(kHeading + good + good + good, 4096),
            kHeader + "1,2,3,4,1,1,5,7,6\n1,2,3,4,1,1,5,7,6\n1,2,3,4,1,1,5,7,6\n");
  // Each of these begins like the good line and then departs from it: an extra digit, a trailing
  // letter, a dvchk outside the window, or an early end.
  for (const char* next :
       {"r1 1, r2 2, L1 3, L2 4, p1 1, p1 12, dvchk 5, m1 7, m2 6",
        "r1 1, r2 2, L1 3, L2 4, p1 1, p1 1, dvchk 5, m1 7, m2 6x",
        "r1 1, r2 2, L1 3, L2 4, p1 1, p1 1, dvchk 99999999, m1 7, m2 6",
        "r1 1, r2 2, L1 3, L2 4, p1 1, p1 1", "r1 1, r2 2, L1 3, L2 4, p1 1, p1 1, dvchk 5",
        "r1 1, r2 2, L1 3, L2 4, p1 1, p1 1, dvchk 5, m1 7"}) {
    EXPECT_EQ(converted(kHeading + good + next + "\n"), "bad line 5") << next;
    // The same line without a good one before it is refused too, so the refusal does not hang on
    // what came earlier.
    EXPECT_EQ(converted(kHeading + next + "\n"), "bad line 4") << next;
    // After lines that repeat a line whole, in blocks that hold them whole.
    for (size_t blockSize : {size_t{7}, size_t{4096}}) {
      EXPECT_EQ(converted(kHeading + good + good + good + next + "\n", blockSize), "bad line 7")
          << next;
    }
  }
  // Long runs of a repeated line, broken by another line, however the blocks
  // cut the runs: every row once, and the bad line's number.
  const std::string other = "r1 1, r2 2, L1 3, L2 4, p1 1, p1 1, dvchk 6, m1 7, m2 6\n";
  // The other line differs from the good one in a single digit of dvchk, so a row copied one line
  // too far would show up in the comparison.
  std::string runs, rows;
  for (int n = 0; n < 1000; ++n) runs += good, rows += "1,2,3,4,1,1,5,7,6\n";
  runs += other, rows += "1,2,3,4,1,1,6,7,6\n";
  for (int n = 0; n < 500; ++n) runs += good, rows += "1,2,3,4,1,1,5,7,6\n";
  // A good line is 56 bytes. Blocks of 7 never hold one whole, 4096 holds about 73, and 100000
  // holds the entire text of some 84,000 bytes.
  for (size_t blockSize : {size_t{7}, size_t{4096}, size_t{100000}}) {
    EXPECT_EQ(converted(kHeading + runs, blockSize), kHeader + rows) << blockSize;
    // 3 heading lines, 1000 good, 1 other and 500 good make 1504 lines, so the cut-off line is
    // number 1505.
    EXPECT_EQ(converted(kHeading + runs + "r1 1\n", blockSize), "bad line 1505") << blockSize;
  }
  // Names of any length in the heading, however the blocks fall.
  const std::string longNames =
      "\t" + std::string(5000, 'f') + "\n\t" + std::string(300, 'o') + "\n\n";
  for (size_t blockSize : {size_t{1}, size_t{100}, size_t{100000}}) {
    EXPECT_EQ(converted(longNames + line, blockSize), kHeader + "1,2,3,4,1,1,5,7,6\n") << blockSize;
  }
}

}  // namespace
}  // namespace brevane::search
