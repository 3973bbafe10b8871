// The page of a family of alternatives: the objects of one saved-state file
// compared with the first of them, and each one's own sections.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "registry/AppData.h"
#include "registry/FamilyComparison.h"
#include "report/ReportPage.h"

namespace brevane::report {

/// The members whose parts a family page draws unless told otherwise.
inline constexpr size_t kDefaultDetails = 50;
/// The size of a family from which its comparison is sorted.
inline constexpr size_t kSortedFrom = 201;

/// The page of a family of alternatives, `members` in order (at least one),
/// of one saved-state file at one time: a table comparing each with the
/// first (the cells of compare's text, then how far L1 and R2 must or may
/// move to balance), a chart of accepted lines, then each member's
/// part as reportPage draws it, collapsed in a browser and open on paper.
/// Past `details` members that were searched, their parts are left out and
/// a line says how many and how to draw them; from kSortedFrom members on,
/// the comparison is sorted by accepted lines, the first member kept first,
/// and says so.
/// The table and the chart read `rows[n]`, member n's comparison row
/// (comparisonRows, with the shifts); a member's part reads `members[n]`.
std::string familyPage(const std::vector<ReportInput>& members,
                       const std::vector<ComparisonRow>& rows, size_t details = kDefaultDetails);

/// The same page handed to `write` piece by piece as it is made, so that
/// the page of a large family is never held whole.
void writeFamilyPage(const std::vector<ReportInput>& members,
                     const std::vector<ComparisonRow>& rows, size_t details,
                     const std::function<void(std::string_view)>& write);

}  // namespace brevane::report
