#include "search/AcceptedLine.h"

#include <algorithm>
#include <cstdio>

namespace brevane::search {

namespace {

// The number-to-text rule for doubles: printf's %g.
std::string formatDouble(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", value);
  return text;
}

// Each value of `values` behind `label`, and `tail` after it.
std::array<std::string, AppData::kSlots> labelled(const char* label, const AppData::Range& values,
                                                  const char* tail) {
  std::array<std::string, AppData::kSlots> pieces;
  for (int s = 0; s < AppData::kSlots; ++s) pieces[s] = label + std::to_string(values[s]) + tail;
  return pieces;
}

}  // namespace

AcceptedLines::Piece::Piece(const std::string& text) : size(std::min(text.size(), bytes.size())) {
  std::memcpy(bytes.data(), text.data(), size);
}

AcceptedLines::AcceptedLines(const Range& r1, const Range& r2, const Range& l1, const Range& l2,
                             TableValues m1, TableValues m2)
    : r1Piece_(labelled("r1 ", r1, "")),
      r2Piece_(labelled(", r2 ", r2, "")),
      l1Piece_(labelled(", L1 ", l1, "")),
      l2Piece_(labelled(", L2 ", l2, ", p1 1, p1 1, dvchk ")) {
  for (int a = 0; a < kSlots; ++a) {
    const std::string m1Text = ", m1 " + formatDouble(m1[a]);
    for (int b = 0; b < kSlots; ++b) {
      tablesPiece_[a][b] = Piece(m1Text + ", m2 " + formatDouble(m2[b]) + "\n");
    }
  }
}

}  // namespace brevane::search
