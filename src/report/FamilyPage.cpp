#include "report/FamilyPage.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <functional>
#include <string_view>
#include <vector>

#include "data/NumberText.h"
#include "data/ValueWords.h"
#include "report/ChangeSection.h"
#include "report/Charts.h"
#include "report/HtmlText.h"
#include "search/SearchArithmetic.h"

namespace brevane::report {

namespace {

// Where the acceptance test stops for an object, in a word or two.
std::string stopWords(const search::SearchFunnel& funnel, uint64_t accepted) {
  switch (stopOf(funnel, accepted)) {
    case TestStop::kAccepts:
      return "accepts";
    case TestStop::kP2:
      return "at p2 = 1";
    case TestStop::kP1:
      return "at p1 = 1";
    case TestStop::kDvchk:
      break;
  }
  return "at dvchk";
}

// Accepted lines per member, on a log scale (counts differ by millions), in
// pictures of at most a sheet's rows each, so that a long family's chart
// breaks between pictures on paper and not through one.
std::string familyChart(const std::vector<ReportInput>& members) {
  constexpr size_t kRowsPerPicture = 40;
  constexpr double kRowHeight = 24, kTop = 24;
  std::vector<const ReportInput*> searched;
  for (const ReportInput& member : members) {
    if (member.notSearched.empty()) searched.push_back(&member);
  }
  const double scale = std::log10(static_cast<double>(search::kCombinations) + 1);
  std::string svg;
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
      const uint64_t accepted = searched[n]->summary.accepted;
      const double width = 380 * std::log10(static_cast<double>(accepted) + 1) / scale;
      const std::string name = htmlText(searched[n]->object.getName());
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
  if (page.size() < (size_t{1} << 16)) return;
  write(page);
  page.clear();
}

}  // namespace

void writeFamilyPage(const std::vector<ReportInput>& members,
                     const std::vector<ComparisonRow>& rows, size_t details,
                     const std::function<void(std::string_view)>& write) {
  const ReportInput& first = members.front();
  std::string page =
      pageStart("Budget searches of " + withThousands(members.size()) + " alternatives") + "<h1>" +
      withThousands(members.size()) +
      " alternatives</h1>\n<p class=\"meta\">brevane " BREVANE_VERSION ", saved state " +
      htmlText(first.stateFile) + ", " + htmlText(first.when) + "</p>\n";
  page += "<h2>Compared</h2>\n";
  // A large family's table is sorted by accepted lines, the first kept first.
  std::vector<size_t> order(members.size());
  for (size_t n = 0; n < order.size(); ++n) order[n] = n;
  const bool sorted = members.size() >= kSortedFrom;
  if (sorted)
    page += "<p>Sorted by accepted lines, most first; the first member stays first.</p>\n";
  // The head repeats atop every printed sheet the table runs over.
  page += "<table class=\"family\">\n<thead><tr><th>name</th><th>differs from " +
          htmlText(first.object.getName()) +
          "</th><th>accepted</th><th>distinct</th><th>the test</th><th>balance windows</th>"
          "<th>L1 to balance</th><th>R2 to balance</th></tr></thead>\n";
  if (sorted) {
    const auto accepted = [&members](size_t n) {
      return members[n].notSearched.empty() ? static_cast<int64_t>(members[n].summary.accepted)
                                            : int64_t{-1};
    };
    std::stable_sort(order.begin() + 1, order.end(),
                     [&](size_t a, size_t b) { return accepted(a) > accepted(b); });
  }
  for (const size_t n : order) {
    const ReportInput& member = members[n];
    if (!member.notSearched.empty()) {
      page +=
          "<tr><td>" + htmlText(member.object.getName()) + "</td><td class=\"words\">" +
          (n == 0 ? std::string("(the first)")
                  : htmlText(differences(first.object.values(), member.object.values()))) +
          "</td><td class=\"words\" colspan=\"6\">not searched: " + htmlText(member.notSearched) +
          "</td></tr>\n";
      passOn(page, write);
      continue;
    }
    const ComparisonRow& row = rows[n];
    page += "<tr><td>" + htmlText(member.object.getName()) + "</td><td class=\"words\">" +
            (n == 0 ? std::string("(the first)")
                    : htmlText(differences(first.object.values(), member.object.values()))) +
            "</td><td>" + withThousands(member.summary.accepted) + "</td><td>" +
            withThousands(member.summary.distinct) + "</td><td>" +
            stopWords(member.funnel, member.summary.accepted) + "</td><td>" +
            withThousands(row.windows) + "</td><td>" + shiftCell(row.l1Shift) + "</td><td>" +
            shiftCell(row.r2Shift) + "</td></tr>\n";
    passOn(page, write);
  }
  page += "</table>\n";
  page += familyChart(members);
  size_t drawn = 0, searched = 0;
  for (const ReportInput& member : members) {
    if (!member.notSearched.empty()) continue;
    ++searched;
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
  write(page + columnsSection() + kPageEnd);
}

std::string familyPage(const std::vector<ReportInput>& members,
                       const std::vector<ComparisonRow>& rows, size_t details) {
  std::string page;
  writeFamilyPage(members, rows, details, [&page](std::string_view piece) { page += piece; });
  return page;
}

}  // namespace brevane::report
