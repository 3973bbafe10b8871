// What `brevane compare` writes: a family's comparison rows, one a member,
// as text aligned for a terminal or as CSV, handed on piece by piece so
// that the table of a large family is never held whole. The cells are
// worded here and in data/ComparisonWords, for the page too.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "registry/AppData.h"
#include "registry/FamilyComparison.h"

namespace brevane::report {

/// The widest the text's name column grows: a longer name stands on a line
/// of its own above its row, so that one long name does not widen every row.
inline constexpr size_t kNameColumnCap = 40;

/// A family's comparison: `members` (at least one), each compared with the
/// first, and `rows[n]` what member n's search found (comparisonRows, with
/// the shifts for the CSV).
struct Comparison {
  const std::vector<AppData>& members;
  const std::vector<ComparisonRow>& rows;
};

/// The heading a person reads of a CSV column: "stops at" for "stops_at".
std::string headingOf(std::string_view column);

/// The CSV, a row a member: kComparisonColumns ("name,differs,accepted,
/// distinct,stops_at,windows," then the ends of L1's and R2's shift to
/// balance), then each range that varies in the family as the fill that
/// makes it (r1_low,r1_high,r1_step, ... in the order R1, R2, L1, L2: the
/// numbers of "LOW..HIGH by STEP" in the differs words). A member not
/// searched has "not searched: REASON" for stops_at and empty counts and
/// shifts; a shift that no move balances and a range that no fill makes
/// are empty too.
void writeCompareCsv(const Comparison& comparison,
                     const std::function<void(std::string_view)>& write);

/// The text: the CSV's first six columns aligned, a header first, names and
/// words to the left, numbers to the right.
void writeCompareText(const Comparison& comparison,
                      const std::function<void(std::string_view)>& write);

}  // namespace brevane::report
