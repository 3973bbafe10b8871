// The report page's section "What to change": each range's sweep as a small
// bar chart of accepted lines against the shift (the object itself marked,
// the axis in the range's units), and each range's nearest shift or margin
// as a table; and what the family page's comparison says of L1 and r2.
#pragma once

#include <string>
#include <vector>

#include "registry/AppData.h"
#include "report/ChangeText.h"

namespace brevane::report {

/// The sweeps of the page: each range by its own step, ten steps each way;
/// a range without a step (slot 1 holding slot 0's value) is left out.
std::vector<RangeSweep> pageSweeps(const AppData& object);

/// One sweep's bar chart.
std::string sweepChart(const RangeSweep& sweep);

/// The section, for `object` (which must have no 0 in R1 or L2), whose
/// search accepted `accepted` lines.
std::string changeSection(const AppData& object, uint64_t accepted);

/// The nearest shift or margin of one range in a few words, for a table:
/// "+1,250", "-1,791..+3,709", "none".
std::string shiftCell(const search::NearestShift& shift);

}  // namespace brevane::report
