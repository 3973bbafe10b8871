#include "report/ChangeSection.h"

#include <algorithm>

#include "data/NumberText.h"
#include "report/Charts.h"
#include "report/HtmlText.h"
#include "search/BudgetSearch.h"

namespace brevane::report {

namespace {

constexpr int kPageSteps = 10;
constexpr RangeId kAll[] = {RangeId::kR1, RangeId::kR2, RangeId::kL1, RangeId::kL2};

}  // namespace

std::vector<RangeSweep> pageSweeps(const AppData& object) {
  std::vector<RangeSweep> sweeps;
  for (RangeId range : kAll) {
    const int64_t step = search::rangeStep(object.values().range(range));
    if (step == 0) continue;
    sweeps.push_back({range, step, search::sweepRange(object.values(), range, step, kPageSteps)});
  }
  return sweeps;
}

std::string sweepChart(const RangeSweep& sweep) {
  const std::string name(labelOf(sweep.range));
  uint64_t most = 1;
  for (const search::SweepRow& row : sweep.rows) most = std::max(most, row.accepted.value_or(0));
  constexpr double kWidth = 340, kHeight = 190, kLeft = 58, kRight = 8, kTop = 28, kBottom = 38;
  const double plotWidth = kWidth - kLeft - kRight, plotHeight = kHeight - kTop - kBottom;
  const double step = plotWidth / static_cast<double>(sweep.rows.size());
  std::string svg =
      "<svg class=\"chart\" viewBox=\"0 0 340 190\" width=\"340\" height=\"190\" "
      "role=\"img\"><title>Accepted lines with " +
      name + " moved</title>";
  svg += "<text class=\"heading\" x=\"170\" y=\"16\" text-anchor=\"middle\">" + name +
         " moved by steps of " +
         withThousands(static_cast<uint64_t>(sweep.step < 0 ? -sweep.step : sweep.step)) +
         "</text>";
  svg += countAxes(most, kLeft, kTop, kWidth - kRight, plotHeight);
  for (size_t n = 0; n < sweep.rows.size(); ++n) {
    const search::SweepRow& row = sweep.rows[n];
    const uint64_t count = row.accepted.value_or(0);
    const double height = plotHeight * static_cast<double>(count) / static_cast<double>(most);
    const double x = kLeft + step * static_cast<double>(n) + step * 0.1;
    const std::string title =
        name + " " + signedText(row.shift) + ": " +
        (row.accepted ? lines(count) + ", " + withThousands(row.distinct.value_or(0)) + " distinct"
                      : "not possible: " + row.note) +
        (row.k == 0 ? " (the object)" : "");
    svg += "<rect class=\"" + std::string(row.k == 0 ? "own" : "bar") + "\" x=\"" + number(x) +
           "\" y=\"" + number(kTop + plotHeight - height) + "\" width=\"" + number(step * 0.8) +
           "\" height=\"" + number(height) + "\"><title>" + htmlText(title) + "</title></rect>";
  }
  // The shift at both ends and at the object, in the range's units, the
  // ends' labels kept inside the chart.
  const double below = kTop + plotHeight + 13;
  const struct {
    size_t row;
    double x;
    const char* anchor;
  } labels[] = {{0, kLeft, "start"},
                {sweep.rows.size() / 2, kLeft + plotWidth / 2, "middle"},
                {sweep.rows.size() - 1, kWidth - kRight, "end"}};
  for (const auto& label : labels) {
    svg += "<text x=\"" + number(label.x) + "\" y=\"" + number(below) + "\" text-anchor=\"" +
           label.anchor + "\">" + signedText(sweep.rows[label.row].shift) + "</text>";
  }
  svg += "<text x=\"" + number(kLeft + plotWidth / 2) + "\" y=\"" + number(kHeight - 4) +
         "\" text-anchor=\"middle\">shift of " + name + "</text>";
  return svg + "</svg>\n";
}

std::string shiftCell(const search::NearestShift& shift) {
  switch (shift.kind) {
    case search::NearestShift::kNearest:
      return signedText(shift.low);
    case search::NearestShift::kMargin:
      return signedText(shift.low) + ".." + signedText(shift.high);
    case search::NearestShift::kNone:
      break;
  }
  return "none";
}

std::string changeSection(const AppData& object, uint64_t accepted) {
  std::string html =
      "<div class=\"keep\"><h2>What to change</h2>\n<p>The lines the search accepts with one range "
      "moved (all eleven "
      "of its values by the same shift), the others as they are; the object itself in orange.</p>\n"
      "<div class=\"charts\">\n";
  for (const RangeSweep& sweep : pageSweeps(object)) html += sweepChart(sweep);
  html +=
      "</div>\n<table>\n<tr><th>range</th><th>to balance</th><th>accepted</th>"
      "<th class=\"words\">in words</th></tr>\n";
  for (RangeId range : kAll) {
    const search::NearestShift shift = search::nearestShift(
        object.values(), range, search::kNearestSteps, search::ShiftTest::kClosedForm, accepted);
    html += "<tr><td>" + std::string(labelOf(range)) + "</td><td>" + shiftCell(shift) +
            "</td><td>" +
            (shift.kind == search::NearestShift::kNone ? std::string()
                                                       : withThousands(shift.accepted)) +
            "</td><td class=\"words\">" + htmlText(nearestLine(object, {range, shift})) +
            "</td></tr>\n";
  }
  return html + "</table>\n</div>\n";
}

}  // namespace brevane::report
