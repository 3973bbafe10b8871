#include "search/AcceptedLines.h"

#include "data/TextRules.h"

namespace brevane::search {

namespace {

// Each value of `values` behind `label`, and `tail` after it.
std::array<std::string, kSlots> labelled(std::string_view label, const Range& values,
                                         std::string_view tail) {
  std::array<std::string, kSlots> pieces;
  for (int s = 0; s < kSlots; ++s) {
    pieces[s] = std::string(label) + std::to_string(values[s]) + std::string(tail);
  }
  return pieces;
}

}  // namespace

// On refusal size stays 0 and bytes stays zeroed, so a writer would add nothing for this tail.
LinePiece::LinePiece(std::string_view text) : fits(text.size() <= kBytes) {
  if (!fits) return;
  size = text.size();
  std::memcpy(bytes.data(), text.data(), size);
}

AcceptedLines::AcceptedLines(const Range& r1, const Range& r2, const Range& l1, const Range& l2,
                             TableValues m1, TableValues m2, LineForm form) {
  const LineLabels& labels = form == LineForm::kText ? kTextLabels : kCsvLabels;
  // p1 and p2 are 1 in every accepted line: they belong to the prefix.
  const std::string ones =
      std::string(labels.p1) + "1" + std::string(labels.p2) + "1" + std::string(labels.dvchk);
  r1Piece_ = labelled(labels.r1, r1, "");
  r2Piece_ = labelled(labels.r2, r2, "");
  l1Piece_ = labelled(labels.l1, l1, "");
  l2Piece_ = labelled(labels.l2, l2, ones);
  // Each table value's text once, the 121 tails put together from them.
  std::array<std::string, kSlots> m2Texts;
  for (int b = 0; b < kSlots; ++b) {
    m2Texts[b] = std::string(labels.m2) + textOfDouble(m2[b]) + "\n";
  }
  for (int a = 0; a < kSlots; ++a) {
    const std::string m1Text = std::string(labels.m1) + textOfDouble(m1[a]);
    for (int b = 0; b < kSlots; ++b) tails_[a * kSlots + b] = LinePiece(m1Text + m2Texts[b]);
  }
}

}  // namespace brevane::search
