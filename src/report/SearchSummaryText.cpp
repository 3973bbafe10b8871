/*
 * Puts a search's summary and funnel into words, without keeping any state. searchSummaryNote
 * starts with searchCountLine and adds either the spans of the accepted lines or, when there are
 * none, searchFunnelLine. The texts end without a newline, so the caller supplies it.
 */
#include "report/SearchSummaryText.h"

#include <cstdint>

#include "data/NumberText.h"
#include "data/TextRules.h"
#include "search/SearchArithmetic.h"

namespace brevane::report {

using search::SearchFunnel;
using search::SearchSummary;

namespace {

// "label lowest..highest", integers plainly and table values as %g.
std::string spanText(const char* label, const SearchSummary::Span& span, bool tableValue) {
  auto text = [tableValue](double value) {
    // The cast drops the decimals std::to_string gives a double: 4501 instead of 4501.000000.
    return tableValue ? textOfDouble(value) : std::to_string(static_cast<int64_t>(value));
  };
  return std::string(label) + " " + text(span.lowest) + ".." + text(span.highest);
}

}  // namespace

std::string searchCountLine(const SearchSummary& summary, const std::string& where) {
  std::string line = withThousands(summary.accepted);
  // The total is fixed text, eleven slots for each of six values (11^6), and does not follow a
  // change of the slot count.
  line += " of 1,771,561 combinations accepted";
  // With 8 accepted and 5 distinct this adds "(5 distinct)"; equal counts add nothing.
  if (summary.distinct != summary.accepted) {
    line += " (" + withThousands(summary.distinct) + " distinct)";
  }
  line += ", written to ";
  line += where;
  return line;
}

std::string searchFunnelLine(const SearchFunnel& funnel) {
  if (funnel.p2Passed == 0) return "  no combination gives p2 = 1";
  std::string line = "  p2 = 1 in " + withThousands(funnel.p2Passed) + " combinations, p1 = 1 in " +
                     withThousands(funnel.p1Passed) + " of them";
  // With no p1 passed, the dvchk count could only be 0, so it is left out.
  if (funnel.p1Passed > 0) {
    line += ", dvchk within " + std::to_string(search::kDvchkLowest) + ".." +
            std::to_string(search::kDvchkHighest) + " in " + withThousands(funnel.dvchkPassed) +
            " of them";
  }
  return line;
}

std::string searchSummaryNote(const SearchSummary& summary, const std::string& path,
                              const SearchFunnel* funnel) {
  // The progress display ends on its last dot: start on a fresh line.
  std::string note = "\n";
  note += searchCountLine(summary, path);
  // The spans are read only when a line was accepted, since otherwise there is no lowest or
  // highest value.
  if (summary.accepted > 0) {
    note += "\n  accepted ranges: ";
    note += spanText("r1", summary.r1, false) + ", " + spanText("r2", summary.r2, false) + ", " +
            spanText("L1", summary.l1, false) + ", " + spanText("L2", summary.l2, false) + ", " +
            spanText("dvchk", summary.dvchk, false) + ", " + spanText("m1", summary.m1, true) +
            ", " + spanText("m2", summary.m2, true);
  } else if (funnel != nullptr) {
    note += '\n';
    note += searchFunnelLine(*funnel);
  }
  return note;
}

}  // namespace brevane::report
