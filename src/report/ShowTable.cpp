/*
 * Lays out an object's ranges and derived table values as aligned plain text. All cells are turned
 * into text first, since a column's width is known only after its last row.
 */
#include "report/ShowTable.h"

#include <algorithm>
#include <array>
#include <vector>

#include "data/TextRules.h"
#include "search/SearchArithmetic.h"

namespace brevane::report {

namespace {

// The text of a table value, or "-" where its divisor is 0.
std::string tableText(int32_t divisor, double (*value)(int32_t)) {
  // The zero test comes before the call, so `value` never gets a divisor of 0.
  return divisor == 0 ? "-" : textOfDouble(value(divisor));
}

}  // namespace

std::string showTable(const AppData& object) {
  // The six columns, right-aligned to their widest text.
  std::vector<std::array<std::string, 6>> rows = {{"R1", "R2", "L1", "L2", "m1", "m2"}};
  for (int s = 0; s < AppData::kSlots; ++s) {
    const int32_t r1 = object.getR1()[s], l2 = object.getL2()[s];
    rows.push_back({std::to_string(r1), std::to_string(object.getR2()[s]),
                    std::to_string(object.getL1()[s]), std::to_string(l2),
                    tableText(r1, search::m1TableValue), tableText(l2, search::m2TableValue)});
  }
  // Widths start at 0 and the header row is measured too.
  std::array<size_t, 6> widths{};
  for (const auto& row : rows) {
    for (size_t c = 0; c < row.size(); ++c) widths[c] = std::max(widths[c], row[c].size());
  }
  std::string text = nameText(object.getName()) + "\n" + "downdrift: " + object.getDirection() +
                     "\n" + "volumes: " + volumesText(object.values().volumes) + "\n";
  for (const auto& row : rows) {
    for (size_t c = 0; c < row.size(); ++c) {
      // The subtraction cannot wrap, as widths[c] is the column's maximum: "300" in a column six
      // wide gets three spaces.
      text += (c == 0 ? "" : "  ") + std::string(widths[c] - row[c].size(), ' ') + row[c];
    }
    text += "\n";
  }
  return text;
}

}  // namespace brevane::report
