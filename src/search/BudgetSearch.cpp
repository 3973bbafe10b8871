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

// The accepted line's text, piece by piece, formatted once per search.
struct LineText {
  LineText(const AppData::Range& r1, const AppData::Range& r2, const AppData::Range& l1,
           const AppData::Range& l2, const Table<double>& m1, const Table<double>& m2)
      : r1Piece(labelled("r1 ", r1, "", formatInt)),
        r2Piece(labelled(", r2 ", r2, "", formatInt)),
        l1Piece(labelled(", L1 ", l1, "", formatInt)),
        l2Piece(labelled(", L2 ", l2, ", p1 1, p1 1, dvchk ", formatInt)) {
    Table<std::string> m1Piece = labelled(", m1 ", m1, "", formatDouble);
    Table<std::string> m2Piece = labelled(", m2 ", m2, "\n", formatDouble);
    for (int a = 0; a < kSlots; ++a) {
      for (int b = 0; b < kSlots; ++b) tablesPiece[a][b] = m1Piece[a] + m2Piece[b];
    }
  }

  Table<std::string> r1Piece, r2Piece, l1Piece, l2Piece;
  Table<Table<std::string>> tablesPiece;
};

// The start of the current line, "r1 .., r2 .., L1 .., L2 .., p1 1, p1 1,
// dvchk ", rebuilt level by level as the outer loops advance.
class LinePrefix {
 public:
  /// Places `piece` after the first `at` bytes; answers where it ends.
  size_t place(size_t at, const std::string& piece) {
    std::memcpy(text_.data() + at, piece.data(), piece.size());
    return at + piece.size();
  }
  const char* data() const { return text_.data(); }

 private:
  std::array<char, kMaxLineBytes> text_{};
};

char* copyText(char* out, const std::string& text) {
  std::memcpy(out, text.data(), text.size());
  return out + text.size();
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

  Table<double> m1Table;
  Table<double> m2Table;
  for (int s = 0; s < kSlots; ++s) {
    m1Table[s] = search::m1TableValue(R1[s]);
    m2Table[s] = search::m2TableValue(L2[s]);
  }
  const LineText text(R1, R2, L1, L2, m1Table, m2Table);
  LinePrefix prefix;

  // The scratch results of the latest evaluation; stored in the object at the end.
  int32_t lastP1 = 0;
  int32_t lastP2 = 0;
  int32_t lastDvchk = 0;

  for (int i = 0; i < kSlots; ++i) {
    progress << '\n' << i * kPercentStep << " % complete" << std::flush;
    const int32_t r1 = R1[i];
    const double dividendDivR1 = search::div32(278091, r1);
    const size_t afterR1 = prefix.place(0, text.r1Piece[i]);
    for (int j = 0; j < kSlots; ++j) {
      const int32_t r2 = R2[j];
      const size_t afterR2 = prefix.place(afterR1, text.r2Piece[j]);
      for (int k = 0; k < kSlots; ++k) {
        const int32_t l1 = L1[k];
        const size_t afterL1 = prefix.place(afterR2, text.l1Piece[k]);
        for (int l = 0; l < kSlots; ++l) {
          const int32_t l2 = L2[l];
          const double l2DivR1 = search::div32(l2, r1);
          const size_t prefixBytes = prefix.place(afterL1, text.l2Piece[l]);
          for (int a = 0; a < kSlots; ++a) {
            const double m1 = m1Table[a];
            const int32_t p2 = search::budgetP2(r1, m1, l1, l2);
            for (int b = 0; b < kSlots; ++b) {
              const double m2 = m2Table[b];
              const int32_t p1 = search::budgetP1(m1, m2, p2, l2DivR1, dividendDivR1);
              const int32_t dvchk = search::budgetDvchk(m2, l2, r1, p1, r2);
              if (search::accepted(p1, p2, dvchk)) {
                char* out = file.reserve(kMaxLineBytes);
                std::memcpy(out, prefix.data(), prefixBytes);
                out = std::to_chars(out + prefixBytes, out + kMaxLineBytes, dvchk).ptr;
                file.commit(copyText(out, text.tablesPiece[a][b]));
              }
              lastP1 = p1;
              lastP2 = p2;
              lastDvchk = dvchk;
            }
          }
        }
      }
      progress << '.' << std::flush;
    }
  }

  p1 = lastP1;
  p2 = lastP2;
  dvchk = lastDvchk;
  return file.close() ? 1 : kOutputFileFailed;
}

}  // namespace brevane
