// The report of one object's search as one self-contained HTML page: inline
// SVG and CSS, no script, nothing loaded from elsewhere, so that it opens
// offline and prints on A4.
//
// The page holds, in order: a heading (the object's name, the program and
// its version, the saved-state file, the date and time, the direction and
// the volumes); the inputs, slot by slot; the result, as a count and a
// funnel of the three conditions; then a bar chart per value of a line, a
// grid of heat maps of the fifteen pairs of them and a histogram of
// dvchk, or, when nothing was accepted, where the funnel stopped. Every bar
// and cell carries its number as a <title>: "r1 = 11: 4 lines", "r1 = 11,
// r2 = 300000: 2 lines", "dvchk -39265..-29266: 2 lines".
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "registry/AppData.h"
#include "search/BalanceWindows.h"
#include "search/SearchSummary.h"

namespace brevane::report {

struct ChangeAnswers;

/// What a page draws of one object's search: its summary, its counts and
/// its funnel.
struct DrawnSearch {
  search::SearchSummary summary;
  search::SearchCounts counts;
  search::SearchFunnel funnel;
};

/// Counts the search of `object` (which must have no 0 in R1 or L2) for its
/// page, without an output file.
DrawnSearch drawnSearch(const AppData& object);

/// What the page is made of.
struct ReportInput {
  const AppData& object;
  std::string stateFile;  ///< the saved-state file the object came from
  std::string when;       ///< "YYYY-MM-DD HH:MM", local time
  const search::SearchSummary& summary;
  const search::SearchCounts& counts;
  const search::SearchFunnel& funnel;
  /// Its balance windows where they are solved already; solved for the page
  /// when null.
  const search::BalanceSolution* balance = nullptr;
  /// What "What to change" answers, where the page shows that section: the
  /// result's advice is said from it. None said when null.
  const ChangeAnswers* change = nullptr;
};

/// The whole page.
std::string reportPage(const ReportInput& input);

/// The page's start, up to and with the opening of its body, titled `title`
/// (HTML text).
std::string pageStart(const std::string& title);

/// Everything the page says of one object after its heading: the direction
/// and volumes, the inputs, the result and its charts, what would balance.
std::string objectSections(const ReportInput& input);

/// What the columns of a line and the search's constants are, for a reader
/// of the page on paper; the section before the page's end.
std::string columnsSection();

/// The page's end.
inline constexpr const char* kPageEnd = "</body>\n</html>\n";

}  // namespace brevane::report
