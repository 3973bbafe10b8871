// The budget search of one object, with a chosen kernel: AppData::calculate
// runs it with the fastest kernel, and the tests run every kernel the
// processor has.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>

#include "data/AppData.h"
#include "search/AcceptedLines.h"
#include "search/SearchKernel.h"
#include "search/SearchSummary.h"

namespace brevane::search {

/// The file a search writes for the name the user gave: "app.csv" for the empty name.
inline std::string outputPathFor(const std::string& fileName) {
  return fileName.empty() ? "app.csv" : fileName;
}

/// What one search gave.
struct SearchResult {
  int status;             ///< 1, or kOutputFileFailed
  bool searched;          ///< false when the output file did not open, or the kernel cannot run
  LastEvaluation last;    ///< the last evaluation's results, when searched
  SearchSummary summary;  ///< what it accepted
  int error = 0;          ///< with kOutputFileFailed: the errno, when the system gave one
};

/// Where and in which form a search writes its lines. Files are replaced
/// whole or not at all: a search that fails leaves the old file as it was.
struct SearchOutput {
  enum class Target {
    /// The console's way: an existing file that may not be written is
    /// refused, and one in a folder where no temporary can be made is
    /// written in place.
    kFile,
    /// The command line's way: a temporary renamed to the file once all is written.
    kFileWhenComplete,
    kStandardOutput,
  };
  Target target = Target::kFile;
  LineForm form = LineForm::kText;  ///< kCsv: a header row, no heading
};

/// What a report draws of `object`'s search, with `kernel`: the summary (as
/// runBudgetSearch gives it) and the counts, with no file and no progress.
/// False when the kernel cannot run here.
bool countSearch(const AppData& object, Kernel kernel, SearchSummary* summary,
                 SearchCounts* counts);

/// Counts where the acceptance test stops for `object`, which must have no 0
/// in R1 or L2: a pass of its own over the evaluations, cut short where a
/// condition already failed. When the search's count of accepted lines is
/// given, it is the last condition's count, and dvchk is not evaluated again.
SearchFunnel countFunnel(const AppData& object, std::optional<uint64_t> accepted = std::nullopt);

/// Writes the output heading and every accepted line of `object`'s search to
/// `fileName` ("app.csv" when empty), and the progress display to `progress`.
/// A kernel that this processor cannot run is refused: nothing is searched
/// or written, and the status is kKernelUnavailable.
SearchResult runBudgetSearch(const AppData& object, const std::string& fileName,
                             std::ostream& progress, Kernel kernel,
                             const SearchOutput& output = {});

}  // namespace brevane::search
