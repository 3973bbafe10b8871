/*
 * Draws the report's charts as SVG text, each function returning a complete picture or, for
 * countAxes and colourLegend, a part that others set into theirs. axisOf comes before barChart and
 * heatMaps: it folds slots that hold equal values into one label, and both charts add up the
 * slots' counts by those groups. pairMapChart draws the cells in the order in which its map lists
 * them. Positions are worked out in pixels from the top left and written by number, with y growing
 * downwards. The functions share constant tables and no changing state.
 */
#include "report/Charts.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <string_view>
#include <vector>

#include "data/NumberText.h"
#include "data/TextRules.h"
#include "report/ColourScale.h"
#include "report/HtmlText.h"
#include "search/BalanceWindows.h"
#include "search/SearchArithmetic.h"

namespace brevane::report {

using search::SearchCounts;

namespace {

// A slot's text of a range's value, and of the two derived tables' values.
template <RangeId range>
std::string rangeText(const ObjectValues& values, int slot) {
  // The range is a template argument so that each range yields a plain function, whose address the
  // table below can hold.
  return std::to_string(values.range(range)[static_cast<size_t>(slot)]);
}
std::string m1Text(const ObjectValues& values, int slot) {
  // The label shows the derived value, but the slot is still the one of R1 that it is derived
  // from; m2Text does the same with L2.
  return textOfDouble(search::m1TableValue(values.range(RangeId::kR1)[static_cast<size_t>(slot)]));
}
std::string m2Text(const ObjectValues& values, int slot) {
  return textOfDouble(search::m2TableValue(values.range(RangeId::kL2)[static_cast<size_t>(slot)]));
}

// The six values of an accepted line, in the order of SearchCounts: the
// name the page gives each, and its text in each slot.
struct LineValue {
  // The name goes into the markup as it stands, without escaping, so it must hold no markup
  // characters.
  const char* name;
  std::string (*text)(const ObjectValues& values, int slot);
};
// A value's index here also indexes the counts by slot and by pair, so the order cannot change
// without that of SearchCounts.
constexpr std::array<LineValue, SearchCounts::kValues> kLineValues = {{
    {"r1", rangeText<RangeId::kR1>},
    {"r2", rangeText<RangeId::kR2>},
    {"L1", rangeText<RangeId::kL1>},
    {"L2", rangeText<RangeId::kL2>},
    {"m1", m1Text},
    {"m2", m2Text},
}};

}  // namespace

// Taken from the table above, so that names and texts cannot drift apart.
const std::array<const char*, SearchCounts::kValues> kValueNames = [] {
  std::array<const char*, SearchCounts::kValues> names{};
  for (size_t n = 0; n < names.size(); ++n) names[n] = kLineValues[n].name;
  return names;
}();

// Groups slots by their printed text, in the order of first appearance rather than by size. Slots
// holding 5, 0, 0 give the labels "5", "0" and the groups 0, 1, 1.
Axis axisOf(const AppData& object, int value) {
  Axis axis;
  for (int s = 0; s < AppData::kSlots; ++s) {
    const std::string label = kLineValues[static_cast<size_t>(value)].text(object.values(), s);
    const auto found = std::find(axis.labels.begin(), axis.labels.end(), label);
    // For a new label the search ends at the end of the list, so the distance is the index the
    // label is about to take. This must come before push_back, which may invalidate the iterator.
    axis.groupOf[s] = static_cast<int>(found - axis.labels.begin());
    if (found == axis.labels.end()) axis.labels.push_back(label);
  }
  return axis;
}

std::string number(double value) {
  char text[32];
  // One decimal is a tenth of a pixel, and it keeps the markup short.
  std::snprintf(text, sizeof text, "%.1f", value);
  // A whole number without its ".0": the maps hold thousands of them.
  std::string written = text;
  if (written.ends_with(".0")) written.resize(written.size() - 2);
  // A tiny negative such as -0.04 prints as "-0.0" and loses its ending above; the sign is dropped
  // here.
  if (written == "-0") written = "0";
  return written;
}

std::string lines(uint64_t count) {
  return withThousands(count) + (count == 1 ? " line" : " lines");
}

// Round counts from 0 up to `most` for an axis: steps of 1, 2 or 5 times a
// power of ten, four or five of them.
std::vector<uint64_t> roundTicks(uint64_t most) {
  // Tries 2, 5 and 10 times the last power of ten until at most five steps fit. For 5,445 the step
  // climbs to 1,000, as 5,445 / 500 is still 10, and the ticks are 0 to 5,000. For 22 it stops at
  // 5, for 12 also at 5, which leaves just 5 and 10 above 0.
  uint64_t step = 1;
  while (most / step > 5) {
    // Kept apart because step changes within the inner loop, while the factors all apply to the
    // same power of ten.
    const uint64_t first = step;
    for (uint64_t factor : {2, 5, 10}) {
      step = first * factor;
      if (most / step <= 5) break;
    }
  }
  std::vector<uint64_t> ticks;
  // The last tick may lie below `most`, and a `most` of 0 gives the single tick 0.
  for (uint64_t tick = 0; tick <= most; tick += step) ticks.push_back(tick);
  return ticks;
}

// The bar chart of one value: accepted lines per distinct value.
std::string countAxes(uint64_t most, double left, double top, double right, double plotHeight) {
  // Draws the axes for barChart and sweepChart: down the left side and along the base in one path.
  // `most` must be at least 1, because tick positions are divided by it; both callers see to that.
  std::string svg = "<path class=\"axis\" d=\"M" + number(left) + " " + number(top) + "V" +
                    number(top + plotHeight) + "H" + number(right) + "\"/>";
  for (uint64_t tick : roundTicks(most)) {
    // With top 28, height 124 and a most of 20, tick 10 lies at 28 + 124 - 62 = 90, halfway up.
    const double y =
        top + plotHeight - plotHeight * static_cast<double>(tick) / static_cast<double>(most);
    svg += "<path class=\"axis\" d=\"M" + number(left - 3) + " " + number(y) + "H" + number(left) +
           "\"/><text x=\"" + number(left - 5) + "\" y=\"" + number(y + 3) +
           "\" text-anchor=\"end\">" + withThousands(tick) + "</text>";
  }
  // The axis title stands at a fixed x of 12, so `left` has to leave room for it and for the tick
  // numbers, which end 5 pixels before the axis.
  return svg + "<text x=\"12\" y=\"" + number(top + plotHeight / 2) +
         "\" text-anchor=\"middle\" transform=\"rotate(-90 12 " + number(top + plotHeight / 2) +
         ")\">accepted lines</text>";
}

// Draws a strip of colours with its ticks, 100 pixels right of the label, which has to fit into
// that space and is written unescaped. `most` must be at least 1.
std::string colourLegend(uint64_t most, double left, double baseline, const std::string& label) {
  const std::string legendY = number(baseline), barY = number(baseline + 8);
  std::string svg = "<text x=\"" + number(left) + "\" y=\"" + legendY + "\">" + label + "</text>";
  // Eleven swatches of 18 pixels make the 198 pixels over which the ticks are spread below, for
  // shares from 0 to 1 in tenths.
  for (int n = 0; n <= 10; ++n) {
    svg += "<rect x=\"" + number(left + 100 + 18 * n) + "\" y=\"" + number(baseline - 10) +
           "\" width=\"18\" height=\"12\" fill=\"" + scaleColour(n / 10.0) + "\"/>";
  }
  // Ticks at 1, the most, and round counts between, where the scale puts
  // them: none so near another that their labels would meet.
  std::vector<uint64_t> ticks = {1};
  for (uint64_t tick : roundTicks(most)) {
    // Keeps round counts above a tenth and below nine tenths of the most. For 22, of 5, 10, 15 and
    // 20 the last is dropped, as 200 is not below 198, and the ticks are 1, 5, 10, 15 and 22.
    if (tick > 1 && tick * 10 > most && tick * 10 < most * 9) ticks.push_back(tick);
  }
  // A most of 1 is already in the list, and a second tick would print over the first.
  if (most > 1) ticks.push_back(most);
  for (size_t n = 0; n < ticks.size(); ++n) {
    const double x = left + 100 + 198 * static_cast<double>(ticks[n]) / static_cast<double>(most);
    svg += "<path class=\"axis\" d=\"M" + number(x) + " " + barY + "V" + number(baseline + 12) +
           "\"/><text class=\"tick\" x=\"" + number(x) + "\" y=\"" + number(baseline + 22) +
           "\" text-anchor=\"middle\">" + withThousands(ticks[n]) + "</text>";
  }
  // The swatch for empty cells stands apart from the strip, which ends at left + 298.
  return svg + "<rect x=\"" + number(left + 320) + "\" y=\"" + number(baseline - 10) +
         "\" width=\"12\" height=\"12\" class=\"empty\"/><text x=\"" + number(left + 338) +
         "\" y=\"" + legendY + "\">none</text>";
}

std::string barChart(const Axis& axis, const SearchCounts::Slots& bySlot, const char* name) {
  // One total per distinct value. A value held by three slots gets the lines of all three, so the
  // bars still add up to the sum over the slots.
  std::vector<uint64_t> counts(axis.labels.size(), 0);
  for (int s = 0; s < AppData::kSlots; ++s)
    counts[static_cast<size_t>(axis.groupOf[s])] += bySlot[s];
  // An axis from axisOf has at least one label, so there is an element to point to. The floor of 1
  // keeps the heights from dividing by zero.
  const uint64_t most = std::max<uint64_t>(1, *std::max_element(counts.begin(), counts.end()));
  // The numbers 340 and 220 are repeated in the svg text below. The bottom margin is wide because
  // the values' labels hang there at a slant.
  constexpr double kWidth = 340, kHeight = 220, kLeft = 58, kRight = 8, kTop = 28, kBottom = 62;
  const double plotWidth = kWidth - kLeft - kRight, plotHeight = kHeight - kTop - kBottom;
  // Bars share the plot's width: eleven distinct values get about 25 pixels each, two get 137.
  const double step = plotWidth / static_cast<double>(counts.size());
  std::string svg =
      "<svg class=\"chart\" viewBox=\"0 0 340 220\" width=\"340\" height=\"220\" "
      "role=\"img\"><title>Accepted lines by value of " +
      std::string(name) + "</title>";
  svg += "<text class=\"heading\" x=\"170\" y=\"16\" text-anchor=\"middle\">" + std::string(name) +
         "</text>";
  // Axes, ticks at round counts, and the axis labels.
  svg += countAxes(most, kLeft, kTop, kWidth - kRight, plotHeight);
  svg += "<text x=\"" + number(kLeft + plotWidth / 2) + "\" y=\"" + number(kHeight - 4) +
         "\" text-anchor=\"middle\">value of " + std::string(name) + "</text>";
  for (size_t n = 0; n < counts.size(); ++n) {
    const double height = plotHeight * static_cast<double>(counts[n]) / static_cast<double>(most);
    const double x = kLeft + step * static_cast<double>(n) + step * 0.1;
    // Escaped once and used twice, in the bar's title and in the label under it.
    const std::string label = htmlText(axis.labels[n]);
    svg += "<rect class=\"bar\" x=\"" + number(x) + "\" y=\"" + number(kTop + plotHeight - height) +
           "\" width=\"" + number(step * 0.8) + "\" height=\"" + number(height) + "\"><title>" +
           name + " = " + label + ": " + lines(counts[n]) + "</title></rect>";
    // The middle of the bar, which is 0.8 of a step wide. The label ends at this point and is
    // turned around it, so it hangs down to the left of its bar.
    const double middle = x + step * 0.4;
    const double below = kTop + plotHeight + 10;
    svg += "<text class=\"tick\" x=\"" + number(middle) + "\" y=\"" + number(below) +
           "\" text-anchor=\"end\" transform=\"rotate(-45 " + number(middle) + " " + number(below) +
           ")\">" + label + "</text>";
  }
  return svg + "</svg>\n";
}

// The heat maps of the fifteen pairs, three rows of five.
std::string heatMaps(const std::array<Axis, SearchCounts::kValues>& axes,
                     const SearchCounts& counts) {
  // Fifteen maps in three rows of five, each with its own axes, at a size
  // whose labels read on screen and on paper.
  constexpr double kCell = 9, kPitch = 150, kLeft = 64, kTop = 10;
  // The sizes depend on each other: eleven cells of 9 pixels take 99 of the 150 from one map to
  // the next, and the rest holds labels and names. The last map starts at x 664 and the legend at
  // y 494, inside the 780 by 530 given in the svg text.
  constexpr int kAcross = 5, kRows = 3;
  constexpr double kLegendTop = kTop + kPitch * kRows + 34;
  // The cells of distinct values: slots of equal values add up, and the
  // scale runs to the fullest cell as drawn.
  auto merged = [&](int u, int v) {
    // The cells are indexed by the slot of u, then of v, for u before v. The result is indexed the
    // same way, by column and then by row of the map.
    const auto& cells = counts.byPair[static_cast<size_t>(SearchCounts::pairIndex(u, v))];
    const Axis& across = axes[static_cast<size_t>(u)];
    const Axis& down = axes[static_cast<size_t>(v)];
    std::vector<std::vector<uint64_t>> sums(across.labels.size(),
                                            std::vector<uint64_t>(down.labels.size(), 0));
    for (int a = 0; a < AppData::kSlots; ++a) {
      for (int b = 0; b < AppData::kSlots; ++b) {
        // If u holds 0 in nine slots and v holds 7 in two, eighteen slot cells add up in one drawn
        // cell.
        sums[static_cast<size_t>(across.groupOf[a])][static_cast<size_t>(down.groupOf[b])] +=
            cells[a][b];
      }
    }
    return sums;
  };
  // One maximum over all the maps, found before the first is drawn, so that a colour means the
  // same count in each of them. Starting at 1 covers a search that accepted nothing.
  uint64_t most = 1;
  for (int u = 0; u < SearchCounts::kValues; ++u) {
    for (int v = u + 1; v < SearchCounts::kValues; ++v) {
      for (const auto& column : merged(u, v)) {
        most = std::max(most, *std::max_element(column.begin(), column.end()));
      }
    }
  }
  std::string svg =
      "<svg class=\"maps\" viewBox=\"0 0 780 530\" width=\"780\" height=\"530\" role=\"img\">"
      "<title>Accepted lines by pair of values</title>";
  for (int u = 0; u < SearchCounts::kValues; ++u) {
    for (int v = u + 1; v < SearchCounts::kValues; ++v) {
      const Axis& across = axes[static_cast<size_t>(u)];
      const Axis& down = axes[static_cast<size_t>(v)];
      const std::vector<std::vector<uint64_t>> cells = merged(u, v);
      // The pair's index also gives its place: 7 is row 1, column 2, at x 64 + 300 = 364 and y 10
      // + 150 = 160.
      const int place = SearchCounts::pairIndex(u, v);
      const double x0 = kLeft + kPitch * (place % kAcross), y0 = kTop + kPitch * (place / kAcross);
      // The grid as drawn: a small one keeps its labels beside it.
      const double width = kCell * static_cast<double>(across.labels.size());
      const double height = kCell * static_cast<double>(down.labels.size());
      // The names with arrows the way their values grow: right, and down.
      svg += "<g><text class=\"tick\" x=\"" + number(x0 + width / 2) + "\" y=\"" +
             number(y0 + height + 44) + "\" text-anchor=\"middle\">" + kValueNames[u] +
             " \xe2\x86\x92</text><text class=\"tick\" x=\"" + number(x0 - 46) + "\" y=\"" +
             number(y0 + height / 2) + "\" text-anchor=\"middle\" transform=\"rotate(90 " +
             number(x0 - 46) + " " + number(y0 + height / 2) + ")\">" + kValueNames[v] +
             " \xe2\x86\x92</text>";
      // Every value at its column and row, so that a map reads on paper.
      for (size_t a = 0; a < across.labels.size(); ++a) {
        // The label is turned upright and ends just under the grid, so it hangs downwards. The
        // extra 2 pixels bring the text's base line to where the letters look centred on the
        // column.
        const double x = x0 + kCell * static_cast<double>(a) + kCell / 2 + 2;
        const double y = y0 + height + 3;
        svg += "<text class=\"value\" x=\"" + number(x) + "\" y=\"" + number(y) +
               "\" text-anchor=\"end\" transform=\"rotate(-90 " + number(x) + " " + number(y) +
               ")\">" + htmlText(across.labels[a]) + "</text>";
      }
      for (size_t b = 0; b < down.labels.size(); ++b) {
        svg += "<text class=\"value\" x=\"" + number(x0 - 3) + "\" y=\"" +
               number(y0 + kCell * static_cast<double>(b) + kCell / 2 + 2) +
               "\" text-anchor=\"end\">" + htmlText(down.labels[b]) + "</text>";
      }
      // The grid is drawn empty once, its cells' lines in one path, and only
      // the cells that hold lines on it: most of a sparse map is empty, and
      // a family's page draws fifty of them.
      svg += "<rect x=\"" + number(x0) + "\" y=\"" + number(y0) + "\" width=\"" + number(width) +
             "\" height=\"" + number(height) + "\" class=\"empty\"><title>" + kValueNames[u] +
             " and " + kValueNames[v] + ": an uncoloured cell holds no line</title></rect><path " +
             "class=\"grid\" d=\"";
      // Starts at 1 because the left edge belongs to the rectangle. With a single column no line
      // is added.
      for (size_t a = 1; a < across.labels.size(); ++a) {
        svg += "M";
        svg += number(x0 + kCell * static_cast<double>(a));
        svg += ' ';
        svg += number(y0);
        svg += 'v';
        svg += number(height);
      }
      for (size_t b = 1; b < down.labels.size(); ++b) {
        svg += "M";
        svg += number(x0);
        svg += ' ';
        svg += number(y0 + kCell * static_cast<double>(b));
        svg += 'h';
        svg += number(width);
      }
      svg += "\"/>";
      for (size_t a = 0; a < cells.size(); ++a) {
        for (size_t b = 0; b < cells[a].size(); ++b) {
          const uint64_t count = cells[a][b];
          // Skipping empty cells leaves the single empty rectangle showing through, whose title
          // speaks for them.
          if (count == 0) continue;
          // The width and height of 9 in this text repeat kCell.
          svg +=
              "<rect x=\"" + number(x0 + kCell * static_cast<double>(a)) + "\" y=\"" +
              number(y0 + kCell * static_cast<double>(b)) + "\" width=\"9\" height=\"9\" fill=\"" +
              scaleColour(static_cast<double>(count) / static_cast<double>(most)) + "\"><title>" +
              kValueNames[u] + " = " + htmlText(across.labels[a]) + ", " + kValueNames[v] + " = " +
              htmlText(down.labels[b]) + ": " + lines(count) + "</title></rect>";
          // A count of one digit fits in its cell: printed, for paper.
          if (count < 10) {
            // Above six tenths of the scale the fill is treated as light and the digit keeps its
            // plain class; below that it gets onDark. pairMapChart uses the same limit.
            const bool light = static_cast<double>(count) / static_cast<double>(most) > 0.6;
            svg += "<text class=\"count" + std::string(light ? "" : " onDark") + "\" x=\"" +
                   number(x0 + kCell * (static_cast<double>(a) + 0.5)) + "\" y=\"" +
                   number(y0 + kCell * static_cast<double>(b) + 7.5) +
                   "\" text-anchor=\"middle\">" + std::to_string(count) + "</text>";
          }
        }
      }
      svg += "</g>";
    }
  }
  // The scale, below the maps.
  svg += colourLegend(most, kLeft, kLegendTop, "lines in a cell");
  return svg + "</svg>\n";
}

namespace {

// The step between labelled shifts on a map's axis: 1, 2 or 5 times a power
// of ten steps, the fewest whose labels `cell` pixels apart keep `room`
// between them.
int tickEvery(double cell, double room) {
  // At 18 pixels a cell and 64 of room, 1 and 2 steps give 18 and 36, and 5 give 90, so every
  // fifth step is labelled. `cell` must be above 0, or no step would ever reach the room.
  for (int every = 1;; every *= 10) {
    for (const int factor : {1, 2, 5}) {
      if (cell * every * factor >= room) return every * factor;
    }
  }
}

// A cell's place in words: "R1 -3, L1 +40,000".
std::string cellPlace(const PairMap& map, int64_t shiftA, const std::string& shiftB) {
  // The second shift comes as text because a joined rectangle passes a span such as "-5..+5".
  return std::string(labelOf(map.a.range)) + " " + signedText(shiftA) + ", " +
         std::string(labelOf(map.b.range)) + " " + shiftB;
}

}  // namespace

std::string pairMapChart(const PairMap& map) {
  const std::string nameA(labelOf(map.a.range)), nameB(labelOf(map.b.range));
  // Both ends are part of the map, hence the 1: -10..28 makes 39 rows.
  const int rows = map.toI - map.fromI + 1, columns = map.toJ - map.fromJ + 1;
  constexpr double kWidth = 700, kLeft = 112, kRight = 18, kTop = 34, kMaxHeight = 320;
  // Square cells, as large as width, height and the limit of 18 allow. For 21 by 21 the width
  // would give 27.1 and the height 15.2, so cells are 15.2 pixels.
  const double cell = std::min({18.0, (kWidth - kLeft - kRight) / columns, kMaxHeight / rows});
  const double width = cell * columns, height = cell * rows;
  // The 112 pixels below the grid hold the shifts, the axis name, the legend at 60 and the key at
  // 100. The picture's height thus follows the number of rows.
  const double bottom = kTop + height, total = bottom + 112;
  // Columns follow j, the second range's steps, and rows follow i, the first one's. Both functions
  // give the cell's left or upper edge, and callers add half a cell for its middle.
  const auto xOf = [&](int j) { return kLeft + cell * (j - map.fromJ); };
  const auto yOf = [&](int i) { return kTop + cell * (i - map.fromI); };
  // The colours go by distinct lines, not by all accepted ones. At least 1, since shares are
  // divided by it.
  uint64_t most = 1;
  for (const search::PairRow& row : map.cells)
    most = std::max(most, row.counts.distinct.value_or(0));

  std::string svg = "<svg class=\"map\" viewBox=\"0 0 700 " + number(total) +
                    "\" width=\"700\" height=\"" + number(total) +
                    "\" role=\"img\"><title>Distinct lines with " + nameA + " and " + nameB +
                    " moved at once</title>";
  svg += "<text class=\"heading\" x=\"350\" y=\"16\" text-anchor=\"middle\">" + nameA + " and " +
         nameB + " moved at once, by steps of " +
         withThousands(static_cast<uint64_t>(map.a.step < 0 ? -map.a.step : map.a.step)) + " and " +
         withThousands(static_cast<uint64_t>(map.b.step < 0 ? -map.b.step : map.b.step)) +
         "</text>";
  svg += "<rect x=\"" + number(kLeft) + "\" y=\"" + number(kTop) + "\" width=\"" + number(width) +
         "\" height=\"" + number(height) + "\" class=\"empty\"><title>" + nameA + " and " + nameB +
         ": an uncoloured cell accepts no line</title></rect>";
  // Smaller cells go without grid lines. A map as high as allowed reaches this at 54 rows, where
  // 320 / 54 is 5.9.
  if (cell >= 6) {
    svg += "<path class=\"grid\" d=\"";
    for (int j = map.fromJ + 1; j <= map.toJ; ++j) {
      svg += "M" + number(xOf(j)) + " " + number(kTop) + "v" + number(height);
    }
    for (int i = map.fromI + 1; i <= map.toI; ++i) {
      svg += "M" + number(kLeft) + " " + number(yOf(i)) + "h" + number(width);
    }
    svg += "\"/>";
  }
  // The cells that accept, each titled; a run of cells along a row that is
  // not possible for one reason, one grey rectangle.
  for (size_t n = 0; n < map.cells.size(); ++n) {
    const search::PairRow& row = map.cells[n];
    const double x = xOf(row.j), y = yOf(row.i);
    // A missing count means the shift cannot be made at all, unlike a count of 0, which is handled
    // further down and left uncoloured.
    if (!row.counts.accepted) {
      size_t last = n;
      // The run stops at the end of the row, at a cell that is possible, or at another reason.
      // This relies on the cells being listed row by row with j rising.
      while (last + 1 < map.cells.size() && map.cells[last + 1].i == row.i &&
             !map.cells[last + 1].counts.accepted &&
             map.cells[last + 1].counts.note == row.counts.note) {
        ++last;
      }
      const search::PairRow& end = map.cells[last];
      const std::string shifts = last == n ? signedText(row.shiftB)
                                           : signedText(row.shiftB) + ".." + signedText(end.shiftB);
      svg += "<rect class=\"impossible\" x=\"" + number(x) + "\" y=\"" + number(y) + "\" width=\"" +
             number(cell * static_cast<double>(last - n + 1)) + "\" height=\"" + number(cell) +
             "\"><title>" + cellPlace(map, row.shiftA, shifts) +
             ": not possible: " + htmlText(row.counts.note) + "</title></rect>";
      // The loop's own increment then goes on to the cell after the run. A run from 4 to 9 is
      // drawn six cells wide and work resumes at 10.
      n = last;
      continue;
    }
    if (*row.counts.accepted == 0) continue;
    const uint64_t distinct = row.counts.distinct.value_or(0);
    const double share = static_cast<double>(distinct) / static_cast<double>(most);
    svg += "<rect x=\"" + number(x) + "\" y=\"" + number(y) + "\" width=\"" + number(cell) +
           "\" height=\"" + number(cell) + "\" fill=\"" + scaleColour(share) + "\"><title>" +
           cellPlace(map, row.shiftA, signedText(row.shiftB)) + ": " + lines(*row.counts.accepted) +
           ", " + withThousands(distinct) + " distinct</title></rect>";
    // A count that fits in its cell is printed, for paper.
    if (cell >= 14 && distinct < 100) {
      // Two digits need about 14 pixels, so larger counts and smaller cells show theirs in the
      // title alone.
      svg += "<text class=\"count" + std::string(share > 0.6 ? "" : " onDark") + "\" x=\"" +
             number(x + cell / 2) + "\" y=\"" + number(y + cell / 2 + 3.5) +
             "\" text-anchor=\"middle\">" + std::to_string(distinct) + "</text>";
    }
  }
  // The object's cell and the pair's, outlined.
  const auto outline = [&](int i, int j, const char* kind, const std::string& title) {
    // A cell that is not on the map gets no outline, so callers need not check the bounds.
    if (i < map.fromI || i > map.toI || j < map.fromJ || j > map.toJ) return std::string();
    // Drawn a pixel inside the cell on each side, so that it does not cover the neighbours; the
    // cell has to be wider than 2 pixels.
    return "<rect class=\"" + std::string(kind) + "\" x=\"" + number(xOf(j) + 1) + "\" y=\"" +
           number(yOf(i) + 1) + "\" width=\"" + number(cell - 2) + "\" height=\"" +
           number(cell - 2) + "\"><title>" + title + "</title></rect>";
  };
  // The outlines come after the cells so that they are painted over them.
  svg += outline(0, 0, "ownCell", "the object, as it is");
  std::string pairWords;
  // pairWords stays empty unless a nearest pair is marked, and the key below uses that to decide
  // whether to explain the pair's outline.
  if (map.marked && map.marked->kind == search::NearestPair::kNearest) {
    pairWords = nameA + " by " + signedText(map.marked->shiftA) + " with " + nameB + " by " +
                signedText(map.marked->shiftB);
    // Dark and light both, to show on a dark cell and on a light one.
    svg += outline(map.marked->i, map.marked->j, "pairCell", "the nearest pair: " + pairWords) +
           outline(map.marked->i, map.marked->j, "pairInner", "the nearest pair: " + pairWords);
  }
  // The axes: every few steps a shift in the range's units, and each
  // range's name with an arrow the way its shifts grow.
  const int everyJ = tickEvery(cell, 64), everyI = tickEvery(cell, 15);
  for (int j = map.fromJ; j <= map.toJ; ++j) {
    // Counting from 0 rather than from the map's edge puts labels on round multiples and on the
    // object itself; negative steps work too, as -10 % 5 is 0.
    if (j % everyJ != 0) continue;
    const double x = xOf(j) + cell / 2;
    svg += "<path class=\"axis\" d=\"M" + number(x) + " " + number(bottom) +
           "v4\"/><text class=\"tick\" x=\"" + number(x) + "\" y=\"" + number(bottom + 15) +
           "\" text-anchor=\"middle\">" + signedText(j * map.b.step) + "</text>";
  }
  for (int i = map.fromI; i <= map.toI; ++i) {
    // The same rule for the rows, with their own spacing.
    if (i % everyI != 0) continue;
    const double y = yOf(i) + cell / 2;
    svg += "<path class=\"axis\" d=\"M" + number(kLeft - 4) + " " + number(y) +
           "h4\"/><text class=\"tick\" x=\"" + number(kLeft - 6) + "\" y=\"" + number(y + 3.5) +
           "\" text-anchor=\"end\">" + signedText(i * map.a.step) + "</text>";
  }
  svg += "<text x=\"" + number(kLeft + width / 2) + "\" y=\"" + number(bottom + 32) +
         "\" text-anchor=\"middle\">shift of " + nameB + " \xe2\x86\x92</text>";
  // The name is turned to read downwards, the way i grows.
  const double middle = kTop + height / 2;
  svg += "<text x=\"16\" y=\"" + number(middle) +
         "\" text-anchor=\"middle\" transform=\"rotate(90 16 " + number(middle) + ")\">shift of " +
         nameA + " \xe2\x86\x92</text>";
  // The scale, and what the outlines and the grey cells are.
  svg += colourLegend(most, kLeft, bottom + 60, "distinct lines");
  const double keyY = bottom + 100;
  svg += "<rect class=\"ownCell\" x=\"" + number(kLeft) + "\" y=\"" + number(keyY - 10) +
         "\" width=\"12\" height=\"12\"/><text x=\"" + number(kLeft + 18) + "\" y=\"" +
         number(keyY) + "\">the object</text>";
  // The entry after the object's starts here. The pair's entry takes 290 pixels for its words, and
  // without a pair the grey cell's entry moves up into its place.
  double keyX = kLeft + 100;
  if (!pairWords.empty()) {
    svg += "<rect class=\"pairCell\" x=\"" + number(keyX) + "\" y=\"" + number(keyY - 10) +
           "\" width=\"12\" height=\"12\"/><text x=\"" + number(keyX + 18) + "\" y=\"" +
           number(keyY) + "\">" + pairWords + "</text>";
    keyX += 290;
  }
  svg += "<rect class=\"impossible\" x=\"" + number(keyX) + "\" y=\"" + number(keyY - 10) +
         "\" width=\"12\" height=\"12\"/><text x=\"" + number(keyX + 18) + "\" y=\"" +
         number(keyY) + "\">not possible</text>";
  return svg + "</svg>\n";
}

// The histogram of dvchk over its window, its ends and centre marked.
std::string histogram(const SearchCounts& counts) {
  constexpr double kWidth = 700, kHeight = 240, kLeft = 58, kRight = 12, kTop = 28, kBottom = 50;
  const double plotWidth = kWidth - kLeft - kRight, plotHeight = kHeight - kTop - kBottom;
  // At least 1, so that a search without accepted lines draws flat bars instead of dividing by
  // zero.
  const uint64_t most =
      std::max<uint64_t>(1, *std::max_element(counts.dvchkBins.begin(), counts.dvchkBins.end()));
  // binWidth is in pixels, while kBinWidth is in units of dvchk.
  const double binWidth = plotWidth / SearchCounts::kBins;
  // The scale covers whole bins, which may reach past the highest value of the window. Using the
  // same span for the marks keeps them in line with the bars.
  const double span = SearchCounts::kBins * static_cast<double>(SearchCounts::kBinWidth);
  const auto xOf = [&](double dvchk) {
    return kLeft + plotWidth * (dvchk - search::kDvchkLowest) / span;
  };
  std::string svg =
      "<svg class=\"chart\" viewBox=\"0 0 700 240\" width=\"700\" height=\"240\" role=\"img\">"
      "<title>Accepted lines by dvchk</title>"
      "<text class=\"heading\" x=\"350\" y=\"16\" text-anchor=\"middle\">dvchk</text>";
  svg += "<path class=\"axis\" d=\"M" + number(kLeft) + " " + number(kTop) + "V" +
         number(kTop + plotHeight) + "H" + number(kWidth - kRight) + "\"/>";
  // The axis has two numbers, the greatest count at the top and 0 at the base, in place of the
  // round ticks of countAxes.
  svg += "<text x=\"" + number(kLeft - 4) + "\" y=\"" + number(kTop + 4) +
         "\" text-anchor=\"end\">" + withThousands(most) + "</text><text x=\"" + number(kLeft - 4) +
         "\" y=\"" + number(kTop + plotHeight) +
         "\" text-anchor=\"end\">0</text><text x=\"12\" y=\"" + number(kTop + plotHeight / 2) +
         "\" text-anchor=\"middle\" transform=\"rotate(-90 12 " + number(kTop + plotHeight / 2) +
         ")\">accepted lines</text>";
  for (int n = 0; n < SearchCounts::kBins; ++n) {
    const uint64_t count = counts.dvchkBins[static_cast<size_t>(n)];
    const double height = plotHeight * static_cast<double>(count) / static_cast<double>(most);
    const int32_t low = search::kDvchkLowest + n * SearchCounts::kBinWidth;
    // Both ends are inclusive, hence the 1 taken off; the last bin's title is cut at the window's
    // highest value.
    const int32_t high = std::min(low + SearchCounts::kBinWidth - 1, search::kDvchkHighest);
    // Half a pixel on the left and one less in width leave a gap of a pixel between bars.
    svg += "<rect class=\"bar\" x=\"" + number(kLeft + binWidth * n + 0.5) + "\" y=\"" +
           number(kTop + plotHeight - height) + "\" width=\"" + number(binWidth - 1) +
           "\" height=\"" + number(height) + "\"><title>dvchk " + std::to_string(low) + ".." +
           std::to_string(high) + ": " + lines(count) + "</title></rect>";
  }
  // The end mark is placed one past the highest value, because that value still fills its own
  // width in the last bin. The label below turns it back into the highest value.
  const std::pair<int32_t, const char*> marks[] = {{search::kDvchkLowest, "start"},
                                                   {search::kDvchkCentre, "middle"},
                                                   {search::kDvchkHighest + 1, "end"}};
  for (const auto& [at, anchor] : marks) {
    const double x = xOf(at);
    svg += "<path class=\"mark\" d=\"M" + number(x) + " " + number(kTop) + "V" +
           number(kTop + plotHeight + 6) + "\"/><text class=\"tick\" x=\"" + number(x) + "\" y=\"" +
           number(kTop + plotHeight + 18) + "\" text-anchor=\"" + anchor + "\">" +
           std::to_string(at == search::kDvchkHighest + 1 ? search::kDvchkHighest : at) + "</text>";
  }
  svg += "<text x=\"" + number(kLeft + plotWidth / 2) + "\" y=\"" + number(kHeight - 6) +
         "\" text-anchor=\"middle\">dvchk over its window: the dashed lines are its ends, " +
         std::to_string(search::kDvchkLowest) + " and " + std::to_string(search::kDvchkHighest) +
         ", and its centre, " + std::to_string(search::kDvchkCentre) + "</text>";
  return svg + "</svg>\n";
}

// The funnel of the acceptance test: each condition's evaluations.
std::string funnelChart(const search::SearchFunnel& funnel) {
  const std::string accepted = "and dvchk within " + search::dvchkWindowText() + " (accepted)";
  // The conditions add up from row to row, each count being of combinations that passed the ones
  // above as well.
  const std::pair<std::string, uint64_t> rows[] = {
      {"all combinations", search::kCombinations},
      {"p2 = 1", funnel.p2Passed},
      {"and p1 = 1", funnel.p1Passed},
      {accepted, funnel.dvchkPassed},
  };
  // A log scale: 22 and 5,445 against all combinations would be hairlines.
  std::string svg =
      "<svg class=\"chart\" viewBox=\"0 0 700 150\" width=\"700\" height=\"150\" role=\"img\">"
      "<title>Where the acceptance test stops</title>"
      "<text class=\"tick\" x=\"300\" y=\"146\">combinations, on a log scale</text>";
  // Adding 1 to counts gives 0 a width of 0, where a bare logarithm has no value, and makes the
  // full count exactly 320 pixels wide. On this scale 5,445 is about 2.7 times as long as 22
  // instead of some 247 times.
  const double scale = std::log10(static_cast<double>(search::kCombinations) + 1);
  double y = 8;
  for (const auto& [label, count] : rows) {
    const double width = 320.0 * std::log10(static_cast<double>(count) + 1) / scale;
    // A count above 0 gets at least one pixel, so that few lines can be told from none.
    svg += "<text x=\"290\" y=\"" + number(y + 14) + "\" text-anchor=\"end\">" + label +
           "</text><rect class=\"bar\" x=\"300\" y=\"" + number(y) + "\" width=\"" +
           number(std::max(width, count > 0 ? 1.0 : 0.0)) + "\" height=\"20\"><title>" + label +
           ": " + withThousands(count) + " combinations</title></rect><text x=\"" +
           number(306 + width) + "\" y=\"" + number(y + 14) + "\">" + withThousands(count) +
           "</text>";
    // Four rows start at 8, 38, 68 and 98, and the last bar ends at 118, above the caption at 146.
    // A further row needs a taller picture.
    y += 30;
  }
  return svg + "</svg>\n";
}

// One axis of the balance picture: the windows of `windows` (each
// low..high, drawn as a faint bar, so that overlaps darken) and the object's
// own values of that range (marked; those inside a window solid, the others
// hollow), on one scale from the least to the greatest of them.
std::string windowAxis(const char* label, const std::vector<std::pair<int32_t, int32_t>>& windows,
                       const Range& own) {
  constexpr double kLeft = 60, kWidth = 540, kTop = 34, kBar = 14, kMinGap = 48;
  // The view: the windows, and the object's values near them; a value far
  // away is drawn at the view's edge, so that a narrow window is not a sliver.
  int64_t low = windows.empty() ? own[0] : windows.front().first;
  // Without windows the view starts from the object's first value and grows from there.
  int64_t high = windows.empty() ? own[0] : windows.front().second;
  for (const auto& [from, to] : windows) {
    low = std::min<int64_t>(low, from);
    high = std::max<int64_t>(high, to);
  }
  // Twice the width of the windows, and at least 2. Windows over 1,000..2,000 let in values from
  // -1,000 to 4,000 at first.
  const int64_t reach = std::max<int64_t>(1, high - low) * 2;
  for (int32_t value : own) {
    // low and high grow as values come in while the reach stays fixed, so one value can bring a
    // further one into view. After 3,600 is taken, 5,500 counts as near, since it is below 5,600.
    if (value >= low - reach && value <= high + reach) {
      low = std::min<int64_t>(low, value);
      high = std::max<int64_t>(high, value);
    }
  }
  // A margin of a tenth, at least 1 on each side, so the span below is at least 2 and the division
  // by it holds even for a single value. A view of 1,000..2,000 becomes 900..2,100, and 1,000 lies
  // at 60 + 540 * 100 / 1,200 = 105.
  const int64_t pad = std::max<int64_t>(1, (high - low) / 10);
  const int64_t least = low - pad, greatest = high + pad;
  const double span = static_cast<double>(greatest - least);
  const auto x = [&](int64_t value) {
    // Values outside the view are put on its edge, not off the picture.
    const int64_t kept = std::clamp(value, least, greatest);
    return kLeft + kWidth * static_cast<double>(kept - least) / span;
  };
  std::string svg = "<svg width=\"640\" height=\"96\" viewBox=\"0 0 640 96\" role=\"img\">\n";
  svg += "<text x=\"4\" y=\"" + number(kTop + 11) + "\" class=\"heading\">" + label + "</text>\n";
  for (const auto& [from, to] : windows) {
    // A window of a single value would have no width; it gets one pixel to be seen.
    svg += "<rect x=\"" + number(x(from)) + "\" y=\"" + number(kTop) + "\" width=\"" +
           number(std::max(1.0, x(to) - x(from))) + "\" height=\"" + number(kBar) +
           "\" class=\"window\"><title>" + label + " " + search::windowText(from, to) +
           "</title></rect>\n";
  }
  // The windows' edges, below the axis, where there is room for them.
  const double axisY = kTop + kBar + 16;
  // The positions of labels already placed. roomAt both asks and books: it adds the position when
  // it is at least kMinGap from all the others, so it is called once per label, and earlier labels
  // win.
  std::vector<double> taken;
  const auto roomAt = [&taken](double at) {
    for (double other : taken) {
      if (std::abs(other - at) < kMinGap) return false;
    }
    taken.push_back(at);
    return true;
  };
  for (const auto& [from, to] : windows) {
    for (const int32_t edge : {from, to}) {
      if (!roomAt(x(edge))) continue;
      svg += "<text x=\"" + number(x(edge)) + "\" y=\"" + number(axisY + 12) +
             "\" class=\"tick\" text-anchor=\"middle\">" + numberText(edge) + "</text>\n";
    }
  }
  // The object's values as dots, labelled above where there is room; one
  // outside the view points to where it lies.
  std::vector<int32_t> drawn;
  // The values' labels stand above the bar and the edges' below the axis, so they do not compete
  // for room.
  taken.clear();
  for (int32_t value : own) {
    // A value held by several slots is drawn as one dot.
    if (std::find(drawn.begin(), drawn.end(), value) != drawn.end()) continue;
    drawn.push_back(value);
    // Both ends of a window belong to it, and one window is enough.
    const bool inside = std::any_of(windows.begin(), windows.end(), [value](const auto& w) {
      return value >= w.first && value <= w.second;
    });
    // Matches the clamping in x: these are the dots moved to an edge. Several may fall on the same
    // spot; the first gets the label, but each keeps its title with the true value.
    const bool beyond = value < least || value > greatest;
    const std::string text = numberText(value);
    svg += "<circle cx=\"" + number(x(value)) + "\" cy=\"" + number(kTop + kBar + 8) +
           "\" r=\"3\" class=\"" + (inside ? "inside" : "outside") + "\"><title>" + label + " " +
           std::to_string(value) + (inside ? ": in a window" : ": in no window") +
           "</title></circle>\n";
    // Checked after the dot is written, so a crowded value loses its label and not its mark.
    if (!roomAt(x(value))) continue;
    // At the left edge the text starts at the dot and at the right edge it ends there, so it stays
    // inside the picture, with an arrow towards where the value lies.
    svg += "<text x=\"" + number(x(value)) + "\" y=\"" + number(kTop - 6) +
           "\" class=\"tick\" text-anchor=\"" +
           (beyond ? (value < least ? "start" : "end") : "middle") + "\">" +
           (beyond && value < least ? "\xe2\x86\x90 " : "") + text +
           (beyond && value > greatest ? " \xe2\x86\x92" : "") + "</text>\n";
  }
  svg += "<line x1=\"" + number(kLeft) + "\" y1=\"" + number(axisY) + "\" x2=\"" +
         number(kLeft + kWidth) + "\" y2=\"" + number(axisY) + "\" class=\"axis\"/>\n";
  return svg + "</svg>\n";
}

}  // namespace brevane::report
