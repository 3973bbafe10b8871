// The budget search: every combination of one value from each of R1, R2, L1,
// L2 and of the two derived tables is evaluated, and each accepted one becomes
// a line of the output file.
//
// Everything a line holds but dvchk is known before the inner loops run (an
// accepted line always has p1 = p2 = 1), so the text of every range and table
// value is formatted once per search and a line is a few copies of ready text.

#include <array>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <ostream>
#include <string>

#include "data/AppData.h"
#include "search/OutputFile.h"
#include "search/SearchArithmetic.h"

namespace brevane {

namespace {

using search::OutputFile;

constexpr int kSlots = AppData::kSlots;
constexpr double kPercentStep = 9.09;
constexpr size_t kMaxLineBytes = 256;

template <typename T>
using Table = std::array<T, kSlots>;

// The m2 loop's eleven evaluations plus one spare, a whole number of vectors.
constexpr int kLanes = 12;
template <typename T>
using Lanes = std::array<T, kLanes>;

// The number-to-text rule for doubles: printf's %g.
std::string formatDouble(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", value);
  return text;
}

// Each value of `values` behind `label`, and `tail` after it.
template <typename T>
Table<std::string> labelled(const char* label, const Table<T>& values, const char* tail,
                            std::string (*format)(T)) {
  Table<std::string> pieces;
  for (int s = 0; s < kSlots; ++s) pieces[s] = label + format(values[s]) + tail;
  return pieces;
}

std::string formatInt(int32_t value) {
  return std::to_string(value);
}

// The scratch results of one evaluation.
struct ScratchResults {
  int32_t p1 = 0;
  int32_t p2 = 0;
  int32_t dvchk = 0;
};

struct Ranges {
  const AppData::Range& r1;
  const AppData::Range& r2;
  const AppData::Range& l1;
  const AppData::Range& l2;
};

// The two derived tables, built once per search.
struct DerivedTables {
  explicit DerivedTables(const Ranges& ranges) {
    for (int s = 0; s < kSlots; ++s) {
      m1[s] = search::m1TableValue(ranges.r1[s]);
      m2[s] = search::m2TableValue(ranges.l2[s]);
    }
    m2[kSlots] = m2[kSlots - 1];
  }
  Table<double> m1;
  Lanes<double> m2;  // the eleven values and the spare lane
};

// A line's tail, at most 22 bytes, in a block of fixed size: copying the whole
// block is a single fixed move, and the line then grows by `size` bytes.
struct ShortText {
  ShortText() = default;
  explicit ShortText(const std::string& text) : size(text.size()) {
    std::memcpy(bytes.data(), text.data(), text.size());
  }
  std::array<char, 32> bytes{};
  size_t size = 0;
};

// The accepted line's text, piece by piece, formatted once per search.
struct LineText {
  LineText(const Ranges& ranges, const DerivedTables& tables)
      : r1Piece(labelled("r1 ", ranges.r1, "", formatInt)),
        r2Piece(labelled(", r2 ", ranges.r2, "", formatInt)),
        l1Piece(labelled(", L1 ", ranges.l1, "", formatInt)),
        l2Piece(labelled(", L2 ", ranges.l2, ", p1 1, p1 1, dvchk ", formatInt)) {
    Table<std::string> m1Piece = labelled(", m1 ", tables.m1, "", formatDouble);
    Table<std::string> m2Piece;
    for (int b = 0; b < kSlots; ++b) m2Piece[b] = ", m2 " + formatDouble(tables.m2[b]) + "\n";
    for (int a = 0; a < kSlots; ++a) {
      for (int b = 0; b < kSlots; ++b) tablesPiece[a][b] = ShortText(m1Piece[a] + m2Piece[b]);
    }
  }

  Table<std::string> r1Piece, r2Piece, l1Piece, l2Piece;
  Table<Table<ShortText>> tablesPiece;  // ", m1 .., m2 ..\n" for every pair of slots
};

// The start of the current line, "r1 .., r2 .., L1 .., L2 .., p1 1, p1 1,
// dvchk ", rebuilt level by level as the outer loops advance. It is at most
// 82 bytes long; a line copies a fixed kCopyBytes of it and keeps what counts.
class LinePrefix {
 public:
  static constexpr size_t kCopyBytes = 96;

  /// Places `piece` after the first `at` bytes; answers where it ends.
  size_t place(size_t at, const std::string& piece) {
    std::memcpy(text_.data() + at, piece.data(), piece.size());
    return at + piece.size();
  }
  const char* data() const { return text_.data(); }

