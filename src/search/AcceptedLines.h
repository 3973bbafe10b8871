// The text of the accepted lines of one budget search, in the format of
// AcceptedLineFormat.h, or in CSV form.
//
// Every accepted line has p1 = p2 = 1, so all of its text but dvchk is known
// before the loops run: the text of every range value and table value is
// formatted once per search, and a line is then three fixed-size copies and
// one integer conversion.
#pragma once

#include <array>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>

#include "data/ObjectValues.h"
#include "search/AcceptedLineFormat.h"

namespace brevane::search {

/// The two forms of an accepted line: the search output file's, and CSV.
enum class LineForm { kText, kCsv };

/// A piece of a line's text in a block of fixed size: copying the whole block
/// is a single fixed move, and the line then grows by `size` bytes. The block
/// holds the longest tail of any line (", m1 X, m2 Y\n" with two values of
/// "%g" at their longest), so no text is ever cut.
struct LinePiece {
  static constexpr size_t kBytes = 40;
  /// "%g" at its longest: "-1.23457e+300".
  static constexpr size_t kLongestDouble = 13;
  static_assert(kTextLabels.m1.size() + kTextLabels.m2.size() + 2 * kLongestDouble + 1 <= kBytes);

  LinePiece() = default;
  /// The piece holding `text`; a text longer than kBytes is refused whole:
  /// the piece then holds nothing and fits is false.
  explicit LinePiece(std::string_view text);

  std::array<char, kBytes> bytes{};
  size_t size = 0;
  bool fits = true;
};

// The fixed parts of the current combination's lines, held apart from the
// AcceptedLines that made them so that a loop writing many lines keeps them
// in registers.
struct LineWriter {
  /// The room that `lines` lines written one after another need.
  static constexpr size_t roomFor(size_t lines) { return lines * kMaxLineBytes + kSlackBytes; }

  /// Writes the line of table slots lane / 11 and lane % 11 with `dvchk` at
  /// `out`, which has room for kSlackBytes more bytes than the line's own;
  /// answers where the line ends.
  char* write(char* out, int lane, int32_t dvchk) const {
    // The shortest whole copy that holds the prefix.
    if (prefixBytes <= 32) {
      std::memcpy(out, prefix, 32);
    } else if (prefixBytes <= 64) {
      std::memcpy(out, prefix, 64);
    } else {
      std::memcpy(out, prefix, kPrefixCopyBytes);
    }
    out = std::to_chars(out + prefixBytes, out + kSlackBytes, dvchk).ptr;
    const LinePiece& tail = tails[lane];
    std::memcpy(out, tail.bytes.data(), tail.bytes.size());
    return out + tail.size;
  }

  // Whole blocks are copied, so the prefix and a line have room beyond their
  // longest text.
  static constexpr size_t kPrefixCopyBytes = 96;
  static constexpr size_t kSlackBytes = 256;
  static_assert(kSlackBytes >= kPrefixCopyBytes + kMaxIntegerBytes + LinePiece::kBytes);

  const char* prefix;
  size_t prefixBytes;
  const LinePiece* tails;  // by lane: a x 11 + b
};

// AcceptedLines formats the lines of one search. The loops tell it, level by
// level, which range values the current combination holds (atR1 ... atL2,
// outermost first, each after the levels above it), and its writer() then
// writes the lines of that combination.
//
//   AcceptedLines lines(r1, r2, l1, l2, m1, m2);
//   lines.atR1(i); lines.atR2(j); lines.atL1(k); lines.atL2(l);
//   char* end = lines.writer().write(out, a * 11 + b, dvchk);
class AcceptedLines {
 public:
  static constexpr int kSlots = brevane::kSlots;
  using Range = brevane::Range;
  using TableValues = std::span<const double, kSlots>;

  /// The longest "r1 .., r2 .., L1 .., L2 .., p1 1, p1 1, dvchk ".
  static constexpr size_t kMaxPrefixBytes = 82;
  static_assert(kMaxPrefixBytes <= LineWriter::kPrefixCopyBytes);

  /// Formats the pieces of every line for these ranges and derived tables.
  AcceptedLines(const Range& r1, const Range& r2, const Range& l1, const Range& l2, TableValues m1,
                TableValues m2, LineForm form = LineForm::kText);

  /// The current combination holds slot i of R1 (and so on for the others).
  void atR1(int i) { afterR1_ = place(0, r1Piece_[i]); }
  void atR2(int j) { afterR2_ = place(afterR1_, r2Piece_[j]); }
  void atL1(int k) { afterL1_ = place(afterR2_, l1Piece_[k]); }
  void atL2(int l) { prefixBytes_ = place(afterL1_, l2Piece_[l]); }

  /// The writer of the current combination's lines; valid until the next at...().
  LineWriter writer() const { return {prefix_.data(), prefixBytes_, tails_.data()}; }

 private:
  template <typename T>
  using Table = std::array<T, kSlots>;

  size_t place(size_t at, const std::string& piece) {
    std::memcpy(prefix_.data() + at, piece.data(), piece.size());
    return at + piece.size();
  }

  Table<std::string> r1Piece_, r2Piece_, l1Piece_, l2Piece_;
  std::array<LinePiece, kSlots * kSlots> tails_;  // ", m1 .., m2 ..\n" for every pair of slots
  std::array<char, LineWriter::kSlackBytes> prefix_{};
  size_t afterR1_ = 0, afterR2_ = 0, afterL1_ = 0, prefixBytes_ = 0;
};

}  // namespace brevane::search
