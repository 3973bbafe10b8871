// The text of the accepted lines of one budget search.
//
// An accepted line reads
//
//   r1 R1, r2 R2, L1 L1, L2 L2, p1 1, p1 1, dvchk D, m1 M1, m2 M2\n
//
// (its sixth field carries the label "p1 " and holds p2), or in CSV form
//
//   R1,R2,L1,L2,1,1,D,M1,M2\n
//
// Every accepted line has p1 = p2 = 1, so all of its text but dvchk is known
// before the loops run:
// the text of every range value and table value is formatted once per search,
// and a line is then three fixed-size copies and one integer conversion.
#pragma once

#include <array>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <string_view>

#include "data/AppData.h"
#include "search/OutputFile.h"

namespace brevane::search {

/// The two forms of an accepted line: the search output file's, and CSV.
enum class LineForm { kText, kCsv };

/// The CSV form's header row.
inline constexpr std::string_view kCsvHeader = "r1,r2,L1,L2,p1,p2,dvchk,m1,m2\n";

// AcceptedLines formats the lines of one search. The loops tell it, level by
// level, which range values the current combination holds (atR1 ... atL2,
// outermost first, each after the levels above it), and write() then appends
// the line of table slots (a, b) with its dvchk.
//
//   AcceptedLines lines(r1, r2, l1, l2, m1, m2);
//   lines.atR1(i); lines.atR2(j); lines.atL1(k); lines.atL2(l);
//   lines.write(file, a, b, dvchk);
class AcceptedLines {
 public:
  static constexpr int kSlots = AppData::kSlots;
  using Range = AppData::Range;
  using TableValues = std::span<const double, kSlots>;

  /// The longest "r1 .., r2 .., L1 .., L2 .., p1 1, p1 1, dvchk ": four
  /// 11-character integers and their labels.
  static constexpr size_t kMaxPrefixBytes = 82;
  /// The longest ", m1 .., m2 ..\n": the table values are at most 98824 and 179266.
  static constexpr size_t kMaxTailBytes = 22;
  /// The longest line: prefix, an 11-character dvchk and tail.
  static constexpr size_t kMaxLineBytes = kMaxPrefixBytes + 11 + kMaxTailBytes;

  /// Formats the pieces of every line for these ranges and derived tables.
  AcceptedLines(const Range& r1, const Range& r2, const Range& l1, const Range& l2, TableValues m1,
                TableValues m2, LineForm form = LineForm::kText);

  /// The current combination holds slot i of R1 (and so on for the others).
  void atR1(int i) { afterR1_ = place(0, r1Piece_[i]); }
  void atR2(int j) { afterR2_ = place(afterR1_, r2Piece_[j]); }
  void atL1(int k) { afterL1_ = place(afterR2_, l1Piece_[k]); }
  void atL2(int l) { prefixBytes_ = place(afterL1_, l2Piece_[l]); }

  /// Appends the current combination's line with table slots a and b to `file`.
  void write(OutputFile& file, int a, int b, int32_t dvchk) const {
    file.commit(writeAt(file.reserve(kReserveBytes), a, b, dvchk));
  }

  /// Room that `lines` lines written one after another by writeAt need.
  static constexpr size_t roomFor(size_t lines) { return lines * kMaxLineBytes + kReserveBytes; }
  /// Writes the line at `out`, which has room for kReserveBytes more bytes
  /// than the line's own; answers where the line ends.
  char* writeAt(char* out, int a, int b, int32_t dvchk) const {
    return writer().write(out, a * kSlots + b, dvchk);
  }

 private:
  struct Piece;

 public:
  // The fixed parts of the current combination's lines, held apart from the
  // object so that a loop writing many lines keeps them in registers.
  struct Writer {
    const char* prefix;
    size_t prefixBytes;
    const Piece* tails;  // by lane: a x 11 + b

    /// writeAt for the line of table slots lane / 11 and lane % 11.
    char* write(char* out, int lane, int32_t dvchk) const {
      // The shortest whole copy that holds the prefix.
      if (prefixBytes <= 32) {
        std::memcpy(out, prefix, 32);
      } else if (prefixBytes <= 64) {
        std::memcpy(out, prefix, 64);
      } else {
        std::memcpy(out, prefix, kPrefixCopyBytes);
      }
      out = std::to_chars(out + prefixBytes, out + kReserveBytes, dvchk).ptr;
      const Piece& tail = tails[lane];
      std::memcpy(out, tail.bytes.data(), tail.bytes.size());
      return out + tail.size;
    }
  };
  /// The writer of the current combination's lines; valid until the next at...().
  Writer writer() const { return {prefix_.data(), prefixBytes_, tails_.data()}; }

 private:
  // A piece of text in a block of fixed size: copying the whole block is a
  // single fixed move, and the line then grows by `size` bytes.
  struct Piece {
    Piece() = default;
    explicit Piece(const std::string& text);
    std::array<char, 32> bytes{};
    size_t size = 0;
  };
  template <typename T>
  using Table = std::array<T, kSlots>;

  // Whole blocks are copied, so the prefix and a line have room beyond their
  // longest text.
  static constexpr size_t kPrefixCopyBytes = 96;
  static constexpr size_t kReserveBytes = 256;
  static_assert(kPrefixCopyBytes >= kMaxPrefixBytes);
  static_assert(kReserveBytes >= kPrefixCopyBytes + 11 + sizeof(Piece::bytes));

  size_t place(size_t at, const std::string& piece) {
    std::memcpy(prefix_.data() + at, piece.data(), piece.size());
    return at + piece.size();
  }

  Table<std::string> r1Piece_, r2Piece_, l1Piece_, l2Piece_;
  std::array<Piece, kSlots * kSlots> tails_;  // ", m1 .., m2 ..\n" for every pair of slots
  std::array<char, kReserveBytes> prefix_{};
  size_t afterR1_ = 0, afterR2_ = 0, afterL1_ = 0, prefixBytes_ = 0;
};

}  // namespace brevane::search
