// `brevane solve NAME [-s FILE] [--csv] [-o OUT]`: which L1 and r2 values
// would balance the first object of that name, for each of its choices of
// r1, L2, m1 and m2 (search/BalanceWindows.h), as text or CSV, on standard
// output unless -o says otherwise.
#pragma once

#include <iosfwd>
#include <span>
#include <string>
#include <string_view>

#include "registry/AppData.h"
#include "search/BalanceWindows.h"

namespace brevane::cli {

/// Runs the command; the exit status as the other commands answer it.
int runSolveCommandLine(std::span<const std::string_view> args, std::ostream& err);

/// The CSV form of `solution`: the header row and one row a window.
std::string solveCsv(const search::BalanceSolution& solution);

/// The text form of `solution` for `object`: how many choices can balance,
/// the first 20 with their windows, and which of the object's own L1 and R2
/// values lie in a window; or why none can.
std::string solveText(const AppData& object, const search::BalanceSolution& solution);

}  // namespace brevane::cli
