// The budget search: every combination of one value from each of R1, R2, L1,
// L2 and of the two derived tables is evaluated by a kernel, and each accepted
// one becomes a line of the output file, while the progress display runs.

#include "search/BudgetSearch.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <optional>
#include <ostream>
#include <span>
#include <string>

#include "data/ObjectValues.h"
#include "platform/OutputFile.h"
#include "search/AcceptedLines.h"
#include "search/ClosedFormSearch.h"
#include "search/SearchArithmetic.h"
#include "search/SearchKernel.h"
#include "search/SearchSummary.h"

namespace brevane::search {

namespace {

// The progress display's step: "0", "9.09", ... "90.9" % complete.
constexpr double kPercentStep = 9.09;

// What the kernel's callbacks write to. The lines' texts are formatted at
// the first accepted line: most searches accept none.
struct Writing {
  const KernelTables& tables;
  LineForm form;
  std::optional<AcceptedLines> lines;
  OutputFile* file;            // where the lines go; none when only counted
  std::ostream* progress;      // none when no progress is shown
  SearchCounts* counts;        // what a report draws, when asked for
  std::string_view rowPrefix;  // written before each line (a family's name column)
  // The envelope of the accepted lines, gathered cheaply: the range values
  // once per block, dvchk per line, the table slots that lines used as bits.
  SearchSummary summary;
  int32_t lowestDvchk = INT32_MAX, highestDvchk = INT32_MIN;
  uint64_t usedLanes[2] = {0, 0};
  // Distinct lines: a line whose every value is the first of its kind in its
  // range or table stands for all lines of the same values, which the test
  // accepts alike. firstOf... say which slots hold such values.
  std::array<bool, kSlots> firstOfR1{}, firstOfR2{}, firstOfL1{}, firstOfL2{};
  uint64_t firstLanes[2] = {0, 0};  // lanes whose m1 and m2 are both firsts
  std::span<AcceptedRow> rows{};    // where the lines go as numbers, when they do
};

// Which slots of `values` hold a value that no earlier slot holds.
template <typename T>
std::array<bool, kSlots> firstOccurrences(const std::array<T, kSlots>& values) {
  std::array<bool, kSlots> first{};
  for (int s = 0; s < kSlots; ++s) {
    first[s] = std::find(values.begin(), values.begin() + s, values[s]) == values.begin() + s;
  }
  return first;
}

void findFirstOccurrences(Writing& out) {
  const KernelTables& t = out.tables;
  out.firstOfR1 = firstOccurrences(t.r1);
  out.firstOfR2 = firstOccurrences(t.r2);
  out.firstOfL1 = firstOccurrences(t.l1);
  out.firstOfL2 = firstOccurrences(t.l2);
  const std::array<bool, kSlots> firstM1 = firstOccurrences(t.m1);
  const std::array<bool, kSlots> firstM2 = firstOccurrences(t.m2);
  for (int lane = 0; lane < kSlots * kSlots; ++lane) {
    if (firstM1[lane / kSlots] && firstM2[lane % kSlots]) {
      out.firstLanes[lane / 64] |= uint64_t{1} << (lane % 64);
    }
  }
}

// The summary with its dvchk and table values filled in.
SearchSummary summaryOf(const Writing& out) {
  SearchSummary summary = out.summary;
  if (summary.accepted == 0) return summary;
  summary.dvchk.add(out.lowestDvchk);
  summary.dvchk.add(out.highestDvchk);
  for (int lane = 0; lane < kBlockLanes; ++lane) {
    if ((out.usedLanes[lane / 64] >> (lane % 64)) & 1) {
      summary.m1.add(out.tables.m1[lane / kSlots]);
      summary.m2.add(out.tables.m2[lane % kSlots]);
    }
  }
  return summary;
}

void writeProgressLine(void* context, int i) {
  std::ostream* progress = static_cast<Writing*>(context)->progress;
  if (progress != nullptr) *progress << '\n' << i * kPercentStep << " % complete" << std::flush;
}

void writeProgressDot(void* context, int, int) {
  std::ostream* progress = static_cast<Writing*>(context)->progress;
  if (progress != nullptr) *progress << '.' << std::flush;
}

// The lanes of the m1 slot a (a row of the block) and of the m2 slot b (a column).
struct LaneMasks {
  uint64_t row[kSlots][2] = {};
  uint64_t column[kSlots][2] = {};
  LaneMasks() {
    for (int lane = 0; lane < kSlots * kSlots; ++lane) {
      row[lane / kSlots][lane / 64] |= uint64_t{1} << (lane % 64);
      column[lane % kSlots][lane / 64] |= uint64_t{1} << (lane % 64);
    }
  }
};
const LaneMasks kLaneMasks;

int lanesIn(const uint64_t lanes[2], const uint64_t mask[2]) {
  return std::popcount(lanes[0] & mask[0]) + std::popcount(lanes[1] & mask[1]);
}

// Counts the accepted lanes of block (i, j, k, l) for a report, per slot and
// pair of slots of the six values: a block's range slots at once and its
// table slots by row and column. The m1 x m2 cell and dvchk of each lane are
// counted as its line would be written (countLane).
void countBlock(SearchCounts& counts, int i, int j, int k, int l, const uint64_t lanes[2]) {
  const int range[4] = {i, j, k, l};
  const uint64_t all = static_cast<uint64_t>(std::popcount(lanes[0]) + std::popcount(lanes[1]));
  for (int u = 0; u < 4; ++u) {
    counts.bySlot[u][range[u]] += all;
    for (int v = u + 1; v < 4; ++v) {
      counts.byPair[SearchCounts::pairIndex(u, v)][range[u]][range[v]] += all;
    }
  }
  for (int s = 0; s < kSlots; ++s) {
    const uint64_t inRow = static_cast<uint64_t>(lanesIn(lanes, kLaneMasks.row[s]));
    const uint64_t inColumn = static_cast<uint64_t>(lanesIn(lanes, kLaneMasks.column[s]));
    counts.bySlot[4][s] += inRow;
    counts.bySlot[5][s] += inColumn;
    for (int u = 0; u < 4; ++u) {
      counts.byPair[SearchCounts::pairIndex(u, 4)][range[u]][s] += inRow;
      counts.byPair[SearchCounts::pairIndex(u, 5)][range[u]][s] += inColumn;
    }
  }
}

// Counts one accepted lane with its dvchk for a report.
void countLane(SearchCounts& counts, int lane, int32_t dvchk) {
  constexpr int kTables = SearchCounts::pairIndex(4, 5);
  ++counts.byPair[kTables][lane / kSlots][lane % kSlots];
  ++counts.dvchkBins[static_cast<size_t>((dvchk - kDvchkLowest) / SearchCounts::kBinWidth)];
}

// A whole block's lines always fit in one buffer of the search's output.
static_assert(LineWriter::roomFor(kBlockLanes) <= OutputFile::kDefaultBlockSize);

// Hands each accepted lane of a block, in order, with its dvchk to `write`,
// and keeps the smallest and largest dvchk.
template <typename Write>
void writeLanes(const uint64_t lanes[2], const double* m2TimesL2, double r2,
                const int32_t* products, Writing& out, Write write) {
  int32_t lowest = out.lowestDvchk, highest = out.highestDvchk;
  for (int word = 0; word < 2; ++word) {
    for (uint64_t bits = lanes[word]; bits != 0; bits &= bits - 1) {
      const int lane = word * 64 + std::countr_zero(bits);
      // An accepted dvchk lies in its window, well inside the int32 range,
      // and is an integer held exactly: the conversion needs no range check.
      const int32_t dvchk = static_cast<int32_t>((m2TimesL2[lane] - r2) + products[lane]);
      write(lane, dvchk);
      lowest = std::min(lowest, dvchk);
      highest = std::max(highest, dvchk);
    }
  }
  out.lowestDvchk = lowest;
  out.highestDvchk = highest;
}

// The rarely taken path: the accepted lanes of one block, in lane order,
// which is the order of the m1 and m2 loops.
[[gnu::noinline]] void writeAcceptedLines(void* context, int i, int j, int k, int l,
                                          const int32_t* products, const uint64_t lanes[2]) {
  Writing& out = *static_cast<Writing*>(context);
  const KernelTables& t = out.tables;
  SearchSummary& summary = out.summary;
  summary.r1.add(t.r1[i]);
  summary.r2.add(t.r2[j]);
  summary.l1.add(t.l1[k]);
  summary.l2.add(t.l2[l]);
  const size_t count = static_cast<size_t>(std::popcount(lanes[0]) + std::popcount(lanes[1]));
  if (out.file != nullptr) {
    if (!out.lines) out.lines.emplace(t.r1, t.r2, t.l1, t.l2, t.m1, t.m2, out.form);
    AcceptedLines& lines = *out.lines;
    lines.atR1(i);
    lines.atR2(j);
    lines.atL1(k);
    lines.atL2(l);
    const LineWriter writer = lines.writer();
    if (out.rowPrefix.empty()) {
      // The block's lines go into the buffer as one piece.
      char* cursor = out.file->reserve(LineWriter::roomFor(count));
      writeLanes(lanes, t.m2TimesL2[l], t.r2[j], products, out,
                 [&](int lane, int32_t dvchk) { cursor = writer.write(cursor, lane, dvchk); });
      out.file->commit(cursor);
    } else {
      // Each line after its prefix, which may be of any length.
      OutputFile& file = *out.file;
      writeLanes(lanes, t.m2TimesL2[l], t.r2[j], products, out, [&](int lane, int32_t dvchk) {
        file.append(out.rowPrefix);
        char* cursor = file.reserve(LineWriter::roomFor(1));
        file.commit(writer.write(cursor, lane, dvchk));
      });
    }
  } else if (!out.rows.empty()) {
    // The lines as numbers (searchRows), as many as there is room for.
    const size_t room = out.rows.size();
    size_t at = static_cast<size_t>(out.summary.accepted);
    writeLanes(lanes, t.m2TimesL2[l], t.r2[j], products, out, [&](int lane, int32_t dvchk) {
      if (at < room) {
        out.rows[at] = {t.r1[i],
                        t.r2[j],
                        t.l1[k],
                        t.l2[l],
                        1,
                        1,
                        dvchk,
                        static_cast<int32_t>(t.m1[lane / kSlots]),
                        static_cast<int32_t>(t.m2[lane % kSlots])};
      }
      ++at;
    });
  } else if (out.counts != nullptr) {
    // A search without a file is a report's count (countSearch).
    SearchCounts& counts = *out.counts;
    countBlock(counts, i, j, k, l, lanes);
    writeLanes(lanes, t.m2TimesL2[l], t.r2[j], products, out,
               [&counts](int lane, int32_t dvchk) { countLane(counts, lane, dvchk); });
  }
  summary.accepted += count;
  out.usedLanes[0] |= lanes[0];
  out.usedLanes[1] |= lanes[1];
  if (out.firstOfR1[i] && out.firstOfR2[j] && out.firstOfL1[k] && out.firstOfL2[l]) {
    summary.distinct += static_cast<uint64_t>(std::popcount(lanes[0] & out.firstLanes[0]) +
                                              std::popcount(lanes[1] & out.firstLanes[1]));
  }
}

SearchOutcome unavailable(Kernel kernel) {
  return {false,
          Status::refused("the " + std::string(kernelName(kernel)) +
                          " kernel does not run on this processor"),
          {},
          {}};
}

// Runs the search's calls into `out`: from `engine` when one is given, else
// with `kernel`, which runs here.
LastEvaluation runInto(Writing& out, Kernel kernel, const ClosedFormSearch* engine = nullptr) {
  const KernelCallbacks callbacks{&out, writeProgressLine, writeProgressDot, writeAcceptedLines};
  if (engine != nullptr) {
    engine->run(callbacks);
    return lastEvaluation(out.tables);
  }
  LastEvaluation last;
  [[maybe_unused]] const bool ran = runKernel(kernel, out.tables, callbacks, &last);
  return last;
}

}  // namespace

bool countSearch(const ObjectValues& object, Kernel kernel, SearchSummary* summary,
                 SearchCounts* counts) {
  if (!kernelRuns(kernel)) return false;
  const KernelTables tables(object);
  *counts = {};
  Writing out{tables, LineForm::kText, std::nullopt, nullptr, nullptr, counts, {}, {}};
  findFirstOccurrences(out);
  runInto(out, kernel);
  *summary = summaryOf(out);
  return true;
}

std::optional<uint64_t> acceptedCount(const ObjectValues& object, Kernel kernel) {
  if (!kernelRuns(kernel) || !hasSearchDivisors(object)) return std::nullopt;
  if (kernel == Kernel::kClosedForm) return ClosedFormSearch::count(object);
  const KernelTables tables(object);
  Writing out{tables, LineForm::kText, std::nullopt, nullptr, nullptr, nullptr, {}, {}};
  runInto(out, kernel);
  return out.summary.accepted;
}

namespace {

uint64_t rowsInto(std::span<AcceptedRow> rows, const ObjectValues& object, Kernel kernel,
                  const ClosedFormSearch* engine) {
  const KernelTables tables(object);
  Writing out{tables, LineForm::kCsv, std::nullopt, nullptr, nullptr, nullptr, {}, {}};
  out.rows = rows;
  runInto(out, kernel, engine);
  return out.summary.accepted;
}

SearchOutcome rowsInto(OutputFile& file, const ObjectValues& object, Kernel kernel,
                       std::string_view rowPrefix, const ClosedFormSearch* engine) {
  const KernelTables tables(object);
  Writing out{tables, LineForm::kCsv, std::nullopt, &file, nullptr, nullptr, rowPrefix, {}};
  findFirstOccurrences(out);
  const LastEvaluation last = runInto(out, kernel, engine);
  return {true, {}, last, summaryOf(out)};
}

}  // namespace

std::optional<uint64_t> searchRows(const ObjectValues& object, Kernel kernel,
                                   std::span<AcceptedRow> rows) {
  // No room for a row: the count alone.
  if (rows.empty()) return acceptedCount(object, kernel);
  if (!kernelRuns(kernel) || !hasSearchDivisors(object)) return std::nullopt;
  if (kernel == Kernel::kClosedForm) return searchRows(ClosedFormSearch(object), rows);
  return rowsInto(rows, object, kernel, nullptr);
}

uint64_t searchRows(const ClosedFormSearch& engine, std::span<AcceptedRow> rows) {
  if (rows.empty()) return engine.accepted();
  return rowsInto(rows, engine.values(), Kernel::kClosedForm, &engine);
}

SearchFunnel countFunnel(const ObjectValues& object, std::optional<uint64_t> accepted) {
  SearchFunnel funnel = ClosedFormSearch(object).funnel();
  if (accepted) funnel.dvchkPassed = *accepted;
  return funnel;
}

bool hasSearchDivisors(const ObjectValues& object) {
  const Range& r1 = object.range(RangeId::kR1);
  const Range& l2 = object.range(RangeId::kL2);
  return std::find(r1.begin(), r1.end(), 0) == r1.end() &&
         std::find(l2.begin(), l2.end(), 0) == l2.end();
}

SearchOutcome runBudgetSearch(const ObjectValues& object, const std::string& fileName,
                              std::ostream& progress, Kernel kernel,
                              const ReplaceOptions& options) {
  if (!kernelRuns(kernel)) return unavailable(kernel);
  OutputFile file;
  if (Status opened = file.open(outputPathFor(fileName), options); !opened.ok()) {
    return {false, opened, {}, {}};
  }
  SearchOutcome outcome = searchInto(file, object, fileName, progress, kernel, LineForm::kText);
  if (Status closed = file.close(); !closed.ok()) outcome.status = closed;
  return outcome;
}

SearchOutcome searchInto(OutputFile& file, const ObjectValues& object, const std::string& fileName,
                         std::ostream& progress, Kernel kernel, LineForm form) {
  if (!kernelRuns(kernel)) return unavailable(kernel);
  if (form == LineForm::kCsv) {
    file.append(kCsvHeader);
  } else {
    file.append(outputHeading(fileName, object.name));
  }
  const KernelTables tables(object);
  Writing out{tables, form, std::nullopt, &file, &progress, nullptr, {}, {}};
  findFirstOccurrences(out);
  const LastEvaluation last = runInto(out, kernel);
  return {true, {}, last, summaryOf(out)};
}

SearchOutcome searchRowsInto(OutputFile& file, const ObjectValues& object, Kernel kernel,
                             std::string_view rowPrefix) {
  if (!kernelRuns(kernel)) return unavailable(kernel);
  if (kernel == Kernel::kClosedForm) {
    return searchRowsInto(file, ClosedFormSearch(object), rowPrefix);
  }
  return rowsInto(file, object, kernel, rowPrefix, nullptr);
}

SearchOutcome searchRowsInto(OutputFile& file, const ClosedFormSearch& engine,
                             std::string_view rowPrefix) {
  return rowsInto(file, engine.values(), Kernel::kClosedForm, rowPrefix, &engine);
}

bool countSearch(const ObjectValues& object, SearchSummary* summary, SearchCounts* counts) {
  return countSearch(object, Kernel::kClosedForm, summary, counts);
}

std::optional<uint64_t> acceptedCount(const ObjectValues& object) {
  return acceptedCount(object, Kernel::kClosedForm);
}

std::optional<uint64_t> searchRows(const ObjectValues& object, std::span<AcceptedRow> rows) {
  return searchRows(object, Kernel::kClosedForm, rows);
}

SearchOutcome runBudgetSearch(const ObjectValues& object, const std::string& fileName,
                              std::ostream& progress, const ReplaceOptions& options) {
  return runBudgetSearch(object, fileName, progress, Kernel::kClosedForm, options);
}

SearchOutcome searchInto(OutputFile& file, const ObjectValues& object, const std::string& fileName,
                         std::ostream& progress, LineForm form) {
  return searchInto(file, object, fileName, progress, Kernel::kClosedForm, form);
}

}  // namespace brevane::search
