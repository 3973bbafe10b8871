// The budget search: every combination of one value from each of R1, R2, L1,
// L2 and of the two derived tables is evaluated by a kernel, and each accepted
// one becomes a line of the output file, while the progress display runs.

#include "search/BudgetSearch.h"

#include <bit>
#include <optional>
#include <ostream>
#include <span>
#include <string>

#include "data/AppData.h"
#include "search/AcceptedLine.h"
#include "search/OutputFile.h"
#include "search/SearchKernel.h"

namespace brevane {

namespace search {

namespace {

// The progress display's step: "0", "9.09", ... "90.9" % complete.
constexpr double kPercentStep = 9.09;

// What the kernel's callbacks write to. The lines' texts are formatted at
// the first accepted line: most searches accept none.
struct Writing {
  const KernelTables& tables;
  LineForm form;
  std::optional<AcceptedLines> lines;
  OutputFile& file;
  std::ostream& progress;
  SearchSummary summary;
};

void writeProgressLine(void* context, int i) {
  std::ostream& progress = static_cast<Writing*>(context)->progress;
  progress << '\n' << i * kPercentStep << " % complete" << std::flush;
}

void writeProgressDot(void* context, int, int) {
  static_cast<Writing*>(context)->progress << '.' << std::flush;
}

// The rarely taken path: the accepted lanes of one block, in lane order,
// which is the order of the m1 and m2 loops.
[[gnu::noinline]] void writeAcceptedLines(void* context, int i, int j, int k, int l,
                                          const double* products, const uint64_t lanes[2]) {
  Writing& out = *static_cast<Writing*>(context);
  const KernelTables& t = out.tables;
  if (!out.lines) out.lines.emplace(t.r1, t.r2, t.l1, t.l2, t.m1, t.m2, out.form);
  AcceptedLines& lines = *out.lines;
  lines.atR1(i);
  lines.atR2(j);
  lines.atL1(k);
  lines.atL2(l);
  for (int word = 0; word < 2; ++word) {
    for (uint64_t bits = lanes[word]; bits != 0; bits &= bits - 1) {
      const int lane = word * 64 + std::countr_zero(bits);
      const int32_t dvchk = laneDvchk(t, j, l, lane, products[lane]);
      const int a = lane / AppData::kSlots, b = lane % AppData::kSlots;
      lines.write(out.file, a, b, dvchk);
      out.summary.add(t.r1[i], t.r2[j], t.l1[k], t.l2[l], dvchk, t.m1[a], t.m2[b]);
    }
  }
}

}  // namespace

SearchResult runBudgetSearch(const AppData& object, const std::string& fileName,
                             std::ostream& progress, Kernel kernel, const SearchOutput& output) {
  OutputFile file;
  const std::string path = outputPathFor(fileName);
  switch (output.target) {
    case SearchOutput::Target::kFile:
      if (!file.open(path)) return {kOutputFileFailed, false, {}, {}};
      break;
    case SearchOutput::Target::kFileWhenComplete:
      if (!file.openReplacing(path)) return {kOutputFileFailed, false, {}, {}};
      break;
    case SearchOutput::Target::kStandardOutput:
      file.openStandardOutput();
      break;
  }
  if (output.form == LineForm::kCsv) {
    file.append(kCsvHeader);
  } else {
    file.append("\t" + fileName + "\n\t" + object.getName() + "\n\n");
  }

  const KernelTables tables(object);
  Writing out{tables, output.form, std::nullopt, file, progress, {}};
  const KernelCallbacks callbacks{&out, writeProgressLine, writeProgressDot, writeAcceptedLines};
  const LastEvaluation last = runKernel(kernel, tables, callbacks);
  return {file.close() ? 1 : kOutputFileFailed, true, last, out.summary};
}

}  // namespace search

bool AppData::canCalculate() const {
  for (int s = 0; s < kSlots; ++s) {
    if (R1[s] == 0 || L2[s] == 0) return false;
  }
  return true;
}

int AppData::calculate(std::string fileName, std::ostream& progress, SearchSummary* summary) {
  const search::SearchResult result =
      search::runBudgetSearch(*this, fileName, progress, search::fastestKernel());
  if (!result.searched) return kOutputFileFailed;
  if (summary != nullptr) *summary = result.summary;
  p1 = result.last.p1;
  p2 = result.last.p2;
  dvchk = result.last.dvchk;
  return result.status;
}

}  // namespace brevane
