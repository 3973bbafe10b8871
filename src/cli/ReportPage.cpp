/*
 * Builds self-contained HTML pages, with inline styles and SVG drawings, that show what a search
 * found for one object or for a family of them. The pages are assembled as strings: a start, one
 * body per object, an explanation of the columns, and an end. A body groups equal slot values into
 * axes once, and the inputs table, bar charts and heat maps then share those axes. Text that comes
 * from the user is escaped as it enters the markup. When nothing was accepted, the value charts
 * give way to a sentence on which condition stopped the search.
 */
#include "cli/ReportPage.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <string_view>
#include <vector>

#include "data/TextRules.h"
#include "search/BalanceWindows.h"
#include "search/SearchArithmetic.h"
#include "search/SearchReport.h"

namespace brevane::cli {

namespace {

using search::SearchCounts;
using search::withThousands;

// A slot's text of a range's value, and of the two derived tables' values.
template <RangeId range>
std::string rangeText(const ObjectValues& values, int slot) {
  // The range is a template argument so that each instance has the plain (values, slot) signature
  // that the function pointer in LineValue needs.
  return std::to_string(values.range(range)[static_cast<size_t>(slot)]);
}
// m1 has no stored range: the text for a slot is worked out from the R1 value in that same slot,
// so equal R1 values give equal m1 labels.
std::string m1Text(const ObjectValues& values, int slot) {
  return textOfDouble(search::m1TableValue(values.range(RangeId::kR1)[static_cast<size_t>(slot)]));
}
// The counterpart of m1Text for the other derived table, taken from the L2 value in the slot.
std::string m2Text(const ObjectValues& values, int slot) {
  return textOfDouble(search::m2TableValue(values.range(RangeId::kL2)[static_cast<size_t>(slot)]));
}

// The six values of an accepted line, in the order of SearchCounts: the
// name the page gives each, and its text in each slot.
struct LineValue {
  // Goes into the markup without escaping, so it must hold no HTML special characters.
  const char* name;
  std::string (*text)(const ObjectValues& values, int slot);
};
// The row number is the value index used for bySlot, for pairIndex and for the axes of a page.
// Changing the order here alone would put the wrong names on the counts.
constexpr std::array<LineValue, SearchCounts::kValues> kLineValues = {{
    {"r1", rangeText<RangeId::kR1>},
    {"r2", rangeText<RangeId::kR2>},
    {"L1", rangeText<RangeId::kL1>},
    {"L2", rangeText<RangeId::kL2>},
    {"m1", m1Text},
    {"m2", m2Text},
}};
// Derived from kLineValues at compile time, so the names cannot fall out of step with the text
// functions.
constexpr auto kValueNames = [] {
  std::array<const char*, SearchCounts::kValues> names{};
  for (size_t n = 0; n < names.size(); ++n) names[n] = kLineValues[n].name;
  return names;
}();

// One value of a line along an axis: its distinct values, in the order of
// their first slots, and which of them each slot holds. A value held by two
// slots is drawn once, with both slots' lines.
struct Axis {
  // Never empty once axisOf has run, since the first slot always adds its label; the charts divide
  // by its size.
  std::vector<std::string> labels;
  // An index into labels for each slot: slots holding 7, 7, 9 give the labels "7" and "9" and the
  // groups 0, 0, 1.
  std::array<int, AppData::kSlots> groupOf{};
};

// Compares the texts and not the numbers, so two slots share a group exactly when they would be
// drawn with the same label.
Axis axisOf(const AppData& object, int value) {
  Axis axis;
  for (int s = 0; s < AppData::kSlots; ++s) {
    const std::string label = kLineValues[static_cast<size_t>(value)].text(object.values(), s);
    const auto found = std::find(axis.labels.begin(), axis.labels.end(), label);
    // For a label not seen before, find returns the end, whose distance from the start is the very
    // index that push_back fills next. The index has to be taken first, because push_back may
    // invalidate `found`.
    axis.groupOf[s] = static_cast<int>(found - axis.labels.begin());
    if (found == axis.labels.end()) axis.labels.push_back(label);
  }
  return axis;
}

// Writes coordinates and sizes with one decimal, a tenth of a drawing unit, which keeps the markup
// short.
std::string number(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", value);
  return text;
}

// A colour of a scale that readers with any common colour blindness can
// order (viridis), for a share from 0 to 1.
std::string scaleColour(double share) {
  // Nine evenly spaced stops. A share is stretched to 0..8; its whole part picks the lower stop
  // and the rest blends towards the next. For example 0.5 becomes 4.0, which is stop 4 unblended:
  // #21918c.
  static constexpr unsigned kStops[][3] = {{68, 1, 84},    {71, 45, 123},  {59, 82, 139},
                                           {44, 114, 142}, {33, 145, 140}, {40, 174, 128},
                                           {94, 201, 98},  {173, 220, 48}, {253, 231, 37}};
  constexpr int kLast = static_cast<int>(std::size(kStops)) - 1;
  share = std::clamp(share, 0.0, 1.0) * kLast;
  // Holding `low` at the last but one stop keeps low + 1 inside the table: a share of 1 gives low
  // 7 and t 1, which is the last stop, #fde725.
  const int low = std::min(static_cast<int>(share), kLast - 1);
  const double t = share - low;
  char colour[8];
  unsigned rgb[3];
  for (int c = 0; c < 3; ++c) {
    // The difference is taken in double because a channel may fall between two stops, which would
    // wrap around in unsigned arithmetic. Adding 0.5 rounds to the nearest whole number.
    rgb[c] = static_cast<unsigned>(
        kStops[low][c] + t * (static_cast<double>(kStops[low + 1][c]) - kStops[low][c]) + 0.5);
  }
  std::snprintf(colour, sizeof colour, "#%02x%02x%02x", rgb[0], rgb[1], rgb[2]);
  return colour;
}

std::string lines(uint64_t count) {
  return withThousands(count) + (count == 1 ? " line" : " lines");
}

// Round counts from 0 up to `most` for an axis: steps of 1, 2 or 5 times a
// power of ten, four or five of them.
std::vector<uint64_t> roundTicks(uint64_t most) {
  // Each pass of the outer loop tries 2, 5 and 10 times the step it began with. For 1,771,561 the
  // step grows to 100,000; then 200,000 still gives 8 and 500,000 gives 3, so the ticks are 0,
  // 500,000, 1,000,000 and 1,500,000.
  uint64_t step = 1;
  while (most / step > 5) {
    const uint64_t first = step;
    for (uint64_t factor : {2, 5, 10}) {
      step = first * factor;
      if (most / step <= 5) break;
    }
  }
  std::vector<uint64_t> ticks;
  // The last tick is the greatest multiple of the step that does not pass `most`, so the top of an
  // axis often has no tick: 7 gives 0, 2, 4 and 6. For 0 the only tick is 0.
  for (uint64_t tick = 0; tick <= most; tick += step) ticks.push_back(tick);
  return ticks;
}

// The bar chart of one value: accepted lines per distinct value.
std::string barChart(const Axis& axis, const SearchCounts::Slots& bySlot, const char* name) {
  // Slots that hold the same value are summed into one bar, so the bars of a chart add up to the
  // total over all slots.
  std::vector<uint64_t> counts(axis.labels.size(), 0);
  for (int s = 0; s < AppData::kSlots; ++s)
    counts[static_cast<size_t>(axis.groupOf[s])] += bySlot[s];
  // At least 1, so that a chart with only zero counts does not divide by zero.
  const uint64_t most = std::max<uint64_t>(1, *std::max_element(counts.begin(), counts.end()));
  constexpr double kWidth = 340, kHeight = 220, kLeft = 58, kRight = 8, kTop = 28, kBottom = 62;
  const double plotWidth = kWidth - kLeft - kRight, plotHeight = kHeight - kTop - kBottom;
  // The plot is shared evenly among the distinct values: it is 274 wide, so eleven values get
  // about 24.9 each and two get 137.
  const double step = plotWidth / static_cast<double>(counts.size());
  std::string svg =
      "<svg class=\"chart\" viewBox=\"0 0 340 220\" width=\"340\" height=\"220\" "
      "role=\"img\"><title>Accepted lines by value of " +
      std::string(name) + "</title>";
  svg += "<text class=\"heading\" x=\"170\" y=\"16\" text-anchor=\"middle\">" + std::string(name) +
         "</text>";
  // Axes, ticks at round counts, and the axis labels.
  svg += "<path class=\"axis\" d=\"M" + number(kLeft) + " " + number(kTop) + "V" +
         number(kTop + plotHeight) + "H" + number(kWidth - kRight) + "\"/>";
  for (uint64_t tick : roundTicks(most)) {
    // SVG's y grows downwards, so a height is subtracted from the bottom of the plot. That bottom
    // is at 28 + 130 = 158; with a most of 7, the tick for 6 lies at 158 - 130 * 6 / 7 = 46.6.
    const double y =
        kTop + plotHeight - plotHeight * static_cast<double>(tick) / static_cast<double>(most);
    svg += "<path class=\"axis\" d=\"M" + number(kLeft - 3) + " " + number(y) + "H" +
           number(kLeft) + "\"/><text x=\"" + number(kLeft - 5) + "\" y=\"" + number(y + 3) +
           "\" text-anchor=\"end\">" + withThousands(tick) + "</text>";
  }
  svg += "<text x=\"12\" y=\"" + number(kTop + plotHeight / 2) +
         "\" text-anchor=\"middle\" transform=\"rotate(-90 12 " + number(kTop + plotHeight / 2) +
         ")\">accepted lines</text>";
  svg += "<text x=\"" + number(kLeft + plotWidth / 2) + "\" y=\"" + number(kHeight - 4) +
         "\" text-anchor=\"middle\">value of " + std::string(name) + "</text>";
  for (size_t n = 0; n < counts.size(); ++n) {
    const double height = plotHeight * static_cast<double>(counts[n]) / static_cast<double>(most);
    // A tenth of the step stays free on either side of a bar, which is eight tenths wide.
    const double x = kLeft + step * static_cast<double>(n) + step * 0.1;
    const std::string label = htmlText(axis.labels[n]);
    svg += "<rect class=\"bar\" x=\"" + number(x) + "\" y=\"" + number(kTop + plotHeight - height) +
           "\" width=\"" + number(step * 0.8) + "\" height=\"" + number(height) + "\"><title>" +
           name + " = " + label + ": " + lines(counts[n]) + "</title></rect>";
    // The label is anchored at its end under the middle of the bar and turned by -45 degrees, so
    // long values run down to the left instead of into each other.
    const double middle = x + step * 0.4;
    const double below = kTop + plotHeight + 10;
    svg += "<text class=\"tick\" x=\"" + number(middle) + "\" y=\"" + number(below) +
           "\" text-anchor=\"end\" transform=\"rotate(-45 " + number(middle) + " " + number(below) +
           ")\">" + label + "</text>";
  }
  return svg + "</svg>\n";
}

// The triangle of heat maps: pair (u, v) at row v - 1, column u.
std::string heatMaps(const std::array<Axis, SearchCounts::kValues>& axes,
                     const SearchCounts& counts) {
  // A full grid of eleven cells measures 99, which leaves 61 of the 160 pitch for the value labels
  // and names between two maps.
  constexpr double kCell = 9, kPitch = 160, kLeft = 64, kTop = 10;
  // Shared by all the maps, so that one colour means the same count throughout, and starting at 1
  // to keep the shares defined.
  uint64_t most = 1;
  for (const auto& pair : counts.byPair) {
    for (const auto& row : pair) most = std::max(most, *std::max_element(row.begin(), row.end()));
  }
  std::string svg =
      "<svg class=\"maps\" viewBox=\"0 0 860 830\" width=\"700\" height=\"676\" role=\"img\">"
      "<title>Accepted lines by pair of values</title>";
  for (int u = 0; u < SearchCounts::kValues; ++u) {
    // Only pairs with u below v are drawn, one map for each unordered pair. The maps therefore
    // fill the lower left triangle, and the colour scale fits in the free corner at the upper
    // right.
    for (int v = u + 1; v < SearchCounts::kValues; ++v) {
      const auto& cells = counts.byPair[static_cast<size_t>(SearchCounts::pairIndex(u, v))];
      const Axis& across = axes[static_cast<size_t>(u)];
      const Axis& down = axes[static_cast<size_t>(v)];
      // The cells of distinct values: slots of equal values add up.
      std::vector<std::vector<uint64_t>> merged(across.labels.size(),
                                                std::vector<uint64_t>(down.labels.size(), 0));
      for (int a = 0; a < AppData::kSlots; ++a) {
        for (int b = 0; b < AppData::kSlots; ++b) {
          // Both slots are translated to their groups: if two slots of u hold the same value,
          // their rows of `cells` are added into a single column of the drawing.
          merged[static_cast<size_t>(across.groupOf[a])][static_cast<size_t>(down.groupOf[b])] +=
              cells[a][b];
        }
      }
      // v starts at 1, so v - 1 makes the first row of maps start at the top. The map for u = 0
      // and v = 1 has its corner at 64, 10, and the one for u = 1 and v = 2 at 224, 170.
      const double x0 = kLeft + kPitch * u, y0 = kTop + kPitch * (v - 1);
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
        // Half a cell centres the label on its column; the extra 2 makes up for the text being
        // turned about its baseline.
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
      for (size_t a = 0; a < merged.size(); ++a) {
        for (size_t b = 0; b < merged[a].size(); ++b) {
          // Indexed column first, as `merged` was built: a runs along u and across the page, b
          // along v and down it.
          const uint64_t count = merged[a][b];
          // An empty cell is drawn empty, not as the scale's lowest colour.
          const std::string fill =
              count == 0
                  ? "class=\"empty\""
                  : "fill=\"" +
                        scaleColour(static_cast<double>(count) / static_cast<double>(most)) + "\"";
          svg += "<rect x=\"" + number(x0 + kCell * static_cast<double>(a)) + "\" y=\"" +
                 number(y0 + kCell * static_cast<double>(b)) + "\" width=\"9\" height=\"9\" " +
                 fill + "><title>" + kValueNames[u] + " = " + htmlText(across.labels[a]) + ", " +
                 kValueNames[v] + " = " + htmlText(down.labels[b]) + ": " + lines(count) +
                 "</title></rect>";
          // A count of one or two digits fits in its cell: printed, for paper.
          if (count > 0 && count < 100) {
            // The scale runs from dark to bright, so digits are dark only above a share of 0.6 and
            // white below. A 70 where the most is 100 is printed dark, a 50 white.
            const bool light = static_cast<double>(count) / static_cast<double>(most) > 0.6;
            svg += "<text class=\"count" + std::string(light ? "" : " onDark") + "\" x=\"" +
                   number(x0 + kCell * (static_cast<double>(a) + 0.5)) + "\" y=\"" +
                   number(y0 + kCell * static_cast<double>(b) + 6.5) +
                   "\" text-anchor=\"middle\">" + std::to_string(count) + "</text>";
          }
        }
      }
      svg += "</g>";
    }
  }
  // The scale, beside the triangle.
  svg += "<text x=\"560\" y=\"40\">lines in a cell</text>";
  // Eleven swatches of 18 make a strip 198 wide, the same 198 by which the ticks below are placed.
  // The two have to change together.
  for (int n = 0; n <= 10; ++n) {
    svg += "<rect x=\"" + number(560 + 18 * n) + "\" y=\"48\" width=\"18\" height=\"12\" fill=\"" +
           scaleColour(n / 10.0) + "\"/>";
  }
  // Ticks at 1, the most, and round counts between, where the scale puts them.
  std::vector<uint64_t> ticks = {1};
  // 1 and the greatest count have ticks of their own, so the round counts equal to them are left
  // out here.
  for (uint64_t tick : roundTicks(most)) {
    if (tick > 1 && tick < most && tick * 10 > most) ticks.push_back(tick);
  }
  ticks.push_back(most);
  for (size_t n = 0; n < ticks.size(); ++n) {
    // When the greatest count is 1, the list is 1 and 1; the second is dropped so that the label
    // is not printed twice in the same place.
    if (n + 1 == ticks.size() && ticks[n] == 1 && n > 0) break;
    const double x = 560 + 198 * static_cast<double>(ticks[n]) / static_cast<double>(most);
    svg += "<path class=\"axis\" d=\"M" + number(x) + " 60V64\"/><text class=\"tick\" x=\"" +
           number(x) + "\" y=\"74\" text-anchor=\"middle\">" + withThousands(ticks[n]) + "</text>";
  }
  svg +=
      "<rect x=\"560\" y=\"84\" width=\"12\" height=\"12\" class=\"empty\"/>"
      "<text x=\"578\" y=\"94\">none</text>";
  return svg + "</svg>\n";
}

// The histogram of dvchk over its window, its ends and centre marked.
std::string histogram(const SearchCounts& counts) {
  // Leaves a plot 630 wide and 162 high, inside the fixed view box of 700 by 240. The literals in
  // the svg tag must follow these figures.
  constexpr double kWidth = 700, kHeight = 240, kLeft = 58, kRight = 12, kTop = 28, kBottom = 50;
  const double plotWidth = kWidth - kLeft - kRight, plotHeight = kHeight - kTop - kBottom;
  const uint64_t most =
      std::max<uint64_t>(1, *std::max_element(counts.dvchkBins.begin(), counts.dvchkBins.end()));
  const double binWidth = plotWidth / SearchCounts::kBins;
  const double span = SearchCounts::kBins * static_cast<double>(SearchCounts::kBinWidth);
  // Maps a dvchk to its place across the plot: the lowest accepted one falls on the left edge, and
  // `span` is the width of all the bins together, so that marks and bars use the same scale.
  const auto xOf = [&](double dvchk) {
    return kLeft + plotWidth * (dvchk - search::kDvchkLowest) / span;
  };
  std::string svg =
      "<svg class=\"chart\" viewBox=\"0 0 700 240\" width=\"700\" height=\"240\" role=\"img\">"
      "<title>Accepted lines by dvchk</title>"
      "<text class=\"heading\" x=\"350\" y=\"16\" text-anchor=\"middle\">dvchk</text>";
  svg += "<path class=\"axis\" d=\"M" + number(kLeft) + " " + number(kTop) + "V" +
         number(kTop + plotHeight) + "H" + number(kWidth - kRight) + "\"/>";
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
    // The title of the last bin is cut at the end of the window, so that it names no dvchk that
    // the search would refuse.
    const int32_t high = std::min(low + SearchCounts::kBinWidth - 1, search::kDvchkHighest);
    // Half a unit is left free on each side, so neighbouring bars show a gap. A bin without lines
    // still gets a rectangle of no height.
    svg += "<rect class=\"bar\" x=\"" + number(kLeft + binWidth * n + 0.5) + "\" y=\"" +
           number(kTop + plotHeight - height) + "\" width=\"" + number(binWidth - 1) +
           "\" height=\"" + number(height) + "\"><title>dvchk " + std::to_string(low) + ".." +
           std::to_string(high) + ": " + lines(count) + "</title></rect>";
  }
  // The end mark stands one past the highest dvchk, because that value still takes up room on the
  // scale; its label below is turned back into the highest dvchk itself. The middle, -179266, is
  // half of -379265 + 20733. It is written out here and in the caption, so it must change whenever
  // the window does.
  const std::pair<int32_t, const char*> marks[] = {
      {search::kDvchkLowest, "start"}, {-179266, "middle"}, {search::kDvchkHighest + 1, "end"}};
  for (const auto& [at, anchor] : marks) {
    const double x = xOf(at);
    svg += "<path class=\"mark\" d=\"M" + number(x) + " " + number(kTop) + "V" +
           number(kTop + plotHeight + 6) + "\"/><text class=\"tick\" x=\"" + number(x) + "\" y=\"" +
           number(kTop + plotHeight + 18) + "\" text-anchor=\"" + anchor + "\">" +
           std::to_string(at == search::kDvchkHighest + 1 ? search::kDvchkHighest : at) + "</text>";
  }
  svg +=
      "<text x=\"" + number(kLeft + plotWidth / 2) + "\" y=\"" + number(kHeight - 6) +
      "\" text-anchor=\"middle\">dvchk over its window: the dashed lines are its ends, -379265 and "
      "20733, and its centre, -179266</text>";
  return svg + "</svg>\n";
}

// The funnel of the acceptance test: each condition's evaluations.
std::string funnelChart(const search::SearchFunnel& funnel) {
  // The conditions in the order they are applied, each count being what is left after the one
  // before. 1771561 is eleven to the sixth power: six values, each from eleven slots.
  const std::pair<const char*, uint64_t> rows[] = {
      {"all combinations", 1771561},
      {"p2 = 1", funnel.p2Passed},
      {"and p1 = 1", funnel.p1Passed},
      {"and dvchk within -379265..20733 (accepted)", funnel.dvchkPassed},
  };
  // A log scale: 22 and 5,445 against 1,771,561 would be hairlines.
  std::string svg =
      "<svg class=\"chart\" viewBox=\"0 0 700 150\" width=\"700\" height=\"150\" role=\"img\">"
      "<title>Where the acceptance test stops</title>"
      "<text class=\"tick\" x=\"300\" y=\"146\">combinations, on a log scale</text>";
  // One is added before each logarithm so that a count of 0 has width 0 instead of minus infinity.
  // The full count gets the whole 320; 5,445 gets about 191 and 22 about 70.
  const double scale = std::log10(1771561.0 + 1);
  double y = 8;
  for (const auto& [label, count] : rows) {
    const double width = 320.0 * std::log10(static_cast<double>(count) + 1) / scale;
    svg += "<text x=\"290\" y=\"" + number(y + 14) + "\" text-anchor=\"end\">" + label +
           "</text><rect class=\"bar\" x=\"300\" y=\"" + number(y) + "\" width=\"" +
           number(std::max(width, count > 0 ? 1.0 : 0.0)) + "\" height=\"20\"><title>" + label +
           ": " + withThousands(count) + " combinations</title></rect><text x=\"" +
           number(306 + width) + "\" y=\"" + number(y + 14) + "\">" + withThousands(count) +
           "</text>";
    // Rows of 20 with a gap of 10: the four of them end at 118, above the caption at 146.
    y += 30;
  }
  return svg + "</svg>\n";
}

// Where the funnel stopped, and which values drive that condition.
std::string stopSentence(const search::SearchFunnel& funnel) {
  // The tests must follow the order of the funnel, since a count of 0 for p2 makes the later ones
  // 0 as well. The last sentence is right only when nothing was accepted, which objectBody checks
  // before it calls this.
  if (funnel.p2Passed == 0) {
    return "No combination gives p2 = 1. p2 depends on r1, m1, L1 and L2: those are the ranges "
           "to change.";
  }
  if (funnel.p1Passed == 0) {
    return withThousands(funnel.p2Passed) +
           " combinations give p2 = 1, but none of them p1 = 1. p1 depends on what p2 depends "
           "on (r1, m1, L1, L2) and on m2, that is on L2.";
  }
  return withThousands(funnel.p2Passed) + " combinations give p2 = 1 and " +
         withThousands(funnel.p1Passed) +
         " of them p1 = 1, but none of those a dvchk within -379265..20733. dvchk adds r2 to "
         "what p1 depends on: R2 is the range to change first.";
}

// One axis of the balance picture: the windows of `windows` (each
// low..high, drawn as a faint bar, so that overlaps darken) and the object's
// own values of that range (marked; those inside a window solid, the others
// hollow), on one scale from the least to the greatest of them.
std::string windowAxis(const char* label, const std::vector<std::pair<int32_t, int32_t>>& windows,
                       const Range& own) {
  constexpr double kLeft = 60, kWidth = 560, kTop = 22, kBar = 14;
  // Kept in 64 bits because the distance between two 32-bit values can exceed 32 bits. The
  // object's own first value is the start, so the scale is defined even without windows.
  int64_t least = own[0], greatest = own[0];
  for (const auto& [low, high] : windows) {
    least = std::min<int64_t>(least, low);
    greatest = std::max<int64_t>(greatest, high);
  }
  for (int32_t value : own) {
    least = std::min<int64_t>(least, value);
    greatest = std::max<int64_t>(greatest, value);
  }
  // When all the values are one and the same, a span of 1 avoids a division by zero and puts
  // everything at the left end.
  const double span = greatest > least ? static_cast<double>(greatest - least) : 1.0;
  const auto x = [&](int64_t value) {
    return kLeft + kWidth * static_cast<double>(value - least) / span;
  };
  std::string svg = "<svg width=\"640\" height=\"70\" viewBox=\"0 0 640 70\" role=\"img\">\n";
  svg += "<text x=\"4\" y=\"" + number(kTop + 11) + "\" class=\"heading\">" + label + "</text>\n";
  for (const auto& [low, high] : windows) {
    // A window that holds a single value would have no width; it is drawn 1 wide so that it stays
    // visible.
    svg += "<rect x=\"" + number(x(low)) + "\" y=\"" + number(kTop) + "\" width=\"" +
           number(std::max(1.0, x(high) - x(low))) + "\" height=\"" + number(kBar) +
           "\" class=\"window\"><title>" + label + " " + search::windowText(low, high) +
           "</title></rect>\n";
  }
  for (int32_t value : own) {
    // Both ends belong to a window: with 10..20, the values 10 and 20 are inside and 21 is
    // outside.
    const bool inside = std::any_of(windows.begin(), windows.end(), [value](const auto& w) {
      return value >= w.first && value <= w.second;
    });
    svg += "<circle cx=\"" + number(x(value)) + "\" cy=\"" + number(kTop + kBar + 8) +
           "\" r=\"3\" class=\"" + (inside ? "inside" : "outside") + "\"><title>" + label + " " +
           std::to_string(value) + (inside ? ": in a window" : ": in no window") +
           "</title></circle>\n";
  }
  svg += "<line x1=\"" + number(kLeft) + "\" y1=\"" + number(kTop + kBar + 16) + "\" x2=\"" +
         number(kLeft + kWidth) + "\" y2=\"" + number(kTop + kBar + 16) + "\" class=\"axis\"/>\n";
  // Only the two ends of the scale are labelled; exact values are in the titles of the bars and
  // dots.
  svg += "<text x=\"" + number(kLeft) + "\" y=\"" + number(kTop + kBar + 28) +
         "\" class=\"tick\">" + std::to_string(least) + "</text>\n";
  svg += "<text x=\"" + number(kLeft + kWidth) + "\" y=\"" + number(kTop + kBar + 28) +
         "\" class=\"tick\" text-anchor=\"end\">" + std::to_string(greatest) + "</text>\n";
  return svg + "</svg>\n";
}

// The section "What would balance": the windows of L1 and r2 that would make
// the search accept, for the object's own r1, L2, m1 and m2 (the first 20 in
// a table), and where the object's own L1 and R2 values lie against them.
std::string balanceSection(const AppData& object) {
  // Solved from the object's values alone and not from the result of the search, so the section
  // also has something to say when no line was accepted.
  const search::BalanceSolution solution = search::solveBalance(object.values());
  std::string html = "<h2>What would balance</h2>\n<p>" + withThousands(solution.windows.size()) +
                     " of its " + withThousands(solution.choices) +
                     " choices of r1, L2, m1 and m2 can balance: with L1 and r2 in these windows "
                     "the search accepts, whatever L1 and R2 hold now.</p>\n";
  // Without windows there is neither a table nor a picture to draw, only the reason.
  if (solution.windows.empty()) {
    return html + "<p class=\"stop\">" + htmlText(search::noBalanceReason(solution)) + ".</p>\n";
  }
  constexpr size_t kShown = 20;
  html +=
      "<table>\n<tr><th>r1</th><th>L2</th><th>m1</th><th>m2</th><th>L1 window</th>"
      "<th>r2 window</th></tr>\n";
  for (size_t n = 0; n < std::min(kShown, solution.windows.size()); ++n) {
    const search::BalanceWindow& w = solution.windows[n];
    // These cells hold numbers and are not escaped; the object's name in the command further down
    // is.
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
  // Two lists from the same windows, one for each axis. The pictures show L1 and r2 separately, so
  // they do not show which L1 window belongs to which r2 window.
  std::vector<std::pair<int32_t, int32_t>> l1, r2;
  for (size_t n = 0; n < std::min(kDrawn, solution.windows.size()); ++n) {
    l1.emplace_back(solution.windows[n].l1Low, solution.windows[n].l1High);
    r2.emplace_back(solution.windows[n].r2Low, solution.windows[n].r2High);
  }
  html +=
      "<p>The windows as bars, the object's own values as dots: solid inside a window, hollow "
      "outside every one.</p>\n<div class=\"charts\">\n" +
      windowAxis("L1", l1, object.getL1()) + windowAxis("r2", r2, object.getR2()) + "</div>\n";
  return html;
}

// The class names are the ones the drawing functions above and the page functions below write, so
// a renamed class has to change in both places. .onDark must stay after .count: both set the fill,
// with equal weight, and the later rule wins. The print rules open the collapsed members and start
// each on a new page.
constexpr std::string_view kStyle =
    "<style>\n"
    "@page{margin:14mm}\n"
    "body{background:#fff;color:#111;font:14px/1.4 sans-serif;max-width:720px;margin:1em auto}\n"
    "h1{font-size:22px;margin:0 0 4px}h2{font-size:17px;margin:22px 0 6px;"
    "border-bottom:1px solid #ccc}\n"
    "table{border-collapse:collapse;font-size:12px}td,th{padding:1px 8px;text-align:right}\n"
    "th{border-bottom:1px solid #999}.meta{color:#555}\n"
    ".charts{display:flex;flex-wrap:wrap;gap:8px}\n"
    "svg{font:11px sans-serif;max-width:100%;height:auto;break-inside:avoid}\n"
    ".heading{font-size:13px;font-weight:bold}.bar{fill:#31688e}\n"
    ".axis{fill:none;stroke:#333}.mark{stroke:#d55e00;stroke-dasharray:4 3}\n"
    ".empty{fill:#fff;stroke:#ccc;stroke-width:.5}.tick{font-size:9px}.value{font-size:6px}\n"
    ".count{font-size:6px;fill:#111}.onDark{fill:#fff}\n"
    ".window{fill:#31688e;fill-opacity:.25}.inside{fill:#d55e00}"
    ".outside{fill:#fff;stroke:#d55e00}\n"
    "td.words{text-align:left}dt{font-weight:bold}dd{margin:0 0 6px 16px}\n"
    "summary{font-size:18px;font-weight:bold;margin:18px 0 4px;cursor:pointer}\n"
    "table,.charts,dl{break-inside:avoid}h2{break-after:avoid}\n"
    "@media print{details.member::details-content{content-visibility:visible;display:block}"
    "details.member{break-before:page}summary{list-style:none}}\n"
    "</style>\n";

}  // namespace

// Makes arbitrary bytes fit for HTML text and for quoted attributes. The five special characters
// become entities, valid UTF-8 passes unchanged, and control characters and bytes that are not
// valid UTF-8 are spelled out, so a line feed appears as \x0a. Applying it twice would escape the
// ampersands of the first pass again, so text should go through it once.
std::string htmlText(const std::string& text) {
  std::string out;
  const auto escapeByte = [&out](unsigned char c) {
    static const char kHex[] = "0123456789abcdef";
    out += "\\x";
    out += kHex[c >> 4];
    out += kHex[c & 15];
  };
  for (size_t at = 0; at < text.size();) {
    const unsigned char c = static_cast<unsigned char>(text[at]);
    if (c < 0x80) {
      switch (c) {
        case '&':
          out += "&amp;";
          break;
        case '<':
          out += "&lt;";
          break;
        case '>':
          out += "&gt;";
          break;
        case '"':
          out += "&quot;";
          break;
        case '\'':
          out += "&#39;";
          break;
        default:
          if (c < 0x20 || c == 0x7f) {
            escapeByte(c);
          } else {
            out += static_cast<char>(c);
          }
      }
      ++at;
      continue;
    }
    // A UTF-8 sequence: its length from the first byte, then continuation
    // bytes, no overlong form, no surrogate, nothing beyond U+10FFFF.
    const size_t length = c >= 0xc2 && c <= 0xdf   ? 2
                          : c >= 0xe0 && c <= 0xef ? 3
                          : c >= 0xf0 && c <= 0xf4 ? 4
                                                   : 0;
    // A length of 0 marks a byte that cannot start a sequence, such as a lone continuation byte or
    // 0xc0. A sequence cut off by the end of the text is refused here, before the loop could read
    // past it.
    bool valid = length > 0 && at + length <= text.size();
    for (size_t n = 1; valid && n < length; ++n) {
      valid = (static_cast<unsigned char>(text[at + n]) & 0xc0) == 0x80;
    }
    if (valid && length >= 3) {
      const unsigned char second = static_cast<unsigned char>(text[at + 1]);
      // The second byte settles what the first leaves open: after e0 and f0 a low one would be an
      // overlong form, after ed a high one a surrogate, and after f4 a high one would lie beyond
      // the last code point.
      valid = !(c == 0xe0 && second < 0xa0) && !(c == 0xed && second >= 0xa0) &&
              !(c == 0xf0 && second < 0x90) && !(c == 0xf4 && second >= 0x90);
    }
    if (valid) {
      out.append(text, at, length);
      at += length;
    } else {
      // Only one byte is consumed, so reading resumes at the next one, which may start a valid
      // sequence. The bytes ed a0 80 come out as \xed\xa0\x80, one at a time.
      escapeByte(c);
      ++at;
    }
  }
  return out;
}

namespace {

// The page's start, up to its body, with `title`.
std::string pageStart(const std::string& title) {
  // `title` is put in as it is, so a caller must have escaped any name in it.
  return "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\"/>\n<title>" + title +
         "</title>\n" + std::string(kStyle) + "</head>\n<body>\n";
}

// Closes the body and html elements that pageStart leaves open.
constexpr std::string_view kPageEnd = "</body>\n</html>\n";

// Everything the page says of one object after its heading: the direction
// and volumes, the inputs, the result and its charts, what would balance.
std::string objectBody(const ReportInput& input) {
  const AppData& object = input.object;
  std::string page = "<p>Downdrift side: " + htmlText(object.getDirection()) +
                     ". Volumes: " + volumesText(object.values().volumes) +
                     " (stored with the object; the search does not use them).</p>\n";
  // Worked out once per object and indexed like kLineValues; the inputs table, the bar charts and
  // the heat maps all read from it.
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
      // Goes from the slot to its group and back to the label, which is the slot's own text: slots
      // with equal values still get a row each.
      page += "<td>" + htmlText(axis.labels[static_cast<size_t>(axis.groupOf[s])]) + "</td>";
    }
    page += "</tr>\n";
  }
  page += "</table>\n";

