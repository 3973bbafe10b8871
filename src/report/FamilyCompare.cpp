#include "report/FamilyCompare.h"

#include <algorithm>
#include <array>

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

Cells cellsOf(const Comparison& comparison, size_t n) {
  const ComparisonRow& row = comparison.rows[n];
  const std::string differs = differsWords(comparison.members, n);
  if (!comparison.refusals[n].empty()) {
    return {differs, "", "", "not searched: " + comparison.refusals[n], ""};
  }
  return {differs, withThousands(row.summary.accepted), withThousands(row.summary.distinct),
          std::string(stopWord(row.stop)), withThousands(row.windows)};
}

}  // namespace

void writeCompareCsv(const Comparison& comparison,
                     const std::function<void(std::string_view)>& write) {
  std::string csv = "name,differs,accepted,distinct,stops_at,windows\n";
  for (size_t n = 0; n < comparison.members.size(); ++n) {
    const ComparisonRow& row = comparison.rows[n];
    csv += csvField(comparison.members[n].getName()) + "," +
           csvField(differsWords(comparison.members, n)) + ",";
    if (!comparison.refusals[n].empty()) {
      csv += ",," + csvField("not searched: " + comparison.refusals[n]) + ",\n";
    } else {
      csv += std::to_string(row.summary.accepted) + "," + std::to_string(row.summary.distinct) +
             "," + std::string(stopWord(row.stop)) + "," + std::to_string(row.windows) + "\n";
    }
    passOn(csv, write);
  }
  write(csv);
}

void writeCompareText(const Comparison& comparison,
                      const std::function<void(std::string_view)>& write) {
  const Cells heading = {"differs", "accepted", "distinct", "stops at", "windows"};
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
  line("name", heading);
  for (size_t n = 0; n < comparison.members.size(); ++n) {
    line(nameText(comparison.members[n].getName()), cells[n]);
  }
  write(text);
}

}  // namespace brevane::report
