#pragma once

#include <cstdint>
#include <limits>

namespace brevane::search {

/// calculate's answer when its output file could not be opened or fully written.
inline constexpr int kOutputFileFailed = -2;
/// A search's answer when it was asked for a kernel this processor cannot run.
inline constexpr int kKernelUnavailable = -3;

// SearchSummary is what one budget search accepted: how many lines (and how
// many distinct ones), and the smallest and largest value of each field over
// those lines (the envelope). The search fills it as it writes the lines.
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
  /// Accepted lines with distinct texts: fewer than `accepted` when a value
  /// repeats in a range or a derived table.
  uint64_t distinct = 0;
  Span r1, r2, l1, l2, dvchk, m1, m2;
  /// When the output file could not be written: the errno, if there was one.
  int outputError = 0;
};

// SearchFunnel is where the acceptance test stops, counted in evaluations of
// the 1,771,561: how many give p2 = 1, how many of those p1 = 1 as well, and
// how many of those a dvchk within its window (the accepted ones).
struct SearchFunnel {
  uint64_t p2Passed = 0;
  uint64_t p1Passed = 0;
  uint64_t dvchkPassed = 0;
};

}  // namespace brevane::search
