#include "registry/FamilyRows.h"

#include <algorithm>
#include <optional>

#include "search/AcceptedLineFormat.h"
#include "search/BudgetSearch.h"
#include "state/Crew.h"

namespace brevane {

std::vector<search::SearchSummary> writeFamilyRows(
    OutputFile& out, const std::vector<AppData>& members, const std::vector<std::string>& prefixes,
    const std::vector<bool>& skipped, unsigned threads,
    const std::function<void(size_t written)>& progress) {
  const size_t count = members.size();
  const search::Kernel kernel = search::fastestKernel();
  Crew crew(std::max(1u, threads));
  // First each member's count, to know which outputs are small enough to
  // be made apart: a row takes at most its prefix and the longest line.
  std::vector<bool> small(count, false);
  crew.run(count, [&](size_t n, unsigned) {
    if (skipped[n]) return;
    const uint64_t lines = search::acceptedCount(members[n].values(), kernel).value_or(0);
    const uint64_t widest = prefixes[n].size() + search::kMaxLineBytes;
    small[n] = lines <= kRowsInMemory / widest;
  });
  std::vector<search::SearchSummary> summaries(count);
  // A window of members at a time: its small ones made on the crew, then
  // every one of them written in order.
  const size_t window = std::max<size_t>(1, size_t{2} * std::max(1u, threads));
  std::vector<std::string> made(window);
  for (size_t start = 0; start < count; start += window) {
    const size_t end = std::min(count, start + window);
    crew.run(end - start, [&](size_t k, unsigned) {
      const size_t n = start + k;
      made[k].clear();
      if (skipped[n] || !small[n]) return;
      OutputFile apart(OutputFile::kMinBlockSize * 64);
      apart.openInMemory(&made[k]);
      summaries[n] =
          search::searchRowsInto(apart, members[n].values(), kernel, prefixes[n]).summary;
      [[maybe_unused]] const Status closed = apart.close();
    });
    for (size_t n = start; n < end; ++n) {
      if (skipped[n]) continue;
      if (small[n]) {
        out.append(made[n - start]);
      } else {
        summaries[n] =
            search::searchRowsInto(out, members[n].values(), kernel, prefixes[n]).summary;
      }
    }
    if (progress) progress(end);
  }
  return summaries;
}

}  // namespace brevane
