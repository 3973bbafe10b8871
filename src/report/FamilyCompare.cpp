#include "report/FamilyCompare.h"

#include <algorithm>
#include <array>

#include "data/ComparisonWords.h"
#include "data/NumberText.h"
#include "data/TextRules.h"

namespace brevane::report {

namespace {

// Hands what is made on, once it is large enough to be worth a write.
void passOn(std::string& text, const std::function<void(std::string_view)>& write) {
  if (text.size() < (size_t{1} << 16)) return;
  write(text);
  text.clear();
}

// The columns after the name, as the text shows them.
constexpr size_t kColumns = 5;
using Cells = std::array<std::string, kColumns>;

// The "differs" words of member n.
std::string differsCell(const std::vector<AppData>& members, size_t n) {
  return differsWords(members.front().values(), members[n].values(), n == 0);
}

Cells cellsOf(const Comparison& comparison, size_t n) {
  const ComparisonRow& row = comparison.rows[n];
  const std::string differs = differsCell(comparison.members, n);
  if (!row.searched()) return {differs, "", "", notSearchedWords(row.refusal), ""};
  return {differs, withThousands(row.summary.accepted), withThousands(row.summary.distinct),
          std::string(stopWord(row.stop)), withThousands(row.windows)};
}

// A shift's two ends as CSV fields: the shift itself twice, the margin's
// ends, or nothing where no shift balances.
std::string shiftFields(const search::NearestShift& shift) {
  if (shift.kind == search::NearestShift::kNone) return ",";
  return std::to_string(shift.low) + "," + std::to_string(shift.high);
}

}  // namespace

std::string headingOf(std::string_view column) {
  std::string heading(column);
  std::replace(heading.begin(), heading.end(), '_', ' ');
  return heading;
}

void writeCompareCsv(const Comparison& comparison,
                     const std::function<void(std::string_view)>& write) {
  const std::array<bool, 4> vary = rangesThatVary(comparison.members);
  std::string csv;
  for (const std::string_view column : kComparisonColumns) {
    csv.append(csv.empty() ? "" : ",").append(column);
  }
  for (const RangeInfo& range : kRanges) {
    if (!vary[indexOf(range.id)]) continue;
    for (const std::string_view part : kRangeParts)
      csv.append(",").append(rangeColumn(range.id, part));
  }
  csv += "\n";
  for (const ComparisonRow& row : comparison.rows) {
    csv += csvField(comparison.members[row.member].getName()) + "," +
           csvField(differsCell(comparison.members, row.member)) + ",";
    if (!row.searched()) {
      csv += ",," + csvField(notSearchedWords(row.refusal)) + ",,,,,";
    } else {
      csv += std::to_string(row.summary.accepted) + "," + std::to_string(row.summary.distinct) +
             "," + std::string(stopWord(row.stop)) + "," + std::to_string(row.windows);
      for (const RangeId range : kShiftedRanges) {
        csv.append(",").append(shiftFields(row.shiftOf(range)));
      }
    }
    for (const RangeInfo& range : kRanges) {
      if (!vary[indexOf(range.id)]) continue;
      const std::optional<RangeFill>& fill = row.ranges[indexOf(range.id)];
      if (!fill) {
        csv += ",,,";
        continue;
      }
      for (const int64_t number : {int64_t{fill->low}, int64_t{fill->high}, fill->step}) {
        csv.append(",").append(std::to_string(number));
      }
    }
    csv += '\n';
    passOn(csv, write);
  }
  write(csv);
}

void writeCompareText(const Comparison& comparison,
                      const std::function<void(std::string_view)>& write) {
  Cells heading;
  for (size_t c = 0; c < kColumns; ++c) heading[c] = headingOf(kComparisonColumns[c + 1]);
  // The cells after the name are short whatever the member; only the names
  // are not, and they are read where they are.
  std::vector<Cells> cells;
  cells.reserve(comparison.members.size());
  size_t nameWidth = 4;  // "name"
  std::array<size_t, kColumns> widths{};
  for (size_t c = 0; c < kColumns; ++c) widths[c] = heading[c].size();
  // A name as a terminal shows it, its control characters escaped: made
  // once here for its width, and again as its row is written.
  for (size_t n = 0; n < comparison.members.size(); ++n) {
    cells.push_back(cellsOf(comparison, n));
    const size_t name = nameText(comparison.members[n].getName()).size();
    if (name <= kNameColumnCap) nameWidth = std::max(nameWidth, name);
    for (size_t c = 0; c < kColumns; ++c) widths[c] = std::max(widths[c], cells.back()[c].size());
  }
  std::string text;
  const auto line = [&](std::string_view name, const Cells& row) {
    std::string_view shown = name;
    if (name.size() > nameWidth) {
      // A name past the column's width on a line of its own, the row below.
      text.append(name).append("\n");
      shown = {};
    }
    text.append(shown).append(nameWidth - shown.size(), ' ');
    for (size_t c = 0; c < kColumns; ++c) {
      // Words to the left, numbers (accepted, distinct, windows) to the right.
      const bool number = c == 1 || c == 2 || c == 4;
      const size_t pad = widths[c] - row[c].size();
      text.append("  ");
      if (number) text.append(pad, ' ');
      text.append(row[c]);
      if (!number) text.append(pad, ' ');
    }
    while (!text.empty() && text.back() == ' ') text.pop_back();
    text += '\n';
    passOn(text, write);
  };
  line(kComparisonColumns[0], heading);
  for (size_t n = 0; n < comparison.members.size(); ++n) {
    line(nameText(comparison.members[n].getName()), cells[n]);
  }
  write(text);
}

}  // namespace brevane::report
