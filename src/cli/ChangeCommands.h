// What to change, from the command line:
//
//   brevane sweep NAME [--range r1|r2|l1|l2] [--steps K] [--by N] [--csv]
//                 [-s FILE] [-o OUT]
//   brevane nearest NAME [--range r1|r2|l1|l2] [--into NEW] [--csv]
//                   [-s FILE] [-o OUT]
//
// sweep counts the lines the search accepts with one range moved by k times
// its step (or N), k from -K to K (10 by default, at most 1000); nearest says
// how far each range must move to balance, or may move and still balance
// (search/RangeShifts.h), and with --into saves a copy of the object with
// that range moved, through the same locked session as copy and set. Both
// write to standard output unless -o says otherwise.
#pragma once

#include <iosfwd>

namespace brevane::cli {

struct Arguments;

/// Runs `brevane sweep`; the exit status as the other commands answer it.
int runSweepCommandLine(const Arguments& parsed, std::ostream& out, std::ostream& err);
/// Runs `brevane nearest`.
int runNearestCommandLine(const Arguments& parsed, std::ostream& out, std::ostream& err);

}  // namespace brevane::cli
