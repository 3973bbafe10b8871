// What `brevane solve` writes: the balance windows of an object
// (search/BalanceWindows.h) as text for a person, or as CSV.
#pragma once

#include <string>

#include "registry/AppData.h"
#include "search/BalanceWindows.h"

namespace brevane::report {

/// The CSV form of `solution`: the header row and one row a window.
std::string solveCsv(const search::BalanceSolution& solution);

/// The text form of `solution` for `object`: how many choices can balance,
/// the first 20 with their windows, and which of the object's own L1 and R2
/// values lie in the two windows of one choice together (the combinations
/// the search accepts), or that none do; or why no choice can balance and
/// then the best pair of two ranges that would (pairAdvice).
/// `stateFile` as pairAdvice takes it.
std::string solveText(const AppData& object, const search::BalanceSolution& solution,
                      std::string_view stateFile = {});

}  // namespace brevane::report