  const search::SearchSummary& summary = input.summary;
  page += "<h2>Result</h2>\n<p class=\"count\">" + withThousands(summary.accepted) +
          " of 1,771,561 combinations accepted (" + withThousands(summary.distinct) +
          " distinct)</p>\n" + funnelChart(input.funnel);
  // The funnel is shown either way. With no accepted line the charts would be empty, so a sentence
  // names the condition that stopped the search and the values it depends on.
  if (summary.accepted == 0) {
    page += "<p class=\"stop\">" + stopSentence(input.funnel) + "</p>\n";
  } else {
    page += "<h2>Values in accepted lines</h2>\n<div class=\"charts\">\n";
    for (int value = 0; value < SearchCounts::kValues; ++value) {
      page += barChart(axes[static_cast<size_t>(value)],
                       input.counts.bySlot[static_cast<size_t>(value)], kValueNames[value]);
    }
    page += "</div>\n<h2>Pairs of values</h2>\n" + heatMaps(axes, input.counts) +
            "<h2>dvchk</h2>\n" + histogram(input.counts);
  }
  page += balanceSection(input.object);
  return page;
}

// What the columns of a line and the search's constants are, for a reader
// of the page on paper.
constexpr std::string_view kColumnsSection =
    "<h2>What the columns mean</h2>\n<dl>\n"
    "<dt>r1, r2, L1, L2</dt><dd>one value each of the object's four ranges R1, R2, L1 and L2; "
    "the search takes every combination of their eleven values.</dd>\n"
    "<dt>m1, m2</dt><dd>values of the two tables derived from R1 and L2: m1 = |-98824 div r| and "
    "m2 = |-179266 div l| for each of the eleven values r of R1 and l of L2. A line takes them "
    "from all eleven, whatever its own r1 and L2: \"L2 4501 with m2 59\" reads as 59 = "
    "|-179266 div 3001|, a value of the table, not of the line's L2.</dd>\n"
    "<dt>p2, p1</dt><dd>p2 = (r1 &#215; (-m1) + L1 + 98824) / L2 and p1 = (1 + m1) - ((1 + m2) - "
    "p2) &#215; (L2 div r1) - (278091 div r1), each cut to a whole number; a line is accepted only "
    "where both are 1.</dd>\n"
    "<dt>dvchk</dt><dd>m2 &#215; L2 + r1 &#215; p1 - r2, which must lie within -379265..20733 "
    "(its centre -179266).</dd>\n"
    "<dt>the constants</dt><dd>98824, 179266, 278091 and the window -379265..20733 are fixed by "
    "the search; division is of whole numbers, toward zero.</dd>\n</dl>\n";

