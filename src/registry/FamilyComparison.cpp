#include "registry/FamilyComparison.h"

#include <algorithm>

#include "platform/Crew.h"
#include "search/BudgetSearch.h"

namespace brevane {

TestStop stopOf(const search::SearchFunnel& funnel, uint64_t accepted) {
  if (accepted > 0) return TestStop::kAccepts;
  if (funnel.p2Passed == 0) return TestStop::kP2;
  if (funnel.p1Passed == 0) return TestStop::kP1;
  return TestStop::kDvchk;
}

namespace {

ComparisonRow rowOf(const AppData& member, bool shifts, bool details) {
  const ObjectValues& values = member.values();
  ComparisonRow row;
  search::BalanceSolution solution = search::solveBalance(values);
  row.windows = solution.windows.size();
  // The windows say whether the search accepts a line: only then does it
  // run, for its counts. The funnel's pass, which stops where the first two
  // conditions fail, says where the test stops for one that accepts
  // nothing, and is drawn on a member's part.
  search::SearchCounts counts;
  if (search::acceptsSomeLine(values, solution)) {
    search::countSearch(values, &row.summary, &counts);
  }
  if (details || row.summary.accepted == 0) {
    row.funnel = search::countFunnel(values, row.summary.accepted);
  }
  row.funnel.dvchkPassed = row.summary.accepted;
  row.stop = stopOf(row.funnel, row.summary.accepted);
  if (shifts) {
    row.l1Shift = search::nearestShift(values, RangeId::kL1, solution, row.summary.accepted);
    row.r2Shift = search::nearestShift(values, RangeId::kR2, solution, row.summary.accepted);
  }
  if (details) {
    row.counts = std::make_unique<search::SearchCounts>(counts);
    row.balance = std::make_unique<search::BalanceSolution>(std::move(solution));
  }
  return row;
}

}  // namespace

std::vector<ComparisonRow> comparisonRows(const std::vector<AppData>& members,
                                          const std::vector<std::string>& refusals,
                                          const ComparisonRequest& request) {
  // Which members keep their details: the first `withDetails` searched.
  std::vector<bool> details(members.size(), false);
  size_t kept = 0;
  for (size_t n = 0; n < members.size() && kept < request.withDetails; ++n) {
    if (refusals[n].empty()) details[n] = (++kept, true);
  }
  std::vector<ComparisonRow> rows(members.size());
  Crew crew(std::max(1u, request.threads));
  // In stretches, so that the progress moves while the crew works; a
  // stretch is many members a thread, so that none waits on the others long.
  const size_t stretch = std::max<size_t>(1, size_t{64} * std::max(1u, request.threads));
  for (size_t start = 0; start < members.size(); start += stretch) {
    const size_t end = std::min(members.size(), start + stretch);
    crew.run(end - start, [&](size_t k, unsigned) {
      const size_t n = start + k;
      if (refusals[n].empty()) rows[n] = rowOf(members[n], request.shifts, details[n]);
      rows[n].member = n;
      rows[n].refusal = refusals[n];
      for (const RangeInfo& range : kRanges) {
        rows[n].ranges[indexOf(range.id)] = fillOf(members[n].values().range(range.id));
      }
    });
    if (request.progress) request.progress(end);
  }
  return rows;
}

std::array<bool, 4> rangesThatVary(const std::vector<AppData>& members) {
  std::array<bool, 4> vary{};
  for (const AppData& member : members) {
    for (const RangeInfo& range : kRanges) {
      if (member.values().range(range.id) != members.front().values().range(range.id)) {
        vary[indexOf(range.id)] = true;
      }
    }
  }
  return vary;
}

std::string searchRefusal(const AppData& member) {
  return member.canCalculate() ? std::string() : std::string("R1 and L2 must hold no 0");
}

}  // namespace brevane
