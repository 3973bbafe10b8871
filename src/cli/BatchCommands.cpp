#include "cli/BatchCommands.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <optional>
#include <ostream>
#include <streambuf>
#include <string>
#include <vector>

#include "cli/Arguments.h"
#include "cli/ReportPage.h"
#include "console/Notes.h"
#include "io/FileIdentity.h"
#include "io/FileReader.h"
#include "io/OutputFile.h"
#include "io/TextRules.h"
#include "search/BudgetSearch.h"
#include "search/CsvConversion.h"
#include "search/SearchArithmetic.h"
#include "search/SearchReport.h"
#include "state/SavedStateFile.h"
#include "state/SavedStateFormat.h"

namespace brevane::cli {

namespace {

// The text of a table value, or "-" where its divisor is 0.
std::string tableText(int32_t divisor, double (*value)(int32_t)) {
  return divisor == 0 ? "-" : textOfDouble(value(divisor));
}

// The object that `command` (search or report) works on: the first object of
// the saved-state file named by the command's word, when it can be searched;
// nullopt, with the error written and `*status` the exit status, otherwise.
std::optional<AppData> searchableObject(const Arguments& parsed, const char* command,
                                        std::ostream& err, int* status) {
  *status = kFailed;
  if (parsed.words.empty()) {
    *status = usageError(err, std::string(command) + " needs the name of an object");
    return std::nullopt;
  }
  const std::string& name = parsed.words.front();
  std::optional<AppData> object = loadFirstNamed(parsed.stateFile, name, err);
  if (!object) return std::nullopt;
  if (!object->canCalculate()) {
    err << "brevane: cannot search " << name << ": R1 and L2 must hold no 0 (division by zero)\n";
    return std::nullopt;
  }
  return *object;
}

// True, with the refusal written, when `out` names the saved-state file:
// writing there would lose every object.
bool isTheSavedState(const std::string& out, const std::string& stateFile, std::ostream& err) {
  if (!sameExistingFile(out, stateFile)) return false;
  err << "brevane: could not write output file " << out << ": it is the saved-state file\n";
  return true;
}

// ": REASON" for an errno, or nothing without one.
std::string reasonOf(int error) {
  return error == 0 ? "" : std::string(": ") + std::strerror(error);
}

// A stream that drops everything: the batch search shows no progress.
class NullBuffer : public std::streambuf {
 protected:
  int overflow(int c) override { return c; }
};

}  // namespace

int runListCommandLine(std::span<const std::string_view> args, std::ostream& out,
                       std::ostream& err) {
  const std::optional<Arguments> parsed = parse(args, "s", 0, err);
  if (!parsed) return kUsageError;
  if (!listNames(parsed->stateFile, out, err)) return kFailed;
  out << std::flush;
  return out ? 0 : kFailed;
}

int runSearchCommandLine(std::span<const std::string_view> args, std::ostream& err) {
  const std::optional<Arguments> parsed = parse(args, "soc", 1, err);
  if (!parsed) return kUsageError;
  int status = 0;
  const std::optional<AppData> object = searchableObject(*parsed, "search", err, &status);
  if (!object) return status;
  // The heading names the file as given: empty for the default and for "-".
  const bool toStandardOutput = parsed->output == "-";
  const std::string fileName = toStandardOutput ? "" : parsed->output.value_or("");
  search::SearchOutput output;
  output.target = toStandardOutput ? search::SearchOutput::Target::kStandardOutput
                                   : search::SearchOutput::Target::kFileWhenComplete;
  output.form = parsed->csv ? search::LineForm::kCsv : search::LineForm::kText;
  if (!toStandardOutput &&
      isTheSavedState(search::outputPathFor(fileName), parsed->stateFile, err)) {
    return kFailed;
  }
  NullBuffer noProgress;
  std::ostream progress(&noProgress);
  const search::SearchResult result =
      search::runBudgetSearch(*object, fileName, progress, search::fastestKernel(), output);
  const std::string where = toStandardOutput ? "standard output" : search::outputPathFor(fileName);
  if (result.status != 1) {
    err << "brevane: could not write output file " << where << reasonOf(result.error) << "\n";
    return kFailed;
  }
  err << search::searchCountLine(result.summary, where) << "\n";
  return 0;
}

int runShowCommandLine(std::span<const std::string_view> args, std::ostream& out,
                       std::ostream& err) {
  const std::optional<Arguments> parsed = parse(args, "s", 1, err);
  if (!parsed) return kUsageError;
  if (parsed->words.empty()) return usageError(err, "show needs the name of an object");
  const std::optional<AppData> object =
      loadFirstNamed(parsed->stateFile, parsed->words.front(), err);
  if (!object) return kFailed;
  // The six columns, right-aligned to their widest text.
  std::vector<std::array<std::string, 6>> rows = {{"R1", "R2", "L1", "L2", "m1", "m2"}};
  for (int s = 0; s < AppData::kSlots; ++s) {
    const int32_t r1 = object->getR1()[s], l2 = object->getL2()[s];
    rows.push_back({std::to_string(r1), std::to_string(object->getR2()[s]),
                    std::to_string(object->getL1()[s]), std::to_string(l2),
                    tableText(r1, search::m1TableValue), tableText(l2, search::m2TableValue)});
  }
  std::array<size_t, 6> widths{};
  for (const auto& row : rows) {
    for (size_t c = 0; c < row.size(); ++c) widths[c] = std::max(widths[c], row[c].size());
  }
  out << object->getName() << "\n"
      << "downdrift: " << object->getDirection() << "\n"
      << "volumes: ?Vleft " << object->getDeltaV3() << ", ?Vright " << object->getDeltaV1()
      << ", ?Vgross " << object->getDeltaV2() << "\n";
  for (const auto& row : rows) {
    for (size_t c = 0; c < row.size(); ++c) {
      out << (c == 0 ? "" : "  ") << std::string(widths[c] - row[c].size(), ' ') << row[c];
    }
    out << "\n";
  }
  std::string refusal;
  for (int indicator : {kR1, kL2}) {
    const std::string zeros = zerosIn(*object, indicator);
    if (!zeros.empty()) refusal += (refusal.empty() ? "" : ", ") + zeros;
  }
  out << "search: " << (refusal.empty() ? "ready" : "refused, " + refusal) << "\n" << std::flush;
  return out ? 0 : kFailed;
}

int runReportCommandLine(std::span<const std::string_view> args, std::ostream& err) {
  const std::optional<Arguments> parsed = parse(args, "so", 1, err);
  if (!parsed) return kUsageError;
  int status = 0;
  const std::optional<AppData> object = searchableObject(*parsed, "report", err, &status);
  if (!object) return status;
  const std::string out = parsed->output.value_or("report.html");
  const bool toStandardOutput = out == "-";
  if (!toStandardOutput && isTheSavedState(out, parsed->stateFile, err)) return kFailed;
  // The funnel's first two conditions first, in a short pass: where no
  // evaluation passes them, the search accepts nothing and need not run.
  search::SearchFunnel funnel = search::countFunnel(*object, uint64_t{0});
  search::SearchSummary summary;
  search::SearchCounts counts;
  if (funnel.p1Passed != 0) {
    search::countSearch(*object, search::fastestKernel(), &summary, &counts);
    funnel.dvchkPassed = summary.accepted;
  }
  char when[32] = "";
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  std::strftime(when, sizeof when, "%Y-%m-%d %H:%M", &local);
  const std::string page = reportPage({*object, parsed->stateFile, when, summary, counts, funnel});
  OutputFile file;
  if (toStandardOutput) {
    file.openStandardOutput();
  } else if (!file.open(out)) {
    err << "brevane: could not write output file " << out << reasonOf(file.error()) << "\n";
    return kFailed;
  }
  file.append(page);
  const std::string where = toStandardOutput ? "standard output" : out;
  if (!file.close()) {
    err << "brevane: could not write output file " << where << reasonOf(file.error()) << "\n";
    return kFailed;
  }
  err << search::searchCountLine(summary, where) << "\n";
  return 0;
}

int runCsvCommandLine(std::span<const std::string_view> args, std::ostream& err) {
  const std::optional<Arguments> parsed = parse(args, "o", 1, err);
  if (!parsed) return kUsageError;
  const std::string in = parsed->words.empty() ? "-" : parsed->words.front();
  FileReader reader;
  if (in == "-") {
    reader.openStandardInput();
  } else if (!reader.open(in)) {
    err << "brevane: cannot read " << in << ": " << std::strerror(reader.error()) << "\n";
    return kFailed;
  }
  // Blocks as large as the reader's: while one goes out, a writer feeding a
  // pipe to this command waits for less time.
  OutputFile out(FileReader::kBlockSize);
  const bool toFile = parsed->output && *parsed->output != "-";
  if (toFile && !out.open(*parsed->output)) {
    err << "brevane: could not write output file " << *parsed->output << reasonOf(out.error())
        << "\n";
    return kFailed;
  }
  if (!toFile) out.openStandardOutput();
  search::CsvConverter converter(out);
  bool converted = true;
  for (std::string_view block = reader.next(); converted && !block.empty(); block = reader.next()) {
    converted = converter.feed(block);
  }
  const int readError = reader.error();
  if (converted && readError == 0) converted = converter.finish();
  if (!converted || readError != 0) out.abandon();
  const bool written = out.close();
  if (readError != 0) {
    err << "brevane: cannot read " << in << ": " << std::strerror(readError) << "\n";
    return kFailed;
  }
  if (!converted) {
    err << "brevane: " << in << ":" << converter.badLine() << ": not a search output line\n";
    return kFailed;
  }
  if (!written) {
    err << "brevane: could not write output file " << (toFile ? *parsed->output : "standard output")
        << reasonOf(out.error()) << "\n";
    return kFailed;
  }
  return 0;
}

}  // namespace brevane::cli