// `range` in a few words: "100000..600000 by 50000", "all 7", or its
// distinct values in order.
std::string rangeWords(const Range& range) {
  // In 64 bits, because the difference of two 32-bit values may overflow. A step of 0 is not
  // counted as a progression, so equal values are described as "all 7" further down.
  const int64_t step = int64_t{range[1]} - range[0];
  bool progression = step != 0;
  for (size_t s = 2; s < kSlots; ++s) progression &= int64_t{range[s]} - range[s - 1] == step;
  if (progression) {
    return std::to_string(range[0]) + ".." + std::to_string(range[kSlots - 1]) + " by " +
           std::to_string(step);
  }
  // A fill that stopped short: a progression, then the slots it left alike.
  size_t filled = 2;
  // Counts the leading slots that keep the step, at least two. The full progression has already
  // returned, so with a step other than 0 the loop stops before the end and range[filled] exists.
  while (filled < kSlots && step != 0 && int64_t{range[filled]} - range[filled - 1] == step) {
    ++filled;
  }
  // For 1, 2, 3, 4 and then seven zeros, `filled` is 4 and the rest are alike: "1..4 by 1, then
  // 0". A step of 0 is tested first and skips this form.
  if (step != 0 && std::all_of(range.begin() + static_cast<std::ptrdiff_t>(filled), range.end(),
                               [&](int32_t value) { return value == range[filled]; })) {
    return std::to_string(range[0]) + ".." + std::to_string(range[filled - 1]) + " by " +
           std::to_string(step) + ", then " + std::to_string(range[filled]);
  }
  std::vector<int32_t> distinct;
  for (int32_t value : range) {
    if (std::find(distinct.begin(), distinct.end(), value) == distinct.end()) {
      distinct.push_back(value);
    }
  }
  if (distinct.size() == 1) return "all " + std::to_string(distinct[0]);
  std::string words;
  // Names at most four values, in the order of their first slots: 7, 7, 3, 9, 1, 4 and so on
  // becomes "7, 3, 9, 1, ...".
  for (size_t n = 0; n < std::min<size_t>(distinct.size(), 4); ++n) {
    words += (n == 0 ? "" : ", ") + std::to_string(distinct[n]);
  }
  return distinct.size() > 4 ? words + ", ..." : words;
}

