// The budget search of one object's values. The program's calls name no
// kernel: the search answers them from its closed form (ClosedFormSearch.h).
// The forms that take a Kernel run the one named, for the tests and the
// benchmarks that hold the closed form against the plain kernel.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "data/ObjectValues.h"
#include "platform/OutputFile.h"
#include "platform/Status.h"
#include "search/AcceptedLines.h"
#include "search/ClosedFormSearch.h"
#include "search/SearchKernel.h"
#include "search/SearchSummary.h"

namespace brevane::search {

/// The file a search writes for the name the user gave: "app.csv" for the empty name.
inline std::string outputPathFor(const std::string& fileName) {
  return fileName.empty() ? "app.csv" : fileName;
}

/// True when no slot of R1 and no slot of L2 holds 0: the search's divisors.
bool hasSearchDivisors(const ObjectValues& object);

/// What one search gave.
struct SearchOutcome {
  /// False when nothing was searched: the output file did not open, or the
  /// kernel cannot run here.
  bool searched = false;
  /// Whether the output file was opened and fully written.
  Status status;
  LastEvaluation last;    ///< the last evaluation's results, when searched
  SearchSummary summary;  ///< what it accepted

  bool ok() const { return searched && status.ok(); }
};

/// The program's searches, from the closed form: countSearch,
/// acceptedCount, searchRows, runBudgetSearch and searchInto as below.
bool countSearch(const ObjectValues& object, SearchSummary* summary, SearchCounts* counts);
std::optional<uint64_t> acceptedCount(const ObjectValues& object);
std::optional<uint64_t> searchRows(const ObjectValues& object, std::span<AcceptedRow> rows);
SearchOutcome runBudgetSearch(const ObjectValues& object, const std::string& fileName,
                              std::ostream& progress, const ReplaceOptions& options = {});
SearchOutcome searchInto(OutputFile& file, const ObjectValues& object, const std::string& fileName,
                         std::ostream& progress, LineForm form);

/// What a report draws of `object`'s search, with `kernel`: the summary (as
/// runBudgetSearch gives it) and the counts, with no file and no progress.
/// False when the kernel cannot run here.
bool countSearch(const ObjectValues& object, Kernel kernel, SearchSummary* summary,
                 SearchCounts* counts);

/// How many lines the search of `object` with `kernel` accepts, counted and
/// nothing else; nullopt when the object cannot be searched (a 0 in R1 or
/// L2) or the kernel cannot run here.
std::optional<uint64_t> acceptedCount(const ObjectValues& object, Kernel kernel);

/// Writes the accepted lines of `object`'s search with `kernel` as numbers
/// into `rows`, in the order of the search's output, as many as fit; answers
/// how many it accepts (more than `rows` holds when they do not fit), or
/// nullopt as acceptedCount does.
std::optional<uint64_t> searchRows(const ObjectValues& object, Kernel kernel,
                                   std::span<AcceptedRow> rows);

/// searchRows of the object `engine` was made for, from its windows: no
/// count of its own first.
uint64_t searchRows(const ClosedFormSearch& engine, std::span<AcceptedRow> rows);

/// Counts where the acceptance test stops for `object`, which must have no 0
/// in R1 or L2, from the balance windows (ClosedFormSearch). When the
/// search's count of accepted lines is given, it stands as the last
/// condition's count.
SearchFunnel countFunnel(const ObjectValues& object,
                         std::optional<uint64_t> accepted = std::nullopt);

/// Writes the output heading and every accepted line of `object`'s search to
/// `fileName` ("app.csv" when empty), and the progress display to
/// `progress`, the console's way: the file is replaced whole, with
/// `options`, or not at all. A kernel that this processor cannot run is
/// refused: nothing is searched or written.
SearchOutcome runBudgetSearch(const ObjectValues& object, const std::string& fileName,
                              std::ostream& progress, Kernel kernel,
                              const ReplaceOptions& options = {});

/// Writes the search's lines in `form` to `file`, which is open and which it
/// leaves open: the output heading naming `fileName` (kText), or the CSV
/// header row (kCsv), then every accepted line. Whether the writes reached
/// the file is known when the caller closes it.
SearchOutcome searchInto(OutputFile& file, const ObjectValues& object, const std::string& fileName,
                         std::ostream& progress, Kernel kernel, LineForm form);

/// Writes the CSV rows of `object`'s search to `file`, each after
/// `rowPrefix` (a family's name column: the name as a CSV field and a
/// comma), with no header row and no progress.
SearchOutcome searchRowsInto(OutputFile& file, const ObjectValues& object, Kernel kernel,
                             std::string_view rowPrefix);
/// searchRowsInto of the object `engine` was made for, from its windows.
SearchOutcome searchRowsInto(OutputFile& file, const ClosedFormSearch& engine,
                             std::string_view rowPrefix);

}  // namespace brevane::search
