#include "report/FamilyCompare.h"

#include <algorithm>

#include "data/TextRules.h"
#include "report/FamilyPage.h"
#include "search/BalanceWindows.h"
#include "search/SearchReport.h"

namespace brevane::report {

namespace {

// A CSV field as RFC 4180 writes it: quoted, quotes doubled, when it holds a
// comma, a quote or a line end.
std::string field(const std::string& text) {
  if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
  std::string quoted = "\"";
  for (char c : text) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
  return quoted + "\"";
}

std::string stopsAt(const search::SearchFunnel& funnel, uint64_t accepted) {
  if (accepted > 0) return "accepts";
  if (funnel.p2Passed == 0) return "p2";
  if (funnel.p1Passed == 0) return "p1";
  return "dvchk";
}

}  // namespace

std::vector<ComparedMember> comparedMembers(const std::vector<ReportInput>& members) {
  std::vector<ComparedMember> rows;
  const AppData& first = members.front().object;
  for (size_t n = 0; n < members.size(); ++n) {
    const ReportInput& member = members[n];
    ComparedMember row;
    row.name = member.object.getName();
    row.differs = n == 0 ? "(the first)" : differences(first, member.object);
    row.notSearched = member.notSearched;
    if (row.notSearched.empty()) {
      row.accepted = member.summary.accepted;
      row.distinct = member.summary.distinct;
      row.stopsAt = stopsAt(member.funnel, member.summary.accepted);
      row.windows = search::solveBalance(member.object.values()).windows.size();
    }
    rows.push_back(row);
  }
  return rows;
}

std::string compareCsv(const std::vector<ComparedMember>& rows) {
  std::string csv = "name,differs,accepted,distinct,stops_at,windows\n";
  for (const ComparedMember& row : rows) {
    csv += field(row.name) + "," + field(row.differs) + ",";
    if (!row.notSearched.empty()) {
      csv += ",," + field("not searched: " + row.notSearched) + ",\n";
      continue;
    }
    csv += std::to_string(row.accepted) + "," + std::to_string(row.distinct) + "," + row.stopsAt +
           "," + std::to_string(row.windows) + "\n";
  }
  return csv;
}

std::string compareText(const std::vector<ComparedMember>& rows) {
  std::vector<std::vector<std::string>> table = {
      {"name", "differs", "accepted", "distinct", "stops at", "windows"}};
  for (const ComparedMember& row : rows) {
    if (!row.notSearched.empty()) {
      table.push_back(
          {nameText(row.name), row.differs, "", "", "not searched: " + row.notSearched, ""});
      continue;
    }
    table.push_back({nameText(row.name), row.differs, search::withThousands(row.accepted),
                     search::withThousands(row.distinct), row.stopsAt,
                     search::withThousands(row.windows)});
  }
  std::vector<size_t> widths(6, 0);
  for (const auto& line : table) {
    for (size_t c = 0; c < line.size(); ++c) widths[c] = std::max(widths[c], line[c].size());
  }
  std::string text;
  for (const auto& line : table) {
    std::string row;
    for (size_t c = 0; c < line.size(); ++c) {
      // Names and words to the left, numbers to the right.
      const bool number = c == 2 || c == 3 || c == 5;
      const std::string pad(widths[c] - line[c].size(), ' ');
      row += (c == 0 ? "" : "  ") + (number ? pad + line[c] : line[c] + pad);
    }
    while (!row.empty() && row.back() == ' ') row.pop_back();
    text += row + "\n";
  }
  return text;
}

}  // namespace brevane::report
