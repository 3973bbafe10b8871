// The CSV form of a search output file's text, converted the plain way: line
// by line, each accepted line's nine numbers as they stand between its labels.
// It checks nothing, so it is the reference only for texts that the converter
// accepts; the converter's shortcuts (rows copied from the line before) must
// give exactly this. Shared by the tests and the csv fuzzer.
#pragma once

#include <string>
#include <string_view>

#include "search/AcceptedLineFormat.h"

namespace brevane::testing {

inline std::string plainCsvOf(std::string_view text) {
  const search::LineLabels& labels = search::kTextLabels;
  const std::string_view order[] = {labels.r1, labels.r2,    labels.l1, labels.l2, labels.p1,
                                    labels.p2, labels.dvchk, labels.m1, labels.m2};
  std::string csv(search::kCsvHeader);
  size_t lineNumber = 0;
  while (!text.empty()) {
    const size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    ++lineNumber;
    if (line.ends_with('\r')) line.remove_suffix(1);
    const bool heading =
        (lineNumber <= 2 && line.starts_with('\t')) || (lineNumber == 3 && line.empty());
    if (heading) continue;
    for (size_t field = 0; field < 9; ++field) {
      line.remove_prefix(order[field].size());
      const size_t next = field + 1 < 9 ? line.find(order[field + 1]) : line.size();
      if (field > 0) csv += ',';
      csv += line.substr(0, next);
      line.remove_prefix(next == std::string_view::npos ? line.size() : next);
    }
    csv += '\n';
  }
  return csv;
}

}  // namespace brevane::testing
