#pragma once

#include <cstdint>
#include <limits>

namespace brevane {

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

  /// Counts one accepted line with these fields.
  void add(int32_t r1Value, int32_t r2Value, int32_t l1Value, int32_t l2Value, int32_t dvchkValue,
           double m1Value, double m2Value) {
    ++accepted;
    r1.add(r1Value);
    r2.add(r2Value);
    l1.add(l1Value);
    l2.add(l2Value);
    dvchk.add(dvchkValue);
    m1.add(m1Value);
    m2.add(m2Value);
  }

  uint64_t accepted = 0;
  Span r1, r2, l1, l2, dvchk, m1, m2;
};

}  // namespace brevane
