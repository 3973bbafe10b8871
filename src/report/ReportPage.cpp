/*
 * Builds the HTML of one object's report by joining strings. The caller first counts the search
 * with drawnSearch and hands its parts over in a ReportInput, whose references must stay alive
 * during the call. reportPage then works out the change answers once and puts them into a copy of
 * that input, so that objectSections and changeSection speak from the same result. objectSections
 * chooses between charts and a stop sentence by the accepted count and ends with the balance
 * windows. Text taken from the object or the input goes through htmlText before it joins the
 * markup.
 */
#include "report/ReportPage.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <vector>

#include "data/NumberText.h"
#include "report/ChangeSection.h"
#include "report/Charts.h"
#include "report/HtmlText.h"
#include "search/BalanceWindows.h"
#include "search/BudgetSearch.h"
#include "search/SearchArithmetic.h"

namespace brevane::report {

namespace {

using search::SearchCounts;

// Where the funnel stopped, and which values drive that condition. What to
// change is said from the answers of "What to change", not from here.
std::string stopSentence(const search::SearchFunnel& funnel) {
  // The order of the tests matters: p1 is counted among the combinations that passed p2, so with
  // p2Passed at 0 the p1 test below would hold as well and give the wrong reason.
  if (funnel.p2Passed == 0) {
    return "No combination gives p2 = 1. p2 depends on r1, m1, L1 and L2.";
  }
  if (funnel.p1Passed == 0) {
    return withThousands(funnel.p2Passed) +
           " combinations give p2 = 1, but none of them p1 = 1. p1 depends on what p2 depends "
           "on (r1, m1, L1, L2) and on m2, that is on L2.";
  }
  // dvchkPassed is not looked at here. The sentence holds because objectSections asks for it only
  // when the search accepted nothing, so whatever passed p1 must have failed on dvchk.
  return withThousands(funnel.p2Passed) + " combinations give p2 = 1 and " +
         withThousands(funnel.p1Passed) + " of them p1 = 1, but none of those a dvchk within " +
         search::dvchkWindowText() + ". dvchk adds r2 to what p1 depends on.";
}

// The section "What would balance": the windows of L1 and r2 that would make
// the search accept, for the object's own r1, L2, m1 and m2 (the first 20 in
// a table), and where the object's own L1 and R2 values lie against them.
std::string balanceSection(const AppData& object, const search::BalanceSolution& solution) {
  std::string html = "<div class=\"keep\"><h2>What would balance</h2>\n<p>" +
                     withThousands(solution.windows.size()) + " of its " +
                     withThousands(solution.choices) +
                     " choices of r1, L2, m1 and m2 can balance: with L1 and r2 in these windows "
                     "the search accepts, whatever L1 and R2 hold now.</p>\n";
  // The "keep" div opened above has to be closed on this early return as well as at the end of the
  // function.
  if (solution.windows.empty()) {
    return html + "<p class=\"stop\">" + htmlText(search::noBalanceReason(solution)) +
           ".</p>\n</div>\n";
  }
  constexpr size_t kShown = 20;
  html +=
      "<table>\n<tr><th>r1</th><th>L2</th><th>m1</th><th>m2</th><th>L1 window</th>"
      "<th>r2 window</th></tr>\n";
  // min guards the index when there are fewer than 20 windows. With 25, the table shows 20 and the
  // line after it says "and 5 more".
  for (size_t n = 0; n < std::min(kShown, solution.windows.size()); ++n) {
    const search::BalanceWindow& w = solution.windows[n];
    html += "<tr><td>" + std::to_string(w.r1) + "</td><td>" + std::to_string(w.l2) + "</td><td>" +
            std::to_string(w.m1) + "</td><td>" + std::to_string(w.m2) + "</td><td>" +
            search::windowText(w.l1Low, w.l1High) + "</td><td>" +
            search::windowText(w.r2Low, w.r2High) + "</td></tr>\n";
  }
  html += "</table>\n";
  if (solution.windows.size() > kShown) {
    html += "<p>... and " + withThousands(solution.windows.size() - kShown) +
            " more: <code>brevane solve " + htmlText(object.getName()) +
            " --csv</code> lists all.</p>\n";
  }
  // The picture draws at most this many windows of each axis.
  constexpr size_t kDrawn = 200;
  std::vector<std::pair<int32_t, int32_t>> l1, r2;
  // Both lists are filled from the same windows but drawn on separate axes. A dot that is solid on
  // L1 and one that is solid on r2 may therefore lie in windows of different choices, and do not
  // by themselves show an accepted combination.
  for (size_t n = 0; n < std::min(kDrawn, solution.windows.size()); ++n) {
    l1.emplace_back(solution.windows[n].l1Low, solution.windows[n].l1High);
    r2.emplace_back(solution.windows[n].r2Low, solution.windows[n].r2High);
  }
  html +=
      "<p>The windows as bars, the object's own values as dots: solid inside a window, hollow "
      "outside every one.</p>\n<div class=\"charts\">\n" +
      windowAxis("L1", l1, object.getL1()) + windowAxis("r2", r2, object.getR2()) +
      "</div>\n</div>\n";
  return html;
}

// The print rules stand last because a later rule of equal weight wins: body's 11px there replaces
// the 14px set at the top. The rule for svg.chart matches on the width attribute 340, so a chart
// written with another width keeps its own size on paper.
constexpr std::string_view kStyle =
    "<style>\n"
    "@page{size:A4;margin:12mm}\n"
    "body{background:#fff;color:#111;font:14px/1.4 sans-serif;max-width:720px;margin:1em auto}\n"
    "h1{font-size:22px;margin:0 0 4px}h2{font-size:17px;margin:22px 0 6px;"
    "border-bottom:1px solid #ccc}\n"
    "table{border-collapse:collapse;font-size:12px}td,th{padding:1px 8px;text-align:right}\n"
    "th{border-bottom:1px solid #999}.meta{color:#555}\n"
    ".charts{display:flex;flex-wrap:wrap;gap:8px}\n"
    "svg{font:11px sans-serif;max-width:100%;height:auto;break-inside:avoid}\n"
    ".heading{font-size:13px;font-weight:bold}.bar{fill:#31688e}\n"
    ".axis{fill:none;stroke:#333}.mark{stroke:#d55e00;stroke-dasharray:4 3}\n"
    ".empty{fill:#fff;stroke:#ccc;stroke-width:.5}.grid{fill:none;stroke:#ccc;stroke-width:.5}."
    "tick{font-size:10px}.value{font-size:10px}\n"
    "text.count{font-size:10px;fill:#111}text.onDark{fill:#fff}"
    "p.count{font-size:16px;font-weight:bold}\n"
    ".window{fill:#31688e;fill-opacity:.25}.inside{fill:#d55e00}.own{fill:#d55e00}"
    ".outside{fill:#fff;stroke:#d55e00}\n"
    ".barAll{fill:#a6c4dd}.ownAll{fill:#f3b68c}.impossible{fill:#bdbdbd}"
    ".ownCell{fill:none;stroke:#d55e00;stroke-width:2}.pairCell{fill:none;stroke:#111;"
    "stroke-width:3}.pairInner{fill:none;stroke:#fff;stroke-width:1}\n"
    ".words{text-align:left}.family td,.family th{padding:1px 4px}dt{font-weight:bold}dd{margin:0 "
    "0 6px 16px}\n"
    "summary{font-size:18px;font-weight:bold;margin:18px 0 4px;cursor:pointer}\n"
    "table,.charts,dl,.keep{break-inside:avoid}h2{break-after:avoid}table.family{break-inside:auto}"
    "\n"
    "@media print{details.member::details-content{content-visibility:visible;display:block}"
    "details.member{break-before:page}summary{list-style:none}\n"
    // On paper three charts a row, the maps smaller, and a chart never apart
    // from the words before it: the page of one object on three sheets.
    "body{font-size:11px;max-width:none;margin:0}h2{margin:10px 0 4px;font-size:14px}"
    "table{font-size:10px}.charts{break-inside:auto;gap:2px}svg.chart[width=\"340\"]{width:32%}"
    "p{break-after:avoid}}\n"
    "</style>\n";

}  // namespace

DrawnSearch drawnSearch(const AppData& object) {
  DrawnSearch drawn;
  // The funnel's first two conditions first, in a short pass: where no
  // evaluation passes them, the search accepts nothing and need not run.
  drawn.funnel = search::countFunnel(object.values(), uint64_t{0});
  // When nothing passes p1, summary and counts are left as default-constructed and the full search
  // is skipped.
  if (drawn.funnel.p1Passed != 0) {
    search::countSearch(object.values(), &drawn.summary, &drawn.counts);
    // A combination that passes all three conditions is an accepted one, so the funnel's last
    // number is taken from the summary and agrees with the result's count.
    drawn.funnel.dvchkPassed = drawn.summary.accepted;
  }
  return drawn;
}

// The title is inserted as it stands, so the caller must have escaped it; reportPage passes a name
// that has been through htmlText.
std::string pageStart(const std::string& title) {
  return "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\"/>\n<title>" + title +
         "</title>\n" + std::string(kStyle) + "</head>\n<body>\n";
}

// Both pointers of the input may be null: without `change` the stop sentence carries no advice,
// and without `balance` the windows are solved here, which costs a solve per call.
std::string objectSections(const ReportInput& input) {
  const AppData& object = input.object;
  std::string page = "<p>Downdrift side: " + htmlText(object.getDirection()) +
                     ". Volumes: " + volumesText(object.values().volumes) +
                     " (stored with the object; the search does not use them).</p>\n";
  // The axes are made once and serve the inputs table, the bar charts and the heat maps. The index
  // `value` also selects from kValueNames and counts.bySlot, so all of these must keep one order
  // of values.
  std::array<Axis, SearchCounts::kValues> axes;
  for (int value = 0; value < SearchCounts::kValues; ++value) {
    axes[static_cast<size_t>(value)] = axisOf(object, value);
  }
  page += "<h2>Inputs</h2>\n<table>\n<tr><th>slot</th>";
  for (const char* value : kValueNames) page += std::string("<th>") + value + "</th>";
  page += "</tr>\n";
  for (int s = 0; s < AppData::kSlots; ++s) {
    page += "<tr><td>" + std::to_string(s) + "</td>";
    for (const Axis& axis : axes) {
      // A label belongs to a group and not to a slot: if groupOf gives 2 for both slot 3 and slot
      // 7, the two rows print the same labels[2].
      page += "<td>" + htmlText(axis.labels[static_cast<size_t>(axis.groupOf[s])]) + "</td>";
    }
    page += "</tr>\n";
  }
  page += "</table>\n";

  const search::SearchSummary& summary = input.summary;
  page += "<h2>Result</h2>\n<p class=\"count\">" + withThousands(summary.accepted) + " of " +
          withThousands(search::kCombinations) + " combinations accepted (" +
          withThousands(summary.distinct) + " distinct)</p>\n" + funnelChart(input.funnel);
  if (summary.accepted == 0) {
    const std::string advice = input.change ? changeAdvice(*input.change) : std::string();
    // The advice is plain text and is escaped here, while stopSentence goes in as it is, so its
    // wording must stay free of characters that HTML would read as markup.
    page += "<p class=\"stop\">" + stopSentence(input.funnel) +
            (advice.empty() ? "" : " " + htmlText(advice)) + "</p>\n";
  } else {
    page += "<h2>Values in accepted lines</h2>\n<div class=\"charts\">\n";
    for (int value = 0; value < SearchCounts::kValues; ++value) {
      page += barChart(axes[static_cast<size_t>(value)],
                       input.counts.bySlot[static_cast<size_t>(value)], kValueNames[value]);
    }
    page += "</div>\n<h2>Pairs of values</h2>\n" + heatMaps(axes, input.counts) +
            "<h2>dvchk</h2>\n" + histogram(input.counts);
  }
  // Windows solved by the caller are reused. Otherwise the temporary solution lives until
  // balanceSection has returned its own string, so nothing refers to it afterwards.
  if (input.balance) {
    page += balanceSection(input.object, *input.balance);
  } else {
    page += balanceSection(input.object, search::solveBalance(input.object.values()));
  }
  return page;
}

// The numbers are written from the search's own constants, so they follow a change there; the
// formulas around them are fixed words and have to be edited by hand when the arithmetic changes.
std::string columnsSection() {
  using namespace search;
  const std::string m1 = std::to_string(kM1Dividend), m2 = std::to_string(kM2Dividend);
  // The cast keeps the text whole, since std::to_string of a floating value would add six
  // decimals.
  const std::string offset = std::to_string(static_cast<int32_t>(kP2Offset));
  const std::string p1 = std::to_string(kP1Dividend), window = dvchkWindowText();
  // The example: L2 4501 taking m2 from the table's slot of L2 3001.
  const std::string example = std::to_string(static_cast<int>(m2TableValue(3001)));
  // The 3001 in the sentence on m2 is the same divisor that `example` was computed from, and the
  // two must be changed together or the equation shown no longer holds.
  return "<h2>What the columns mean</h2>\n<dl>\n"
         "<dt>r1, r2, L1, L2</dt><dd>one value each of the object's four ranges R1, R2, L1 and L2; "
         "the search takes every combination of their eleven values.</dd>\n"
         "<dt>m1, m2</dt><dd>values of the two tables derived from R1 and L2: m1 = |" +
         m1 + " div r| and m2 = |" + m2 +
         " div l| for each of the eleven values r of R1 and l of L2. A line takes them from all "
         "eleven, whatever its own r1 and L2: \"L2 4501 with m2 " +
         example + "\" reads as " + example + " = |" + m2 +
         " div 3001|, a value of the table, not of the line's L2.</dd>\n"
         "<dt>p2, p1</dt><dd>p2 = (r1 &#215; (-m1) + L1 + " +
         offset + ") / L2 and p1 = (1 + m1) - ((1 + m2) - p2) &#215; (L2 div r1) - (" + p1 +
         " div r1), each cut to a whole number; a line is accepted only where both are 1.</dd>\n"
         "<dt>dvchk</dt><dd>m2 &#215; L2 + r1 &#215; p1 - r2, which must lie within " +
         window + " (its centre " + std::to_string(kDvchkCentre) +
         ").</dd>\n"
         "<dt>the constants</dt><dd>" +
         offset + ", " + std::to_string(-kM2Dividend) + ", " + p1 + " and the window " + window +
         " are fixed by the search; division is of whole numbers, toward zero.</dd>\n</dl>\n";
}

std::string reportPage(const ReportInput& input) {
  const std::string name = htmlText(input.object.getName());
  // Found once: the result's advice and "What to change" say it alike.
  const ChangeAnswers change = changeAnswers(input.object, input.summary.accepted);
  // The input is const, so a copy takes the pointer, replacing one the caller may have set.
  // Copying repeats the two strings but not the object, summary, counts or funnel, which are
  // references. `change` is a local, so `answered` must not outlive this call.
  ReportInput answered = input;
  answered.change = &change;
  // BREVANE_VERSION is joined to its neighbours by the preprocessor's rule for adjacent literals,
  // so it must be defined as a quoted string.
  return pageStart("Budget search of " + name) + "<h1>" + name +
         "</h1>\n<p class=\"meta\">brevane " BREVANE_VERSION ", saved state " +
         htmlText(input.stateFile) + ", " + htmlText(input.when) + "</p>\n" +
         objectSections(answered) + changeSection(input.object, change) + columnsSection() +
         kPageEnd;
}

}  // namespace brevane::report
