// The fewest steps of a pair of ranges that balance, without a yes or no per
// cell: what each shift of R1 and of L2 makes of the windows' terms is made
// once (its distinct values and derived table), and for each shift of the
// divisors in the pair the windows are made once from those parts; a move of
// L1 or R2 then needs no cell at all, since the steps that bring one of its
// values into a window are an interval's nearest point to 0.
//
//   const PairParts parts(values, 100);
//   const std::optional<int> fewest = parts.fewestSteps({RangeId::kR1, 1},
//                                                       {RangeId::kL1, 1000}, 201);
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "data/ObjectValues.h"
#include "search/PairShifts.h"

namespace brevane::search {

class PairParts {
 public:
  /// The parts of `object` (no 0 in R1 or L2) for shifts of up to `steps`
  /// steps each way, each range in steps of the size `sizes` gives it (in
  /// the order of kRanges), its nearestStep where that is 0. A step below 0
  /// is taken as its size: cell (i, j) of it is cell (-i, j) of its size,
  /// and only the fewest steps are asked.
  PairParts(const ObjectValues& object, int steps, std::array<int64_t, 4> sizes = {});

  /// The fewest steps |i| + |j| below `below` with which `a` moved by i of
  /// its steps and `b` by j of its own (|i|, |j| at most the steps given)
  /// balances the object; nullopt when none below `below` does. `a` and `b`
  /// move in the steps the parts were made for.
  std::optional<int> fewestSteps(PairRange a, PairRange b, int below) const;

  /// R1 or L2 moved by one shift: what the windows take of it.
  struct Divisor {
    bool possible = false;        ///< within 32 bits and no 0
    std::vector<int32_t> values;  ///< distinct, ascending
    std::vector<int32_t> table;   ///< its derived table (m1 or m2), distinct, ascending
  };

  /// L1 or R2 as it is, and the steps its shifts may take.
  struct Moving {
    std::vector<int32_t> values;  ///< distinct, ascending
    int64_t step = 1;
    int64_t lowest = 0, highest = 0;  ///< the steps that keep it in 32 bits, within ±steps
  };

 private:
  // The fewest steps of the moving ranges (L1 if `movesL1`, R2 if `movesR2`;
  // the other as it is) that bring one of each into the windows of the
  // divisors' parts; nullopt when none does, or none below `below`.
  std::optional<int> fewestMoves(const Divisor& r1, const Divisor& l2, bool movesL1, bool movesR2,
                                 int below) const;

  int steps_;
  std::vector<Divisor> r1_, l2_;  // by shift index, steps_ the object's own
  Moving l1_, r2_;
};

}  // namespace brevane::search
