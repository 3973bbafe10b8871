// The "did you mean" of a slip: which of the names, commands or options
// there are a person most likely meant by one that is not there.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace brevane {

/// How many edits apart an object's name may be from the one typed and
/// still be suggested.
inline constexpr size_t kNameSlipEdits = 2;

/// The edit distance (insertions, deletions and changes of one byte) between
/// `a` and `b` when it is at most `limit`, or else `limit` + 1; in time
/// proportional to the shorter length times `limit`, and at once when the
/// lengths alone differ by more.
size_t editDistanceWithin(std::string_view a, std::string_view b, size_t limit);

/// Looks through candidates one at a time for the one nearest to `typed`:
/// one that differs from it only in case or blanks comes before any other,
/// then the one of fewest edits, up to `edits`. Two different candidates as
/// near say nothing of which was meant, and give no answer. A candidate equal
/// to `typed` is not a slip of it and is passed over. A candidate whose length
/// alone rules it out costs no more than that comparison.
class NearestCandidate {
 public:
  NearestCandidate(std::string_view typed, size_t edits);

  void consider(std::string_view candidate);

  /// The nearest candidate, or empty when none is near enough or two are as near.
  const std::string& meant() const;

 private:
  // True when `candidate` with its blanks dropped and in lower case is `typed` so.
  bool foldsToTyped(std::string_view candidate) const;

  std::string typed_;
  std::string foldedTyped_;
  size_t edits_;
  // 0 for a candidate of case or blanks, else its edits; edits_ + 1 for none.
  size_t bestRank_;
  std::string best_;
  bool tied_ = false;
};

/// The nearest of `candidates` to `typed`, as NearestCandidate finds it.
template <typename Candidates>
std::string nearestCandidate(std::string_view typed, const Candidates& candidates, size_t edits) {
  NearestCandidate nearest(typed, edits);
  for (const auto& candidate : candidates) nearest.consider(candidate);
  return nearest.meant();
}

}  // namespace brevane