 private:
  std::array<char, kMaxLineBytes> text_{};
};

// Writes one accepted line, "<prefix><dvchk><tail>", to `file`.
void writeLine(OutputFile& file, const LinePrefix& prefix, size_t prefixBytes, int32_t dvchk,
               const ShortText& tail) {
  char* out = file.reserve(kMaxLineBytes);
  std::memcpy(out, prefix.data(), LinePrefix::kCopyBytes);
  out = std::to_chars(out + prefixBytes, out + kMaxLineBytes, dvchk).ptr;
  std::memcpy(out, tail.bytes.data(), tail.bytes.size());
  file.commit(out + tail.size);
}

// On x86-64 the loops are built for several vector widths, and the widest
// that the processor has is chosen when the program starts.
#if defined(__x86_64__) && defined(__GNUC__)
#define BREVANE_WIDEST_VECTORS [[gnu::target_clones("avx512f", "avx2", "default")]]
#else
#define BREVANE_WIDEST_VECTORS
#endif

// The six nested loops; answers the last evaluation's scratch results.
BREVANE_WIDEST_VECTORS ScratchResults runLoops(const Ranges& ranges, const DerivedTables& tables,
                                               const LineText& text, OutputFile& file,
                                               std::ostream& progress) {
  LinePrefix prefix;
  ScratchResults last;

  for (int i = 0; i < kSlots; ++i) {
    progress << '\n' << i * kPercentStep << " % complete" << std::flush;
    const int32_t r1 = ranges.r1[i];
    const double dividendDivR1 = search::div32(278091, r1);
    const size_t afterR1 = prefix.place(0, text.r1Piece[i]);
    for (int j = 0; j < kSlots; ++j) {
      const int32_t r2 = ranges.r2[j];
      const size_t afterR2 = prefix.place(afterR1, text.r2Piece[j]);
      for (int k = 0; k < kSlots; ++k) {
        const int32_t l1 = ranges.l1[k];
        const size_t afterL1 = prefix.place(afterR2, text.l1Piece[k]);
        for (int l = 0; l < kSlots; ++l) {
          const int32_t l2 = ranges.l2[l];
          const double l2DivR1 = search::div32(l2, r1);
          const size_t prefixBytes = prefix.place(afterL1, text.l2Piece[l]);
          for (int a = 0; a < kSlots; ++a) {
            const double m1 = tables.m1[a];
            const int32_t p2 = search::budgetP2(r1, m1, l1, l2);
            // The eleven evaluations of the m2 loop, kept free of branches so
            // the compiler can run them side by side in vector lanes; one spare
            // lane rounds them up to whole vectors and its results are unused.
            Lanes<int32_t> p1;
            Lanes<int32_t> dvchk;
            for (int b = 0; b < kLanes; ++b) {
              p1[b] = search::budgetP1(m1, tables.m2[b], p2, l2DivR1, dividendDivR1);
              dvchk[b] = search::budgetDvchk(tables.m2[b], l2, r1, p1[b], r2);
            }
            // p2 is the same for all eleven; when it fails, so do they all.
            if (search::p2Passes(p2)) {
              for (int b = 0; b < kSlots; ++b) {
                if (search::accepted(p1[b], p2, dvchk[b])) {
                  writeLine(file, prefix, prefixBytes, dvchk[b], text.tablesPiece[a][b]);
                }
              }
            }
            last = {p1[kSlots - 1], p2, dvchk[kSlots - 1]};
          }
        }
      }
      progress << '.' << std::flush;
    }
  }
  return last;
}

}  // namespace

bool AppData::canCalculate() const {
  for (int s = 0; s < kSlots; ++s) {
    if (R1[s] == 0 || L2[s] == 0) return false;
  }
  return true;
}

int AppData::calculate(std::string fileName, std::ostream& progress) {
  OutputFile file;
  if (!file.open(search::outputPathFor(fileName))) return kOutputFileFailed;
  file.append("\t" + fileName + "\n\t" + name + "\n\n");

  const Ranges ranges{R1, R2, L1, L2};
  const DerivedTables tables(ranges);
  const LineText text(ranges, tables);
  const ScratchResults last = runLoops(ranges, tables, text, file, progress);
  p1 = last.p1;
  p2 = last.p2;
  dvchk = last.dvchk;
  return file.close() ? 1 : kOutputFileFailed;
}

}  // namespace brevane
