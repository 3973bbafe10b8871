// The page of a family of alternatives: the objects of one saved-state file
// compared with the first of them, and each one's own sections.
#pragma once

#include <string>
#include <vector>

#include "registry/AppData.h"
#include "report/ReportPage.h"

namespace brevane::report {

/// The page of a family of alternatives, `members` in order (at least one),
/// of one saved-state file at one time: a table comparing each with the
/// first (what differs, accepted and distinct lines, where the test stops,
/// how many balance windows), a chart of accepted lines, then each member's
/// part as reportPage draws it, collapsed in a browser and open on paper.
std::string familyPage(const std::vector<ReportInput>& members);

/// `range` in a few words: "100000..600000 by 50000", "all 7", a fill that
/// stopped short ("1..5 by 1, then 5"), or its first distinct values.
std::string rangeWords(const Range& range);

/// What `other` holds that `first` does not, in a few words; "the same
/// values" when nothing but the name differs.
std::string differences(const AppData& first, const AppData& other);

}  // namespace brevane::report