// What `other` holds that `first` does not, in a few words.
std::string differences(const AppData& first, const AppData& other) {
  // Parts are joined by "; " as they are found, for example "R1 all 7; downdrift l". The result is
  // plain text, which the caller must escape because the direction is taken from the object as it
  // stands.
  std::string words;
  const auto add = [&words](const std::string& what) {
    words += (words.empty() ? "" : "; ") + what;
  };
  for (const RangeInfo& range : kRanges) {
    if (first.values().range(range.id) != other.values().range(range.id)) {
      add(std::string(range.label) + " " + rangeWords(other.values().range(range.id)));
    }
  }
  if (first.values().volumes != other.values().volumes) add(volumesText(other.values().volumes));
  if (first.getDirection() != other.getDirection()) add("downdrift " + other.getDirection());
  return words.empty() ? "the same values" : words;
}

// Where the acceptance test stops for an object, in a word or two.
std::string stopWords(const search::SearchFunnel& funnel, uint64_t accepted) {
  // Acceptance is tested first; after that the first count of 0 in the funnel's order names the
  // condition. The words go into the table without escaping.
  if (accepted > 0) return "accepts";
  if (funnel.p2Passed == 0) return "at p2 = 1";
  if (funnel.p1Passed == 0) return "at p1 = 1";
  return "at dvchk";
}

