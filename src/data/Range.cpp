/*
 * Fills a range with an arithmetic progression and recovers such a fill from stored values.
 */
#include "data/Range.h"

#include <cstdint>
#include <limits>

namespace brevane {

int fillCount(int32_t low, int32_t high, int32_t step) {
  int count = 0;
  // Counting in 64 bits lets value step past the int32_t limits without overflow before the test
  // ends the loop.
  for (int64_t value = low;
       count < kSlots && value <= high && value >= std::numeric_limits<int32_t>::min();
       value += step) {
    ++count;
  }
  return count;
}

int fillRange(Range& range, int32_t low, int32_t high, int32_t step) {
  const int count = fillCount(low, high, step);
  for (int s = 0; s < count; ++s) {
    // The narrowing loses nothing, since fillCount stops before any value outside 32 bits.
    range[static_cast<size_t>(s)] = static_cast<int32_t>(low + int64_t{step} * s);
  }
  return count;
}

std::optional<RangeFill> fillOf(const Range& range) {
  const int64_t step = int64_t{range[1]} - range[0];
  size_t filled = 2;
  while (filled < kSlots && int64_t{range[filled]} - range[filled - 1] == step) ++filled;
  // For 100, 200, 300 and then eight zeros, the step is 100, filled is 3 and high is 300.
  const RangeFill fill{range[0], range[filled - 1], step, static_cast<int>(filled)};
  if (filled == kSlots) return fill;
  // What stops short is a fill only where the rest is one value.
  for (size_t s = filled + 1; s < kSlots; ++s) {
    if (range[s] != range[filled]) return std::nullopt;
  }
  // Equal leading values followed by a different one, such as 5, 5, 0, ..., are not a fill.
  if (step == 0) return std::nullopt;
  return fill;
}

}  // namespace brevane
