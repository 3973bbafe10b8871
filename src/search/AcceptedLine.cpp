/*
 * Turns the ranges and tables of one search into ready text, so that writing a line only joins
 * pieces. The constructor builds one piece per range slot and one tail per pair of table slots.
 * The at...() calls then string the range pieces into a prefix, and the dvchk and a tail follow
 * it.
 */
#include "search/AcceptedLine.h"

#include <algorithm>

#include "io/TextRules.h"

namespace brevane::search {

namespace {

// Each value of `values` behind `label`, and `tail` after it.
std::array<std::string, AppData::kSlots> labelled(const char* label, const AppData::Range& values,
                                                  const char* tail) {
  std::array<std::string, AppData::kSlots> pieces;
  for (int s = 0; s < AppData::kSlots; ++s) pieces[s] = label + std::to_string(values[s]) + tail;
  return pieces;
}

}  // namespace

// Keeps at most the 32 bytes of the block, so the copy cannot run past it.
AcceptedLines::Piece::Piece(const std::string& text) : size(std::min(text.size(), bytes.size())) {
  std::memcpy(bytes.data(), text.data(), size);
}

namespace {

// What stands before each field, in each form.
struct Labels {
  const char *r1, *r2, *l1, *l2, *ones, *m1, *m2;
};
constexpr Labels kTextLabels = {"r1 ",   ", r2 ", ", L1 ", ", L2 ", ", p1 1, p1 1, dvchk ",
                                ", m1 ", ", m2 "};
// With range values 5, 6, 7 and 8 the prefix becomes "5,6,7,8,1,1,", ready for dvchk.
constexpr Labels kCsvLabels = {"", ",", ",", ",", ",1,1,", ",", ","};

}  // namespace

AcceptedLines::AcceptedLines(const Range& r1, const Range& r2, const Range& l1, const Range& l2,
                             TableValues m1, TableValues m2, LineForm form) {
  const Labels& labels = form == LineForm::kText ? kTextLabels : kCsvLabels;
  r1Piece_ = labelled(labels.r1, r1, "");
  r2Piece_ = labelled(labels.r2, r2, "");
  l1Piece_ = labelled(labels.l1, l1, "");
  l2Piece_ = labelled(labels.l2, l2, labels.ones);
  for (int a = 0; a < kSlots; ++a) {
    const std::string m1Text = labels.m1 + textOfDouble(m1[a]);
    for (int b = 0; b < kSlots; ++b) {
      // Slots a = 2 and b = 3 land at 2 x 11 + 3 = 25, the index writeAt computes.
      tails_[a * kSlots + b] = Piece(m1Text + labels.m2 + textOfDouble(m2[b]) + "\n");
    }
  }
}

}  // namespace brevane::search
