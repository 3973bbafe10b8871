#include "registry/NearestCandidate.h"

#include <algorithm>
#include <cctype>
#include <utility>

namespace brevane {

namespace {

bool isBlank(unsigned char c) {
  return std::isspace(c) != 0;
}

char lowered(unsigned char c) {
  return static_cast<char>(std::tolower(c));
}

}  // namespace

size_t editDistanceWithin(std::string_view a, std::string_view b, size_t limit) {
  const size_t beyond = limit + 1;
  if (a.size() < b.size()) std::swap(a, b);
  if (a.size() - b.size() > limit) return beyond;
  // Row by row of `a`, only the cells within `limit` of the diagonal: any
  // other lies further than `limit` edits. Cells outside the band hold `beyond`.
  std::vector<size_t> previous(b.size() + 1, beyond), current(b.size() + 1, beyond);
  for (size_t j = 0; j <= std::min(b.size(), limit); ++j) previous[j] = j;
  for (size_t i = 1; i <= a.size(); ++i) {
    const size_t low = i > limit ? i - limit : 0;
    const size_t high = std::min(b.size(), i + limit);
    size_t rowLeast = beyond;
    if (low == 0) {
      current[0] = i;
      rowLeast = i;
    } else {
      current[low - 1] = beyond;
    }
    for (size_t j = std::max<size_t>(low, 1); j <= high; ++j) {
      const size_t changed = previous[j - 1] + (a[i - 1] == b[j - 1] ? 0 : 1);
      const size_t cell = std::min({changed, previous[j] + 1, current[j - 1] + 1, beyond});
      current[j] = cell;
      rowLeast = std::min(rowLeast, cell);
    }
    // Every later row is at least this row's least.
    if (rowLeast >= beyond) return beyond;
    std::swap(previous, current);
  }
  return std::min(previous[b.size()], beyond);
}

NearestCandidate::NearestCandidate(std::string_view typed, size_t edits)
    : typed_(typed), edits_(edits), bestRank_(edits + 1) {
  for (unsigned char c : typed) {
    if (!isBlank(c)) foldedTyped_ += lowered(c);
  }
}

bool NearestCandidate::foldsToTyped(std::string_view candidate) const {
  // Folding only drops characters: a candidate shorter than the folded typed
  // text cannot fold to it.
  if (candidate.size() < foldedTyped_.size()) return false;
  size_t matched = 0;
  for (unsigned char c : candidate) {
    if (isBlank(c)) continue;
    if (matched == foldedTyped_.size() || lowered(c) != foldedTyped_[matched]) return false;
    ++matched;
  }
  return matched == foldedTyped_.size();
}

void NearestCandidate::consider(std::string_view candidate) {
  if (candidate == typed_) return;
  size_t rank = 0;
  if (!foldsToTyped(candidate)) {
    // Past one of case or blanks, only another such can change the answer;
    // past one of n edits, only one of n edits or fewer.
    const size_t within = std::min(edits_, bestRank_);
    if (within == 0) return;
    rank = editDistanceWithin(candidate, typed_, within);
    if (rank > within) return;
  }
  if (rank < bestRank_) {
    bestRank_ = rank;
    best_.assign(candidate);
    tied_ = false;
  } else if (candidate != best_) {
    tied_ = true;
  }
}

const std::string& NearestCandidate::meant() const {
  static const std::string kNone;
  return tied_ ? kNone : best_;
}

}  // namespace brevane
