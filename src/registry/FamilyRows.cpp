#include "registry/FamilyRows.h"

#include <algorithm>
#include <optional>

#include "platform/Crew.h"
#include "search/AcceptedLineFormat.h"
#include "search/BudgetSearch.h"

namespace brevane {

std::vector<search::SearchSummary> writeFamilyRows(
    OutputFile& out, const std::vector<AppData>& members, const std::vector<std::string>& prefixes,
    const std::vector<bool>& skipped, unsigned threads,
    const std::function<void(size_t written)>& progress) {
  const size_t count = members.size();
  Crew crew(std::max(1u, threads));
  std::vector<search::SearchSummary> summaries(count);
  // A window of members at a time, each searched once on the crew: the
  // small ones (a row takes at most its prefix and the longest line) made
  // apart there, then every one written in order, a large one straight
  // from its windows into the file.
  const size_t window = std::max<size_t>(1, size_t{2} * std::max(1u, threads));
  std::vector<std::string> made(window);
  std::vector<std::optional<search::ClosedFormSearch>> large(window);
  for (size_t start = 0; start < count; start += window) {
    const size_t end = std::min(count, start + window);
    crew.run(end - start, [&](size_t k, unsigned) {
      const size_t n = start + k;
      made[k].clear();
      large[k].reset();
      if (skipped[n]) return;
      search::ClosedFormSearch engine(members[n].values());
      const uint64_t widest = prefixes[n].size() + search::kMaxLineBytes;
      if (engine.accepted() > kRowsInMemory / widest) {
        large[k].emplace(std::move(engine));
        return;
      }
      OutputFile apart(OutputFile::kMinBlockSize * 64);
      apart.openInMemory(&made[k]);
      summaries[n] = search::searchRowsInto(apart, engine, prefixes[n]).summary;
      [[maybe_unused]] const Status closed = apart.close();
    });
    for (size_t n = start; n < end; ++n) {
      if (skipped[n]) continue;
      if (large[n - start]) {
        summaries[n] = search::searchRowsInto(out, *large[n - start], prefixes[n]).summary;
      } else {
        out.append(made[n - start]);
      }
    }
    if (progress) progress(end);
  }
  return summaries;
}

}  // namespace brevane
