#include "data/Range.h"

#include <cstdint>
#include <limits>

namespace brevane {

int fillRange(Range& range, int32_t low, int32_t high, int32_t step) {
  int stored = 0;
  for (int64_t value = low;
       stored < kSlots && value <= high && value >= std::numeric_limits<int32_t>::min();
       value += step) {
    range[static_cast<size_t>(stored++)] = static_cast<int32_t>(value);
  }
  return stored;
}

}  // namespace brevane
