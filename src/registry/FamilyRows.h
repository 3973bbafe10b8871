// The family CSV's rows: every searchable member's accepted lines, a name
// column first, in the members' order, each member searched once on several
// threads. Small outputs are made apart in memory and written in order; a
// member whose output would be large is written straight into the file from
// its windows when its turn comes, so that at most two windows' worth of small outputs (two members
// a thread, 1 MiB each at most) wait in memory at once.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "platform/OutputFile.h"
#include "registry/AppData.h"
#include "search/SearchSummary.h"

namespace brevane {

/// The most bytes one member's rows may take to be made apart in memory.
inline constexpr uint64_t kRowsInMemory = uint64_t{1} << 20;

/// Writes the rows of each member of `members` whose `skipped` is false to
/// `out`, each behind `prefixes[n]`, on `threads` threads; answers each
/// member's summary (empty for one skipped). The bytes are those of writing
/// the members one after another on one thread. `progress`, when given, is
/// called on this thread with how many members are written so far.
std::vector<search::SearchSummary> writeFamilyRows(
    OutputFile& out, const std::vector<AppData>& members, const std::vector<std::string>& prefixes,
    const std::vector<bool>& skipped, unsigned threads,
    const std::function<void(size_t written)>& progress = {});

}  // namespace brevane
