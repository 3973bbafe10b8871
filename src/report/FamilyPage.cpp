/*
 * Builds one HTML page that sets a family side by side: a table row for each member, bar charts of
 * the accepted lines, then the sections of the searched members up to a limit. writeFamilyPage
 * grows a single string, and passOn hands it over and empties it between table rows and between
 * members' sections, so the pieces joined in order are the page. familyPage runs the same code and
 * does that joining. Table and chart take their counts from the comparison rows, the sections come
 * from the members, and the two lists are tied by index: rows[n] belongs to members[n].
 */
#include "report/FamilyPage.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <functional>
#include <string_view>
#include <vector>

#include "data/ComparisonWords.h"
#include "data/NumberText.h"
#include "report/ChangeSection.h"
#include "report/Charts.h"
#include "report/FamilyCompare.h"
#include "report/HtmlText.h"
#include "search/SearchArithmetic.h"

namespace brevane::report {

namespace {

// Accepted lines per member, on a log scale (counts differ by millions), in
// pictures of at most a sheet's rows each, so that a long family's chart
// breaks between pictures on paper and not through one.
std::string familyChart(const std::vector<ReportInput>& members,
                        const std::vector<ComparisonRow>& rowsOf) {
  constexpr size_t kRowsPerPicture = 40;
  constexpr double kRowHeight = 24, kTop = 24;
  // Pointers into rowsOf, so members that were not searched take no room in the chart; they hold
  // only while rowsOf is left unchanged.
  std::vector<const ComparisonRow*> searched;
  for (const ComparisonRow& row : rowsOf) {
    if (row.searched()) searched.push_back(&row);
  }
  // The 1 added here and to each count keeps log10 off 0: a count of 0 gives a bar of width 0, and
  // a count of kCombinations gives the full 380.
  const double scale = std::log10(static_cast<double>(search::kCombinations) + 1);
  std::string svg;
  // 90 searched members give pictures of 40, 40 and 10 rows. The test for from == 0 lets the loop
  // run once with nothing searched, which leaves a picture of the heading alone.
  for (size_t from = 0; from < searched.size() || from == 0; from += kRowsPerPicture) {
    const size_t rows = std::min(kRowsPerPicture, searched.size() - from);
    const double height = kTop + 6 + kRowHeight * static_cast<double>(rows);
    svg += "<svg class=\"chart\" viewBox=\"0 0 700 " + number(height) +
           "\" width=\"700\" height=\"" + number(height) +
           "\" role=\"img\"><title>Accepted lines of each alternative";
    if (from > 0) svg += ", continued";
    svg += "</title>";
    if (from == 0) {
      svg +=
          "<text class=\"heading\" x=\"350\" y=\"14\" text-anchor=\"middle\">accepted lines (log "
          "scale)</text>";
    }
    double y = kTop;
    for (size_t n = from; n < from + rows; ++n) {
      // The row's own member index finds the name, since n counts searched rows only and drifts
      // from the member numbers after the first one skipped.
      const uint64_t accepted = searched[n]->summary.accepted;
      const double width = 380 * std::log10(static_cast<double>(accepted) + 1) / scale;
      const std::string name = htmlText(members[searched[n]->member].object.getName());
      svg += "<text x=\"190\" y=\"" + number(y + 14) + "\" text-anchor=\"end\">" + name +
             "</text><rect class=\"bar\" x=\"200\" y=\"" + number(y) + "\" width=\"" +
             number(width) + "\" height=\"18\"><title>" + name + ": " + lines(accepted) +
             "</title></rect><text x=\"" + number(206 + width) + "\" y=\"" + number(y + 14) +
             "\">" + withThousands(accepted) + "</text>";
      y += kRowHeight;
    }
    svg += "</svg>\n";
  }
  return svg;
}

// Hands what is made of the page on, once it is large enough to be worth a
// write: the page of a large family is never held whole.
void passOn(std::string& page, const std::function<void(std::string_view)>& write) {
  // Below 65,536 bytes the text stays and goes on growing. The view given to write points into
  // page, which is cleared right after, so write must use or copy the bytes before it returns.
  if (page.size() < (size_t{1} << 16)) return;
  write(page);
  page.clear();
}

}  // namespace

void writeFamilyPage(const std::vector<ReportInput>& members,
                     const std::vector<ComparisonRow>& rows, size_t details,
                     const std::function<void(std::string_view)>& write) {
  // Needs at least one member: the heading, the differs column and the sort all lean on the first.
  const ReportInput& first = members.front();
  std::string page =
      pageStart("Budget searches of " + withThousands(members.size()) + " alternatives") + "<h1>" +
      withThousands(members.size()) +
      " alternatives</h1>\n<p class=\"meta\">brevane " BREVANE_VERSION ", saved state " +
      htmlText(first.stateFile) + ", " + htmlText(first.when) + "</p>\n";
  page += "<h2>Compared</h2>\n";
  // A large family's table is sorted by accepted lines, the first kept first.
  std::vector<size_t> order(members.size());
  // order holds member indexes, not rows, so sorting moves neither members nor rows and n still
  // finds both.
  for (size_t n = 0; n < order.size(); ++n) order[n] = n;
  const bool sorted = members.size() >= kSortedFrom;
  if (sorted)
    page += "<p>Sorted by accepted lines, most first; the first member stays first.</p>\n";
  // The head repeats atop every printed sheet the table runs over; its
  // words are the CSV's columns, as the text of compare heads them.
  page += "<table class=\"family\">\n<thead><tr><th>" + headingOf(kComparisonColumns[0]) +
          "</th><th>" + headingOf(kComparisonColumns[1]) + " from " +
          htmlText(first.object.getName()) + "</th>";
  // Columns 2 to 5 are accepted, distinct, stops_at and windows; the cells of a searched row below
  // follow the same order.
  for (size_t c = 2; c < 6; ++c) page += "<th>" + headingOf(kComparisonColumns[c]) + "</th>";
  for (const RangeId range : kShiftedRanges) {
    page += "<th>" + std::string(labelOf(range)) + std::string(kToBalance) + "</th>";
  }
  page += "</tr></thead>\n";
  if (sorted) {
    // A member not searched counts as -1, which puts it below one that was searched and accepted
    // 0.
    const auto accepted = [&rows](size_t n) {
      return rows[n].searched() ? static_cast<int64_t>(rows[n].summary.accepted) : int64_t{-1};
    };
    // Sorting from the second entry keeps member 0 on top, and the stable sort leaves equal counts
    // in member order. With counts 5, 0, not searched and 9, the order becomes 0, 3, 1, 2.
    std::stable_sort(order.begin() + 1, order.end(),
                     [&](size_t a, size_t b) { return accepted(a) > accepted(b); });
  }
  for (const size_t n : order) {
    const ComparisonRow& row = rows[n];
    page += "<tr><td>" + htmlText(members[n].object.getName()) + "</td><td class=\"words\">" +
            htmlText(differsWords(first.object.values(), members[n].object.values(), n == 0)) +
            "</td>";
    // The reason spans the four result columns and the two shift columns, so the 6 has to change
    // with the heading if a column is added or dropped.
    if (!row.searched()) {
      page += "<td class=\"words\" colspan=\"6\">" + htmlText(notSearchedWords(row.refusal)) +
              "</td></tr>\n";
      passOn(page, write);
      continue;
    }
    page += "<td>" + withThousands(row.summary.accepted) + "</td><td>" +
            withThousands(row.summary.distinct) + "</td><td>" + std::string(stopWord(row.stop)) +
            "</td><td>" + withThousands(row.windows) + "</td>";
    for (const RangeId range : kShiftedRanges) {
      page += "<td>" + shiftCell(row.shiftOf(range)) + "</td>";
    }
    page += "</tr>\n";
    passOn(page, write);
  }
  page += "</table>\n";
  page += familyChart(members, rows);
  size_t drawn = 0, searched = 0;
  // The sections follow the members' own order even where the table is sorted, so the ones drawn
  // are the first searched, not those with the most accepted lines.
  for (size_t n = 0; n < members.size(); ++n) {
    const ReportInput& member = members[n];
    if (!rows[n].searched()) continue;
    ++searched;
    // Goes on rather than ending the loop, so that searched still counts the rest: with 60
    // searched and details 50, the line below says 50 of 60. A details of 0 draws none.
    if (drawn == details) continue;
    ++drawn;
    // Collapsed in a browser, open on paper.
    page += "<details class=\"member\"><summary>" + htmlText(member.object.getName()) +
            "</summary>\n" + objectSections(member) + "</details>\n";
    passOn(page, write);
  }
  if (drawn < searched) {
    page += "<p>The parts of the first " + withThousands(drawn) + " of " + withThousands(searched) +
            " members are drawn here; <code>--details all</code> (or "
            "<code>--details N</code>) draws more.</p>\n";
  }
  // The remainder goes out whatever its size, so write is called at least once even for a small
  // page.
  write(page + columnsSection() + kPageEnd);
}

std::string familyPage(const std::vector<ReportInput>& members,
                       const std::vector<ComparisonRow>& rows, size_t details) {
  std::string page;
  // Each piece is appended at once, as its view does not outlive the call.
  writeFamilyPage(members, rows, details, [&page](std::string_view piece) { page += piece; });
  return page;
}

}  // namespace brevane::report