// Accepted lines per member, on a log scale (counts differ by millions).
std::string familyChart(const std::vector<ReportInput>& members) {
  // The picture grows by 24 for each member, and the view box and the height attribute use the
  // same figure, so the rows keep their size in a family of any length.
  const double rowHeight = 24, height = 30 + rowHeight * static_cast<double>(members.size());
  const double scale = std::log10(1771561.0 + 1);
  std::string svg = "<svg class=\"chart\" viewBox=\"0 0 700 " + number(height) +
                    "\" width=\"700\" height=\"" + number(height) +
                    "\" role=\"img\"><title>Accepted lines of each alternative</title>"
                    "<text class=\"heading\" x=\"350\" y=\"14\" text-anchor=\"middle\">accepted "
                    "lines (log scale)</text>";
  double y = 24;
  for (const ReportInput& member : members) {
    const uint64_t accepted = member.summary.accepted;
    // A member that accepts nothing gets a bar of no width and the number 0 beside it; one that
    // accepts all the combinations gets 380. 22 lines make a bar of about 83.
    const double width = 380 * std::log10(static_cast<double>(accepted) + 1) / scale;
    const std::string name = htmlText(member.object.getName());
    svg += "<text x=\"190\" y=\"" + number(y + 14) + "\" text-anchor=\"end\">" + name +
           "</text><rect class=\"bar\" x=\"200\" y=\"" + number(y) + "\" width=\"" + number(width) +
           "\" height=\"18\"><title>" + name + ": " + lines(accepted) +
           "</title></rect><text x=\"" + number(206 + width) + "\" y=\"" + number(y + 14) + "\">" +
           withThousands(accepted) + "</text>";
    y += rowHeight;
  }
  return svg + "</svg>\n";
}

}  // namespace

