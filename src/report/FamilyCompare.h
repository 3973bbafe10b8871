// What `brevane compare` writes: a family's comparison rows, one a member,
// as text aligned for a terminal or as CSV, handed on piece by piece so
// that the table of a large family is never held whole.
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
/// first; `refusals[n]` says why member n was not searched (empty when it
/// was), `rows[n]` what its search found.
struct Comparison {
  const std::vector<AppData>& members;
  const std::vector<std::string>& refusals;
  const std::vector<ComparisonRow>& rows;
};

/// The CSV: "name,differs,accepted,distinct,stops_at,windows", a row a
/// member; a member not searched has "not searched: REASON" for stops_at and
/// empty counts.
void writeCompareCsv(const Comparison& comparison,
                     const std::function<void(std::string_view)>& write);

/// The text: the same columns aligned, a header first, names and words to
/// the left, numbers to the right.
void writeCompareText(const Comparison& comparison,
                      const std::function<void(std::string_view)>& write);

}  // namespace brevane::report
