// The charts of the report page, each an inline SVG: the bars of one value
// of the accepted lines, the heat maps of the pairs of values, the histogram
// of dvchk, the funnel of the acceptance test and an axis of balance windows.
// Every bar and cell carries its number as a <title>.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "data/Range.h"
#include "registry/AppData.h"
#include "search/PairShifts.h"
#include "search/SearchSummary.h"

namespace brevane::report {

/// The number of a coordinate, with one decimal unless it is whole.
std::string number(double value);

/// "1 line", "4,500 lines".
std::string lines(uint64_t count);

/// The six values of an accepted line in the order of SearchCounts, as the
/// page names them: r1, r2, L1, L2, m1, m2.
extern const std::array<const char*, search::SearchCounts::kValues> kValueNames;

// One value of a line along an axis: its distinct values, in the order of
// their first slots, and which of them each slot holds. A value held by two
// slots is drawn once, with both slots' lines.
struct Axis {
  std::vector<std::string> labels;
  std::array<int, AppData::kSlots> groupOf{};
};

/// The axis of value `value` (an index of kValueNames) of `object`.
Axis axisOf(const AppData& object, int value);

/// Round counts from 0 up to `most` for an axis: steps of 1, 2 or 5 times a
/// power of ten, four or five of them.
std::vector<uint64_t> roundTicks(uint64_t most);

/// The axes of a bar chart of accepted lines: the frame from (`left`, `top`)
/// down `plotHeight` and across to `right`, ticks at round counts up to
/// `most`, and the count axis's label.
std::string countAxes(uint64_t most, double left, double top, double right, double plotHeight);

/// The colour scale of a map, its baseline at (`left`, `baseline`): the
/// label, the colours from 1 to `most` with ticks at 1, round counts between
/// and `most`, and the swatch of an empty cell.
std::string colourLegend(uint64_t most, double left, double baseline, const std::string& label);

/// The bar chart of one value: accepted lines per distinct value.
std::string barChart(const Axis& axis, const search::SearchCounts::Slots& bySlot, const char* name);

/// The heat maps of the fifteen pairs of values, in three rows of five, in
/// the order of SearchCounts::pairIndex, each with its own axes.
std::string heatMaps(const std::array<Axis, search::SearchCounts::kValues>& axes,
                     const search::SearchCounts& counts);

/// Two ranges moved at once, as a map: A's shifts down the rows (i from
/// `fromI` to `toI` steps), B's across the columns (j from `fromJ` to
/// `toJ`), `cells` row by row; each cell coloured by its distinct lines,
/// hatched where the shift is not possible; the object's cell (0, 0) and
/// `marked`, when given, outlined.
struct PairMap {
  search::PairRange a, b;
  int fromI, toI, fromJ, toJ;
  std::vector<search::PairRow> cells;
  std::optional<search::NearestPair> marked;
};

/// The map's chart, its axes labelled in each range's units, with its colour
/// scale of distinct lines.
std::string pairMapChart(const PairMap& map);

/// The histogram of dvchk over its window, its ends and centre marked.
std::string histogram(const search::SearchCounts& counts);

/// The funnel of the acceptance test: each condition's evaluations.
std::string funnelChart(const search::SearchFunnel& funnel);

/// One axis of the balance picture: the windows (each low..high, drawn as a
/// faint bar, so that overlaps darken) and the object's own values of that
/// range (solid inside a window, hollow outside every one).
std::string windowAxis(const char* label, const std::vector<std::pair<int32_t, int32_t>>& windows,
                       const Range& own);

}  // namespace brevane::report
