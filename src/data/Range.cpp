/*
 * Counts first and stores afterwards, so a fill touches exactly the slots that the count allows.
 */
#include "data/Range.h"

#include <cstdint>
#include <limits>

namespace brevane {

int fillCount(int32_t low, int32_t high, int32_t step) {
  int count = 0;
  // Held in 64 bits, so that stepping past INT32_MAX ends the loop instead of overflowing.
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
    range[static_cast<size_t>(s)] = static_cast<int32_t>(low + int64_t{step} * s);
  }
  return count;
}

}  // namespace brevane
