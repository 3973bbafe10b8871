// The report page's section "What to change": each range's sweep as a small
// bar chart of its lines against the shift, the distinct ones among them
// drawn over all (the object itself marked, the axis in the range's units);
// each range's nearest shift or margin as a table; and a map of two ranges
// moved at once: for an object that accepts nothing, around the nearest pair
// of all six pairs of ranges, for one that balances, of L1 and R2 around it.
// The result's advice after the funnel is made from the same answers, so
// that the page says one thing of each range.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "registry/AppData.h"
#include "report/ChangeText.h"
#include "report/Charts.h"
#include "search/PairShifts.h"

namespace brevane::report {

/// The sweeps of the page: each range by its own step, ten steps each way;
/// a range without a step (slot 1 holding slot 0's value) is left out.
std::vector<RangeSweep> pageSweeps(const AppData& object);

/// One sweep's bar chart.
std::string sweepChart(const RangeSweep& sweep);

/// The steps each way within which the page looks for a pair.
inline constexpr int kPagePairSteps = 100;

/// What the section answers of an object, found once for the section and
/// for the result's advice.
struct ChangeAnswers {
  uint64_t accepted = 0;             ///< the object's own count
  std::vector<RangeNearest> ranges;  ///< R1, R2, L1, L2
  search::RangesPair map;            ///< the two ranges the map draws
};

/// The answers for `object` (which must have no 0 in R1 or L2), whose search
/// accepted `accepted` lines.
ChangeAnswers changeAnswers(const AppData& object, uint64_t accepted);

/// What the result says to do for an object that accepts nothing: which
/// ranges balance moved alone, or else the nearest pair, or that neither
/// does.
std::string changeAdvice(const ChangeAnswers& answers);

/// The map of the answers' two ranges: around the object, ten steps each
/// way at least, wide enough to hold the pair with five steps beyond it.
PairMap pageMap(const AppData& object, const search::RangesPair& pair);

/// The section.
std::string changeSection(const AppData& object, const ChangeAnswers& answers);

/// The nearest shift or margin of one range in a few words, for a table:
/// "+1,250", "-1,791..+3,709", "none".
std::string shiftCell(const search::NearestShift& shift);

}  // namespace brevane::report
