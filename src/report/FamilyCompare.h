// What `brevane compare` writes: a family's comparison table as data, one
// row a member, as text aligned for a terminal or as CSV.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "registry/AppData.h"
#include "report/ReportPage.h"

namespace brevane::report {

/// One member's row: what differs from the first member, what its search
/// accepted, where its test stops, how many balance windows it has; or why
/// it was not searched.
struct ComparedMember {
  std::string name;
  std::string differs;
  std::string notSearched;  ///< empty when it was searched
  uint64_t accepted = 0;
  uint64_t distinct = 0;
  std::string stopsAt;  ///< "accepts", "p2", "p1" or "dvchk"
  uint64_t windows = 0;
};

/// The rows of `members` (at least one), each compared with the first.
std::vector<ComparedMember> comparedMembers(const std::vector<ReportInput>& members);

/// The CSV: "name,differs,accepted,distinct,stops_at,windows", a row a member;
/// a member not searched has "not searched: REASON" for stops_at and empty
/// counts.
std::string compareCsv(const std::vector<ComparedMember>& rows);

/// The text: the same columns aligned, a header first.
std::string compareText(const std::vector<ComparedMember>& rows);

}  // namespace brevane::report
