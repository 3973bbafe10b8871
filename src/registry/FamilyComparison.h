// One comparison row per member of a family, as numbers: what its search
// accepted, where its test stops, how many balance windows it has, and, for
// the family page, how far L1 and R2 may or must move. The members run on a
// crew, each one's windows solved once; `compare`, the family page and the
// Python module read the same rows.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "registry/AppData.h"
#include "search/BalanceWindows.h"
#include "search/RangeShifts.h"
#include "search/SearchSummary.h"

namespace brevane {

/// Where the acceptance test stops for a member: it accepts, or no
/// evaluation passes p2, p1 or dvchk.
enum class TestStop { kAccepts, kP2, kP1, kDvchk };

/// Where the test stops for a search with `funnel` that accepted `accepted`.
TestStop stopOf(const search::SearchFunnel& funnel, uint64_t accepted);

/// The comparison CSV's word for `stop`: "accepts", "p2", "p1" or "dvchk".
std::string_view stopWord(TestStop stop);

/// One member's row. A member not searched has `searched` false and the
/// rest empty.
struct ComparisonRow {
  bool searched = false;
  search::SearchSummary summary;
  /// The funnel, whole for the members with details and those that accept
  /// nothing; of the others only dvchkPassed, their count, which is all
  /// that `stop` takes from it.
  search::SearchFunnel funnel;
  TestStop stop = TestStop::kAccepts;
  uint64_t windows = 0;
  /// The nearest shift or margin of L1 and of R2, where asked for.
  search::NearestShift l1Shift, r2Shift;
  /// The search's counts and the balance windows themselves, for the
  /// members whose own part is drawn.
  std::unique_ptr<search::SearchCounts> counts;
  std::unique_ptr<search::BalanceSolution> balance;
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

/// The rows of `members`, those whose `searched` is false left empty, in
/// the members' order whatever thread made which.
std::vector<ComparisonRow> comparisonRows(const std::vector<AppData>& members,
                                          const std::vector<bool>& searched,
                                          const ComparisonRequest& request);

/// Why `member` cannot be searched, in the words a family's command names
/// it with ("R1 and L2 must hold no 0"); empty when it can.
std::string searchRefusal(const AppData& member);

/// The words of the CSV's "differs" column: "(the first)" for the first
/// member, else what it holds that the first does not.
std::string differsWords(const std::vector<AppData>& members, size_t n);

}  // namespace brevane
