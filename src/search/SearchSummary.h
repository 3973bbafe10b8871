#pragma once

#include <cstdint>
#include <limits>

namespace brevane::search {

/// calculate's answer when its output file could not be opened or fully written.
inline constexpr int kOutputFileFailed = -2;
/// A search's answer when it was asked for a kernel this processor cannot run.
inline constexpr int kKernelUnavailable = -3;

// SearchSummary is what one budget search accepted: how many lines, and the
// smallest and largest value of each field over those lines (the envelope).
// The search fills it as it writes the lines.
struct SearchSummary {
  /// The smallest and largest value of one field.
  struct Span {
    double lowest = std::numeric_limits<double>::infinity();
    double highest = -std::numeric_limits<double>::infinity();
    void add(double value) {
      if (value < lowest) lowest = value;
      if (value > highest) highest = value;
    }
  };

  uint64_t accepted = 0;
  Span r1, r2, l1, l2, dvchk, m1, m2;
};

}  // namespace brevane::search
