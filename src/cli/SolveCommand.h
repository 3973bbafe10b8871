// `brevane solve NAME [-s FILE] [--csv] [-o OUT]`: which L1 and r2 values
// would balance the first object of that name, for each of its choices of
// r1, L2, m1 and m2 (search/BalanceWindows.h), as text or CSV, on standard
// output unless -o says otherwise.
#pragma once

#include <iosfwd>

namespace brevane::cli {

struct Arguments;

/// Runs the command; the exit status as the other commands answer it.
int runSolveCommandLine(const Arguments& parsed, std::ostream& out, std::ostream& err);

}  // namespace brevane::cli
