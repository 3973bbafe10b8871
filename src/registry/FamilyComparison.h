// One comparison row per member of a family, as numbers: who it is, what
// its search accepted, where its test stops, how many balance windows it
// has, how far L1 and R2 may or must move, and its ranges' ends and steps.
// The members run on a crew, each one's windows solved once; `compare`'s
// text and CSV, the family page and the Python module read the same rows,
// and word them with data/ComparisonWords.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/ComparisonWords.h"
#include "registry/AppData.h"
#include "search/BalanceWindows.h"
#include "search/RangeShifts.h"
#include "search/SearchSummary.h"

namespace brevane {

/// Where the test stops for a search with `funnel` that accepted `accepted`.
TestStop stopOf(const search::SearchFunnel& funnel, uint64_t accepted);

/// One member's row. A member not searched has its identity and its
/// ranges, the rest empty.
struct ComparisonRow {
  /// The member's place in the family; the first, 0, is what the others
  /// are compared with.
  size_t member = 0;
  /// Why it was not searched; empty when it was.
  std::string refusal;
  bool searched() const { return refusal.empty(); }

  search::SearchSummary summary;
  /// The funnel, whole for the members with details and those that accept
  /// nothing; of the others only dvchkPassed, their count, which is all
  /// that `stop` takes from it.
  search::SearchFunnel funnel;
  TestStop stop = TestStop::kAccepts;
  uint64_t windows = 0;
  /// The nearest shift or margin of L1 and of R2, where asked for.
  search::NearestShift l1Shift, r2Shift;
  /// R1, R2, L1 and L2 as fills, in RangeId order; nullopt for a range
  /// that no fill makes.
  std::array<std::optional<RangeFill>, 4> ranges;
  /// The search's counts and the balance windows themselves, for the
  /// members whose own part is drawn.
  std::unique_ptr<search::SearchCounts> counts;
  std::unique_ptr<search::BalanceSolution> balance;

  /// The shift of L1 or R2, as kShiftedRanges names them.
  const search::NearestShift& shiftOf(RangeId range) const {
    return range == RangeId::kL1 ? l1Shift : r2Shift;
  }
};

/// What the rows are to hold, and how they are made.
struct ComparisonRequest {
  /// The L1 and R2 shifts of every member searched.
  bool shifts = false;
  /// The counts and windows of the first `withDetails` members searched.
  size_t withDetails = 0;
  unsigned threads = 1;
  /// Called on this thread as the members are done, with how many are.
  std::function<void(size_t done)> progress = {};
};

/// The rows of `members`, in their order whatever thread made which; a
/// member whose `refusals[n]` is not empty is not searched, its row saying
/// why.
std::vector<ComparisonRow> comparisonRows(const std::vector<AppData>& members,
                                          const std::vector<std::string>& refusals,
                                          const ComparisonRequest& request);

/// Which ranges hold other values in some member than in the first, in
/// RangeId order: the ranges a comparison gives as numbers.
std::array<bool, 4> rangesThatVary(const std::vector<AppData>& members);

/// Why `member` cannot be searched, in the words a family's command names
/// it with ("R1 and L2 must hold no 0"); empty when it can.
std::string searchRefusal(const AppData& member);

}  // namespace brevane
