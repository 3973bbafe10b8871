/*
 * Builds the HTML of the page's section on how far ranges must or may move, and the sentence of
 * advice that goes with it. changeAnswers comes first: it asks the search about each range alone,
 * then picks the two ranges for the map, partly from those answers. Its result is handed to
 * changeAdvice and changeSection, so both speak from the same findings. changeSection still runs
 * searches of its own, through pageSweeps for the bar charts and pageMap for the cells of the map.
 * No state is kept between calls.
 */
#include "report/ChangeSection.h"

#include <algorithm>

#include "data/NumberText.h"
#include "report/Charts.h"
#include "report/HtmlText.h"
#include "report/PairText.h"
#include "search/BudgetSearch.h"

namespace brevane::report {

namespace {

// Used in three places that change together: how far a sweep goes each way, the least reach of the
// map each way, and the number of steps that roundStep fits into a span.
constexpr int kPageSteps = 10;
// Shifts the map shows beyond the object and the pair.
constexpr int kMapBeyond = 5;
// The order of the page's charts and table rows. aroundTheObject finds a range's answer by indexOf
// in a list filled in this order, so the two orders have to agree.
constexpr RangeId kAll[] = {RangeId::kR1, RangeId::kR2, RangeId::kL1, RangeId::kL2};

// A round step (1, 2 or 5 times a power of ten) of which ten span `span`.
int64_t roundStep(int64_t span) {
  // The candidates rise 1, 2, 5, 10, 20, 50 and so on, so the first that fits is the smallest. A
  // span of 3,709 gives 500, since 200 * 10 falls short and 500 * 10 reaches it; a span of 10 or
  // less gives 1.
  for (int64_t power = 1;; power *= 10) {
    for (const int64_t factor : {1, 2, 5}) {
      if (power * factor * kPageSteps >= span) return power * factor;
    }
  }
}

// The nearest pair over the six pairs of ranges; where none balances, L1
// and R2, whose windows the page draws, each by its step of nearest.
search::RangesPair bestPair(const AppData& object) {
  // The search tries shifts up to kPagePairSteps steps each way, the same limit that the section
  // and the advice quote when no pair is found.
  search::RangesPair best = search::bestPairOfAllRanges(object.values(), kPagePairSteps);
  if (best.pair.kind != search::NearestPair::kNone) return best;
  return {{RangeId::kL1, search::nearestStep(object.values().range(RangeId::kL1))},
          {RangeId::kR2, search::nearestStep(object.values().range(RangeId::kR2))},
          {}};
}

// L1 and R2 around an object that balances, each by its own step, or where
// it has none by a round step of which ten reach across its margin.
search::RangesPair aroundTheObject(const AppData& object, const std::vector<RangeNearest>& ranges) {
  const auto step = [&](RangeId range) {
    const int64_t own = search::rangeStep(object.values().range(range));
    if (own != 0) return own;
    // The reach is the longer side of the margin: -1,791..+3,709 gives 3,709 and so a step of 500.
    // A margin of 0..0 still gives a step of 1.
    const search::NearestShift& margin = ranges[indexOf(range)].shift;
    return roundStep(std::max<int64_t>(1, std::max(-margin.low, margin.high)));
  };
  search::NearestPair unmoved;
  // This kind makes changeSection choose its sentence for an object that balances, and makes
  // pageMap centre the map on the object.
  unmoved.kind = search::NearestPair::kObject;
  return {{RangeId::kL1, step(RangeId::kL1)}, {RangeId::kR2, step(RangeId::kR2)}, unmoved};
}

// "R1 or L2", "R1, R2 or L1".
std::string rangeList(const std::vector<RangeId>& ranges) {
  std::string text;
  for (size_t n = 0; n < ranges.size(); ++n) {
    if (n > 0) text += n + 1 == ranges.size() ? " or " : ", ";
    text += labelOf(ranges[n]);
  }
  return text;
}

}  // namespace

std::vector<RangeSweep> pageSweeps(const AppData& object) {
  std::vector<RangeSweep> sweeps;
  for (RangeId range : kAll) {
    const int64_t step = search::rangeStep(object.values().range(range));
    // A range left out here gets no chart and no note about its zeros, but it keeps its row in the
    // table, which is made from the answers instead.
    if (step == 0) continue;
    sweeps.push_back({range, step, search::sweepRange(object.values(), range, step, kPageSteps)});
  }
  return sweeps;
}

std::string sweepChart(const RangeSweep& sweep) {
  const std::string name(labelOf(sweep.range));
  // Starting at 1 keeps heightOf from dividing by zero when no shift accepts a line. A row that is
  // not possible has no count and is taken as 0.
  uint64_t most = 1;
  for (const search::SweepRow& row : sweep.rows) most = std::max(most, row.accepted.value_or(0));
  // The svg text below repeats 340 and 190, and the heading stands at half the width, 170. Change
  // them together.
  constexpr double kWidth = 340, kHeight = 190, kLeft = 58, kRight = 8, kTop = 28, kBottom = 38;
  const double plotWidth = kWidth - kLeft - kRight, plotHeight = kHeight - kTop - kBottom;
  // The sweep must have at least one row, for this division and for the last label's index. With
  // 21 rows each gets 274 / 21, about 13 pixels, of which the bar fills the middle eight tenths.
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
  // Each shift's lines as a light bar, the distinct ones among them as a
  // dark bar over it: a fill's 0s moved into a window repeat lines, and only
  // the dark bar tells values from slots.
  const auto heightOf = [&](uint64_t count) {
    return plotHeight * static_cast<double>(count) / static_cast<double>(most);
  };
  for (size_t n = 0; n < sweep.rows.size(); ++n) {
    const search::SweepRow& row = sweep.rows[n];
    const uint64_t count = row.accepted.value_or(0), distinct = row.distinct.value_or(0);
    const double x = kLeft + step * static_cast<double>(n) + step * 0.1;
    const std::string title =
        name + " " + signedText(row.shift) + ": " +
        (row.accepted ? lines(count) + ", " + withThousands(distinct) + " distinct"
                      : "not possible: " + row.note) +
        (row.k == 0 ? " (the object)" : "");
    // The light bar's class is this name with "All" added, so the stylesheet needs own, ownAll,
    // bar and barAll.
    const std::string kind = row.k == 0 ? "own" : "bar";
    // SVG paints in document order, so the light bar has to be written before the dark one that
    // lies over it. As y grows downwards, a bar starts at the base line less its height.
    svg += "<g><title>" + htmlText(title) + "</title><rect class=\"" + kind + "All\" x=\"" +
           number(x) + "\" y=\"" + number(kTop + plotHeight - heightOf(count)) + "\" width=\"" +
           number(step * 0.8) + "\" height=\"" + number(heightOf(count)) + "\"/><rect class=\"" +
           kind + "\" x=\"" + number(x) + "\" y=\"" +
           number(kTop + plotHeight - heightOf(distinct)) + "\" width=\"" + number(step * 0.8) +
           "\" height=\"" + number(heightOf(distinct)) + "\"/></g>";
  }
  // The shift at both ends and at the object, in the range's units, the
  // ends' labels kept inside the chart.
  const double below = kTop + plotHeight + 13;
  // The middle label takes row size / 2, which is the object for a sweep of equal reach each way:
  // of 21 rows from k -10 to +10, row 10 has k 0.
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
      // For a nearest shift the low end alone is the answer; the high end matters for a margin.
      return signedText(shift.low);
    case search::NearestShift::kMargin:
      return signedText(shift.low) + ".." + signedText(shift.high);
    case search::NearestShift::kNone:
      break;
  }
  return "none";
}

