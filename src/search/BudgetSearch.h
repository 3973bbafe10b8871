// The budget search of one object, with a chosen kernel: AppData::calculate
// runs it with the fastest kernel, and the tests run every kernel the
// processor has.
#pragma once

#include <iosfwd>
#include <string>

#include "data/AppData.h"
#include "search/SearchKernel.h"

namespace brevane::search {

/// What one search gave.
struct SearchResult {
  int status;             ///< 1, or kOutputFileFailed
  bool searched;          ///< false when the output file did not open
  LastEvaluation last;    ///< the last evaluation's results, when searched
  SearchSummary summary;  ///< what it accepted
};

/// Writes the output heading and every accepted line of `object`'s search to
/// `fileName` ("app.csv" when empty), and the progress display to `progress`.
SearchResult runBudgetSearch(const AppData& object, const std::string& fileName,
                             std::ostream& progress, Kernel kernel);

}  // namespace brevane::search
