#pragma once

#include <array>
#include <cstdint>
#include <limits>

namespace brevane::search {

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
};

// SearchCounts is what a report draws of one search: how many accepted lines
// hold each slot of each of the six values of a line (r1, r2, L1, L2, m1,
// m2), each pair of slots of each pair of them, and a dvchk in each bin of
// its window. The search fills it as it finds the lines, block by block.
struct SearchCounts {
  static constexpr int kSlots = 11;
  static constexpr int kValues = 6;  // r1, r2, L1, L2, m1, m2
  static constexpr int kPairs = kValues * (kValues - 1) / 2;
  static constexpr int kBins = 40;  // of 10,000 each over -379265..20734
  static constexpr int32_t kBinWidth = 10000;
  using Slots = std::array<uint64_t, kSlots>;

  /// The index of the pair of values u < v, in the order (0,1), (0,2) ... (4,5).
  static constexpr int pairIndex(int u, int v) {
    return u * (2 * kValues - u - 1) / 2 + (v - u - 1);
  }

  std::array<Slots, kValues> bySlot{};
  std::array<std::array<Slots, kSlots>, kPairs> byPair{};  // [pair][slot of u][slot of v]
  std::array<uint64_t, kBins> dvchkBins{};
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
