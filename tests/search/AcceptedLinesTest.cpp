/*
 * Checks the text of accepted search lines against a stream that prints the same values and
 * against literal lines at the extremes of length. A test builds an AcceptedLines from four ranges
 * and two tables, picks a slot of each range from R1 inwards to L2, then has the writer produce
 * the line for one pair of table slots and one dvchk. The last test covers the size limit of a
 * single LinePiece.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <sstream>
#include <string>

#include "data/Range.h"
#include "search/AcceptedLines.h"
#include "search/SearchArithmetic.h"

namespace brevane::search {
namespace {

using Table = std::array<double, kSlots>;

// Ranges whose texts are as long and as short as they come, and the tables
// they derive (the longest table values come from 1 and -1).
const Range kR1 = {INT_MIN, 1, -1, INT_MAX, 7, -98824, 12, 98825, -3, 1000000, 2};
const Range kR2 = {INT_MIN, 0, INT_MAX, -1, 300000, 5, -400000, 9, 99, -99, 123456789};
const Range kL1 = {INT_MIN, 450000, 0, INT_MAX, -7, 1, 2, 3, 4, 5, 6};
const Range kL2 = {INT_MIN, 1, -1, 4501, INT_MAX, -179266, 179267, 3, -3, 100000, 2};
// Seven values against loops of eleven share no factor, so the dvchk that meets a given inner slot
// keeps changing.
const int32_t kDvchks[] = {INT_MIN, INT_MAX, 0, -1, 20733, -379265, 7};

Table tableOf(const Range& range, double (*value)(int32_t)) {
  Table table;
  for (int s = 0; s < kSlots; ++s) table[s] = value(range[s]);
  return table;
}

// Writes the current combination's line of table slots (a, b) as the search does.
std::string lineOf(const AcceptedLines& lines, int a, int b, int32_t dvchk) {
  // The buffer first gets the room for one line and is then cut to the end that write returns. The
  // slot pair becomes one index: a 2 and b 3 give 2 * 11 + 3 = 25.
  std::string buffer(LineWriter::roomFor(1), '\0');
  char* end = lines.writer().write(buffer.data(), a * kSlots + b, dvchk);
  buffer.resize(static_cast<size_t>(end - buffer.data()));
  return buffer;
}

TEST(AcceptedLinesTest, LinesMatchAPlainStreamAndStayWithinTheirBounds) {
  const Table m1 = tableOf(kR1, m1TableValue);
  const Table m2 = tableOf(kL2, m2TableValue);
  AcceptedLines lines(kR1, kR2, kL1, kL2, m1, m2);
  std::ostringstream expected;
  std::string written;
  size_t longest = 0;
  {
    int n = 0;
    for (int i = 0; i < 11; ++i) {
      lines.atR1(i);
      for (int j = 0; j < 11; ++j) {
        lines.atR2(j);
        for (int k = 0; k < 11; ++k) {
          lines.atL1(k);
          for (int l = 0; l < 11; ++l) {
            lines.atL2(l);
            // For fixed i and j the two inner loops take (a, b) through the 121 table pairs once,
            // so table slots vary apart from the R1 and L2 slots the line names.
            const int a = (i + k) % 11, b = (j + l) % 11;
            const int32_t dvchk = kDvchks[n++ % std::size(kDvchks)];
            written += lineOf(lines, a, b, dvchk);
            std::ostringstream line;
            line << "r1 " << kR1[i] << ", r2 " << kR2[j] << ", L1 " << kL1[k] << ", L2 " << kL2[l]
                 << ", p1 1, p1 1, dvchk " << dvchk << ", m1 " << m1[a] << ", m2 " << m2[b] << "\n";
            longest = std::max(longest, line.str().size());
            expected << line.str();
          }
        }
      }
    }
  }
  EXPECT_EQ(written, expected.str());
  EXPECT_LE(longest, kMaxLineBytes);
}

TEST(AcceptedLinesTest, TheLongestLineFillsItsBoundExactly) {
  const Range minimum = {INT_MIN, INT_MIN, INT_MIN, INT_MIN, INT_MIN, INT_MIN,
                         INT_MIN, INT_MIN, INT_MIN, INT_MIN, INT_MIN};
  // Dividing by 1 keeps the full magnitudes 98824 and 179266, the largest the two tables can
  // derive.
  const Range one = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
  // The longest texts: every range value INT_MIN, and the tables of 1.
  AcceptedLines lines(minimum, minimum, minimum, minimum, tableOf(one, m1TableValue),
                      tableOf(one, m2TableValue));
  lines.atR1(0);
  lines.atR2(0);
  lines.atL1(0);
  lines.atL2(0);
  const std::string line = lineOf(lines, 0, 0, INT_MIN);
  EXPECT_EQ(line,
            "r1 -2147483648, r2 -2147483648, L1 -2147483648, L2 -2147483648, p1 1, p1 1, "
            "dvchk -2147483648, m1 98824, m2 179266\n");
  EXPECT_EQ(line.size(), kMaxLineBytes);
  // The prefix ends after "dvchk ", at byte 82; the 11 bytes added are the text -2147483648, so
  // the m1 separator starts at byte 93 of 115.
  EXPECT_EQ(line.find(", m1"), AcceptedLines::kMaxPrefixBytes + 11);
}

TEST(AcceptedLinesTest, TablesOfAnyValueGiveWholeLines) {
  // Tables that no search makes, with the longest texts "%g" writes: the
  // tails still fit their pieces, and nothing is cut.
  const Range one = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
  Table huge;
  // "%g" keeps six significant digits, so this value becomes the 13 characters -1.23457e+300.
  huge.fill(-1.234567e300);
  AcceptedLines lines(one, one, one, one, huge, huge);
  lines.atR1(0);
  lines.atR2(0);
  lines.atL1(0);
  lines.atL2(0);
  EXPECT_EQ(lineOf(lines, 0, 0, 5),
            "r1 1, r2 1, L1 1, L2 1, p1 1, p1 1, dvchk 5, m1 -1.23457e+300, m2 -1.23457e+300\n");
}

TEST(AcceptedLinesTest, APieceRefusesTextLongerThanItsBlock) {
  const LinePiece fits(std::string(LinePiece::kBytes, 'x'));
  EXPECT_TRUE(fits.fits);
  EXPECT_EQ(fits.size, LinePiece::kBytes);
  // One byte too many is refused outright, with size 0, rather than cut to the block.
  const LinePiece refused(std::string(LinePiece::kBytes + 1, 'x'));
  EXPECT_FALSE(refused.fits);
  EXPECT_EQ(refused.size, 0u);
}

}  // namespace
}  // namespace brevane::search
