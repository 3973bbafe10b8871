// The budget search of one object, with a chosen kernel: AppData::calculate
// runs it with the fastest kernel, and the tests run every kernel the
// processor has.
#pragma once

#include <iosfwd>
#include <string>

#include "data/AppData.h"
#include "search/AcceptedLine.h"
#include "search/SearchKernel.h"

namespace brevane::search {

/// What one search gave.
struct SearchResult {
  int status;             ///< 1, or kOutputFileFailed
  bool searched;          ///< false when the output file did not open
  LastEvaluation last;    ///< the last evaluation's results, when searched
  SearchSummary summary;  ///< what it accepted
};

/// Where and in which form a search writes its lines.
struct SearchOutput {
  enum class Target {
    kFile,              ///< the file, replaced as the search goes (the console's way)
    kFileWhenComplete,  ///< a temporary renamed to the file once all is written
    kStandardOutput,
  };
  Target target = Target::kFile;
  LineForm form = LineForm::kText;  ///< kCsv: a header row, no heading
};

/// Writes the output heading and every accepted line of `object`'s search to
/// `fileName` ("app.csv" when empty), and the progress display to `progress`.
SearchResult runBudgetSearch(const AppData& object, const std::string& fileName,
                             std::ostream& progress, Kernel kernel,
                             const SearchOutput& output = {});

}  // namespace brevane::search
