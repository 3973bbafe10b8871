/*
 * Describes the values of an object in short phrases. differences compares two objects part by
 * part, first the ranges in the order of kRanges, then volumes and direction, and words a
 * differing range through rangeWords. It writes only what the second object holds, so swapping the
 * arguments changes the text.
 */
#include "data/ValueWords.h"

#include <algorithm>
#include <cstddef>
#include <vector>

#include "data/Direction.h"
#include "data/Volumes.h"

namespace brevane {

std::string rangeWords(const Range& range) {
  const std::optional<RangeFill> fill = fillOf(range);
  // A step of 0 is left to the code below, which words equal slots as "all 7".
  if (fill && fill->step != 0) {
    std::string words = std::to_string(fill->low) + ".." + std::to_string(fill->high) + " by " +
                        std::to_string(fill->step);
    // A fill that stopped short: the slots it left alike.
    if (fill->filled < kSlots) words += ", then " + std::to_string(range[fill->filled]);
    return words;
  }
  std::vector<int32_t> distinct;
  for (int32_t value : range) {
    // Keeps first-seen order: 3, 3, 1, 3 gives "3, 1".
    if (std::find(distinct.begin(), distinct.end(), value) == distinct.end()) {
      distinct.push_back(value);
    }
  }
  if (distinct.size() == 1) return "all " + std::to_string(distinct[0]);
  std::string words;
  for (size_t n = 0; n < std::min<size_t>(distinct.size(), 4); ++n) {
    words += (n == 0 ? "" : ", ") + std::to_string(distinct[n]);
  }
  // The dots appear only from a fifth distinct value on.
  return distinct.size() > 4 ? words + ", ..." : words;
}

std::string differences(const ObjectValues& first, const ObjectValues& other) {
  std::string words;
  const auto add = [&words](const std::string& what) {
    words += (words.empty() ? "" : "; ") + what;
  };
  for (const RangeInfo& range : kRanges) {
    if (first.range(range.id) != other.range(range.id)) {
      add(std::string(range.label) + " " + rangeWords(other.range(range.id)));
    }
  }
  if (first.volumes != other.volumes) add(volumesText(other.volumes));
  if (first.direction != other.direction) add("downdrift " + directionText(other.direction));
  return words.empty() ? "the same values" : words;
}

}  // namespace brevane
