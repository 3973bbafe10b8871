#include "data/ValueWords.h"

#include <algorithm>
#include <cstddef>
#include <vector>

#include "data/Direction.h"
#include "data/Volumes.h"

namespace brevane {

std::string rangeWords(const Range& range) {
  const int64_t step = int64_t{range[1]} - range[0];
  bool progression = step != 0;
  for (size_t s = 2; s < kSlots; ++s) progression &= int64_t{range[s]} - range[s - 1] == step;
  if (progression) {
    return std::to_string(range[0]) + ".." + std::to_string(range[kSlots - 1]) + " by " +
           std::to_string(step);
  }
  // A fill that stopped short: a progression, then the slots it left alike.
  size_t filled = 2;
  while (filled < kSlots && step != 0 && int64_t{range[filled]} - range[filled - 1] == step) {
    ++filled;
  }
  if (step != 0 && std::all_of(range.begin() + static_cast<std::ptrdiff_t>(filled), range.end(),
                               [&](int32_t value) { return value == range[filled]; })) {
    return std::to_string(range[0]) + ".." + std::to_string(range[filled - 1]) + " by " +
           std::to_string(step) + ", then " + std::to_string(range[filled]);
  }
  std::vector<int32_t> distinct;
  for (int32_t value : range) {
    if (std::find(distinct.begin(), distinct.end(), value) == distinct.end()) {
      distinct.push_back(value);
    }
  }
  if (distinct.size() == 1) return "all " + std::to_string(distinct[0]);
  std::string words;
  for (size_t n = 0; n < std::min<size_t>(distinct.size(), 4); ++n) {
    words += (n == 0 ? "" : ", ") + std::to_string(distinct[n]);
  }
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