ChangeAnswers changeAnswers(const AppData& object, uint64_t accepted) {
  ChangeAnswers answers;
  answers.accepted = accepted;
  for (RangeId range : kAll) {
    answers.ranges.push_back(
        {range, search::nearestShift(object.values(), range, search::kNearestSteps,
                                     search::ShiftTest::kClosedForm, accepted)});
  }
  // The ranges must be answered before this line, because aroundTheObject reads their margins to
  // choose a step.
  answers.map = accepted > 0 ? aroundTheObject(object, answers.ranges) : bestPair(object);
  return answers;
}

std::string changeAdvice(const ChangeAnswers& answers) {
  // An object that balances needs no advice, and the caller gets an empty string.
  if (answers.accepted > 0) return {};
  std::vector<RangeId> alone;
  for (const RangeNearest& range : answers.ranges) {
    // Margins are not gathered: a range counts here if moving it by its nearest shift makes the
    // object balance.
    if (range.shift.kind == search::NearestShift::kNearest) alone.push_back(range.range);
  }
  // A single range is preferred to a pair, even if the map holds one, since it is the smaller
  // change.
  if (!alone.empty()) {
    return "Moved alone, " + rangeList(alone) +
           " would balance it: the table under What to change says how far.";
  }
  const search::RangesPair& map = answers.map;
  if (map.pair.kind == search::NearestPair::kNearest) {
    return "No range moved alone balances it; " +
           pairSentence(map.a, map.b, map.pair, kPagePairSteps) +
           " (the map under What to change).";
  }
  return "No range moved alone balances it, nor any pair of ranges within " +
         withThousands(kPagePairSteps) + " steps each.";
}

