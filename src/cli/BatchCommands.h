// The commands of the command line that work without the console:
//
//   brevane show NAME [-s FILE]
//   brevane search NAME [-s FILE] [-o OUT] [--csv]
//   brevane report NAME [-s FILE] [-o OUT]
//   brevane csv [IN] [-o OUT]
//
// Each writes its results to standard output or OUT, and its messages (one
// line, "brevane: ...") to standard error, and answers the exit status: 0, 1
// when it failed, 2 for a usage error.
#pragma once

#include <iosfwd>

namespace brevane::cli {

struct Arguments;

/// `brevane search`: the budget search of the first object of that name in the
/// saved-state file, in the text form that "cl" writes or in CSV.
int runSearchCommandLine(const Arguments& parsed, std::ostream& out, std::ostream& err);

/// `brevane show`: everything of the first object of that name in the
/// saved-state file: name, direction, volumes, the ranges and derived tables
/// slot by slot, and whether it can be searched.
int runShowCommandLine(const Arguments& parsed, std::ostream& out, std::ostream& err);

/// `brevane report`: the search of the first object of that name drawn as one
/// HTML page (report.html unless -o says otherwise).
/// `brevane compare NAME... | --all [--csv] [-s FILE] [-o OUT]`: the
/// family's comparison table, as text or CSV, on standard output unless -o
/// says otherwise.
int runCompareCommandLine(const Arguments& parsed, std::ostream& out, std::ostream& err);

int runReportCommandLine(const Arguments& parsed, std::ostream& out, std::ostream& err);

/// `brevane csv`: a search output file converted to CSV.
int runCsvCommandLine(const Arguments& parsed, std::ostream& out, std::ostream& err);

}  // namespace brevane::cli