// Needs at least one member, since the first is read without a test. It is the one the others are
// compared with, and its file name and time stand for the whole page.
std::string familyPage(const std::vector<ReportInput>& members) {
  const ReportInput& first = members.front();
  std::string page =
      pageStart("Budget searches of " + std::to_string(members.size()) + " alternatives") + "<h1>" +
      std::to_string(members.size()) +
      " alternatives</h1>\n<p class=\"meta\">brevane " BREVANE_VERSION ", saved state " +
      htmlText(first.stateFile) + ", " + htmlText(first.when) + "</p>\n";
  page += "<h2>Compared</h2>\n<table class=\"family\">\n<tr><th>name</th><th>differs from " +
          htmlText(first.object.getName()) +
          "</th><th>accepted</th><th>distinct</th><th>the test</th><th>balance windows</th></tr>\n";
  for (size_t n = 0; n < members.size(); ++n) {
    const ReportInput& member = members[n];
    // Solved here only for the number of windows; the body of each member solves the same object
    // again for its own section.
    const size_t windows = search::solveBalance(member.object.values()).windows.size();
    page +=
        "<tr><td>" + htmlText(member.object.getName()) + "</td><td class=\"words\">" +
        (n == 0 ? std::string("(the first)") : htmlText(differences(first.object, member.object))) +
        "</td><td>" + withThousands(member.summary.accepted) + "</td><td>" +
        withThousands(member.summary.distinct) + "</td><td>" +
        stopWords(member.funnel, member.summary.accepted) + "</td><td>" + withThousands(windows) +
        "</td></tr>\n";
  }
  page += "</table>\n" + familyChart(members);
  for (const ReportInput& member : members) {
    // Collapsed in a browser, open on paper.
    page += "<details class=\"member\"><summary>" + htmlText(member.object.getName()) +
            "</summary>\n" + objectBody(member) + "</details>\n";
  }
  return page + std::string(kColumnsSection) + std::string(kPageEnd);
}

// The page for a single object, with the same body that a family's page puts into each collapsed
// part. The name is escaped once and used for both the title and the heading.
std::string reportPage(const ReportInput& input) {
  const std::string name = htmlText(input.object.getName());
  return pageStart("Budget search of " + name) + "<h1>" + name +
         "</h1>\n<p class=\"meta\">brevane " BREVANE_VERSION ", saved state " +
         htmlText(input.stateFile) + ", " + htmlText(input.when) + "</p>\n" + objectBody(input) +
         std::string(kColumnsSection) + std::string(kPageEnd);
}

}  // namespace brevane::cli