PairMap pageMap(const AppData& object, const search::RangesPair& pair) {
  // Each axis from the object to the pair and five steps beyond, ten steps
  // each way at least.
  const auto span = [](int at) {
    // The span includes 0 whatever the pair, so the object's cell is on the map. A pair at 23
    // gives -10..28, one at -8 gives -13..10.
    return std::pair{std::min(std::min(0, at) - kMapBeyond, -kPageSteps),
                     std::max(std::max(0, at) + kMapBeyond, kPageSteps)};
  };
  // The pair's i and j are read for a nearest pair alone; the other kinds are drawn around 0.
  const bool moved = pair.pair.kind == search::NearestPair::kNearest;
  const auto [fromI, toI] = span(moved ? pair.pair.i : 0);
  const auto [fromJ, toJ] = span(moved ? pair.pair.j : 0);
  PairMap map{pair.a, pair.b, fromI, toI, fromJ, toJ, {}, pair.pair};
  map.cells.reserve(static_cast<size_t>(toI - fromI + 1) * static_cast<size_t>(toJ - fromJ + 1));
  // Rows outside, columns inside: pairMapChart joins neighbouring cells of a row into one
  // rectangle and relies on this order. Each cell costs one count by the search, so -10..28 by
  // -10..10 asks for 39 * 21 = 819.
  for (int i = fromI; i <= toI; ++i) {
    for (int j = fromJ; j <= toJ; ++j) {
      const int64_t shiftA = i * pair.a.step, shiftB = j * pair.b.step;
      map.cells.push_back(
          {i, j, shiftA, shiftB,
           search::countsWhenShifted(object.values(), pair.a.range, shiftA, pair.b.range, shiftB)});
    }
  }
  return map;
}

std::string changeSection(const AppData& object, const ChangeAnswers& answers) {
  std::string html =
      "<h2>What to change</h2>\n<p>The lines the search accepts with one range "
      "moved (all eleven of its values by the same shift), the others as they are: light all its "
      "lines, dark the distinct ones among them (a value that several slots hold repeats its "
      "lines); the object itself in orange.</p>\n<div class=\"charts\">\n";
  const std::vector<RangeSweep> sweeps = pageSweeps(object);
  for (const RangeSweep& sweep : sweeps) html += sweepChart(sweep);
  html += "</div>\n";
  for (const RangeSweep& sweep : sweeps) {
    const std::string zeros = zeroSlotsNote(object.values().range(sweep.range), sweep.range);
    if (!zeros.empty()) html += "<p class=\"note\">" + htmlText(zeros) + ".</p>\n";
  }
  html +=
      "<div class=\"keep\"><table>\n<tr><th>range</th><th>to balance</th><th>accepted</th>"
      "<th class=\"words\">in words</th></tr>\n";
  for (const RangeNearest& answer : answers.ranges) {
    const search::NearestShift& shift = answer.shift;
    // Where no shift balances, the accepted column is left empty rather than showing 0, and the
    // words column gives the reason.
    html += "<tr><td>" + std::string(labelOf(answer.range)) + "</td><td>" + shiftCell(shift) +
            "</td><td>" +
            (shift.kind == search::NearestShift::kNone ? std::string()
                                                       : withThousands(shift.accepted)) +
            "</td><td class=\"words\">" + htmlText(nearestLine(object, answer)) + "</td></tr>\n";
  }
  html += "</table>\n</div>\n<div class=\"keep\">\n";
  const search::RangesPair& pair = answers.map;
  const std::string a(labelOf(pair.a.range)), b(labelOf(pair.b.range));
  // The kind decides the sentence alone. The map is drawn after it in each case, and its closing
  // tag ends the block opened above.
  switch (pair.pair.kind) {
    case search::NearestPair::kObject:
      html += "<p>" + a + " and " + b +
              " moved at once: the distinct lines the search accepts around the object.</p>\n";
      break;
    case search::NearestPair::kNearest:
      html += "<p>Two ranges moved at once: of all six pairs, " +
              pairSentence(pair.a, pair.b, pair.pair, kPagePairSteps) +
              ". The map shows the distinct lines around the object and the pair.</p>\n";
      break;
    case search::NearestPair::kNone:
      html += "<p>Two ranges moved at once: no pair of ranges within " +
              withThousands(kPagePairSteps) + " steps each balances. The map shows " + a + " and " +
              b + " around the object.</p>\n";
      break;
  }
  return html + pairMapChart(pageMap(object, pair)) + "</div>\n";
}

}  // namespace brevane::report
