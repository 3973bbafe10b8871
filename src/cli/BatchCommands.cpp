#include "cli/BatchCommands.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <ctime>
#include <iostream>
#include <optional>
#include <ostream>
#include <streambuf>
#include <string>
#include <vector>

#include "cli/Arguments.h"
#include "cli/CommandOutput.h"
#include "cli/FamilyProgress.h"
#include "cli/LoadedObjects.h"
#include "data/TextRules.h"
#include "platform/Crew.h"
#include "platform/FileIdentity.h"
#include "platform/FileReader.h"
#include "platform/OutputFile.h"
#include "platform/System.h"
#include "registry/FamilyComparison.h"
#include "registry/FamilyRows.h"
#include "report/FamilyCompare.h"
#include "report/FamilyPage.h"
#include "report/Notes.h"
#include "report/ReportPage.h"
#include "report/SearchSummaryText.h"
#include "report/ShowTable.h"
#include "search/BudgetSearch.h"
#include "search/CsvConversion.h"
#include "search/SearchArithmetic.h"
#include "state/SavedStateFile.h"
#include "state/SavedStateFormat.h"

namespace brevane::cli {

namespace {

// A stream that drops everything: the batch search shows no progress.
class NullBuffer : public std::streambuf {
 protected:
  // With no buffer set, each character written arrives here. Answering the character itself, not
  // EOF, tells the stream that it was taken, so the stream stays good.
  int overflow(int c) override { return c; }
};

}  // namespace

// Each member's comparison row, made on the crew's threads: each member is its own,
// so the rows are in the members' order whatever thread made which.
std::vector<ComparisonRow> rowsOf(const Family& family, ComparisonRequest request) {
  request.threads = crewThreads();
  return comparisonRows(family.members, family.refusals, request);
}

// What a family's command says when its members are done: each one's count
// with --verbose, then one line that sums them up; of a family of none,
// nothing.
void sayFamilyDone(const Family& family, const std::vector<search::SearchSummary>& summaries,
                   bool verbose, const std::string& where, std::ostream& err) {
  if (family.members.empty()) return;
  size_t searched = 0;
  uint64_t accepted = 0;
  for (size_t n = 0; n < family.members.size(); ++n) {
    if (!family.refusals[n].empty()) continue;
    ++searched;
    accepted += summaries[n].accepted;
    if (verbose) {
      err << nameText(family.members[n].getName()) << ": "
          << report::searchCountLine(summaries[n], where) << "\n";
    }
  }
  err << familySummaryLine(searched, family.members.size() - searched, accepted, where) << "\n";
}

// `brevane search NAME... --csv` and `--all --csv`: one CSV of every
// object's accepted lines, a name column first.
int runFamilySearch(const Arguments& parsed, std::ostream& err) {
  if (!parsed.csv) {
    return usageError(err,
                      parsed.nameColumn ? "--name-column needs --csv" : "several names need --csv");
  }
  int status = 0;
  const std::optional<Family> family = familyOf(parsed, err, &status);
  if (!family) return status;
  CommandOutput output;
  if (!output.open(parsed.output.value_or("-"), parsed.stateFile, err)) return kFailed;
  output.file().append("name,");
  output.file().append(search::kCsvHeader);
  std::vector<std::string> prefixes;
  std::vector<bool> skipped;
  for (size_t n = 0; n < family->members.size(); ++n) {
    prefixes.push_back(csvField(family->members[n].getName()) + ",");
    skipped.push_back(!family->refusals[n].empty());
  }
  // On the crew's threads, each member's rows in its place. The progress line is
  // left out where the rows themselves go to the same terminal.
  const bool toTerminal = parsed.output.value_or("-") == "-" && isTerminal(1);
  FamilyProgress progress(err, family->members.size(), isTerminal(2) && !toTerminal);
  const std::vector<search::SearchSummary> summaries =
      writeFamilyRows(output.file(), family->members, prefixes, skipped, crewThreads(),
                      [&progress](size_t written) { progress.moved(written); });
  progress.done();
  if (!output.close(err)) return kFailed;
  sayFamilyDone(*family, summaries, parsed.verbose, visibleText(output.where()), err);
  // A member skipped is a failure a script must see; the rest is written.
  return family->anySkipped() ? kFailed : 0;
}

int runSearchCommandLine(const Arguments& parsed, std::ostream&, std::ostream& err) {
  if (parsed.all || parsed.words.size() > 1 || parsed.nameColumn) {
    return runFamilySearch(parsed, err);
  }
  int status = 0;
  const std::optional<AppData> object = searchableObject(parsed, "search", "search", err, &status);
  if (!object) return status;
  // The heading names the file as given: empty for the default and for "-".
  // The text goes where the console's search puts it; CSV, like every other
  // CSV of the command line, to standard output.
  const std::string path =
      parsed.csv && !parsed.output ? "-" : search::outputPathFor(parsed.output.value_or(""));
  const std::string fileName = path == "-" ? "" : parsed.output.value_or("");
  CommandOutput output;
  if (!output.open(path, parsed.stateFile, err)) return kFailed;
  NullBuffer noProgress;
  std::ostream progress(&noProgress);
  // A person reading the text at a terminal gets the name escaped; a pipe or
  // a file gets the heading as csv reads it back.
  ObjectValues values = object->values();
  if (path == "-" && isTerminal(1)) values.name = visibleText(values.name);
  const search::SearchOutcome outcome =
      search::searchInto(output.file(), values, fileName, progress,
                         parsed.csv ? search::LineForm::kCsv : search::LineForm::kText);
  if (!output.close(err)) return kFailed;
  err << report::searchCountLine(outcome.summary, visibleText(output.where())) << "\n";
  return 0;
}

int runShowCommandLine(const Arguments& parsed, std::ostream& out, std::ostream& err) {
  if (parsed.words.empty()) return usageError(err, "show needs the name of an object");
  const std::optional<AppData> object = loadFirstNamed(parsed.stateFile, parsed.words.front(), err);
  if (!object) return kFailed;
  out << report::showTable(*object);
  std::string refusal;
  for (RangeId divisor : {RangeId::kR1, RangeId::kL2}) {
    const std::string zeros = zerosIn(*object, divisor);
    if (!zeros.empty()) refusal += (refusal.empty() ? "" : ", ") + zeros;
  }
  out << "search: " << (refusal.empty() ? "ready" : "refused, " + refusal) << "\n" << std::flush;
  return out ? 0 : kFailed;
}

namespace {

// `brevane report NAME...` and `--all`: one page of the family.
int runFamilyReport(const Arguments& parsed, std::ostream& err) {
  // How many members' parts the page draws: 50, a number, or all.
  size_t details = report::kDefaultDetails;
  if (parsed.details) {
    const std::string& given = *parsed.details;
    if (given == "all") {
      details = SIZE_MAX;
    } else if (!given.empty() && given.size() < 10 &&
               std::all_of(given.begin(), given.end(),
                           [](char c) { return c >= '0' && c <= '9'; })) {
      std::from_chars(given.data(), given.data() + given.size(), details);
    } else {
      return usageError(err, "--details takes a number or all, not '" + visibleText(given) + "'");
    }
  }
  int status = 0;
  const std::optional<Family> family = familyOf(parsed, err, &status);
  if (!family) return status;
  // A page compares its members with the first: with none there is no page.
  if (family->members.empty()) {
    err << "brevane: " << visibleText(parsed.stateFile) << " holds no objects: nothing to report\n";
    return kFailed;
  }
  CommandOutput output;
  if (!output.open(parsed.output.value_or("report.html"), parsed.stateFile, err)) return kFailed;
  const std::vector<AppData>& objects = family->members;
  FamilyProgress progress(err, objects.size(), isTerminal(2));
  const std::vector<ComparisonRow> rows = rowsOf(
      *family, {.shifts = true, .withDetails = details, .progress = [&progress](size_t done) {
                  progress.moved(done);
                }});
  progress.done();
  const std::string when = localTimeText(std::time(nullptr));
  static const search::SearchCounts kNoCounts{};
  std::vector<report::ReportInput> members;
  std::vector<search::SearchSummary> summaries;
  for (size_t n = 0; n < objects.size(); ++n) {
    const ComparisonRow& row = rows[n];
    members.push_back({objects[n], parsed.stateFile, when, row.summary,
                       row.counts ? *row.counts : kNoCounts, row.funnel, row.balance.get()});
    summaries.push_back(row.summary);
  }
  report::writeFamilyPage(members, rows, details,
                          [&output](std::string_view piece) { output.file().append(piece); });
  if (!output.close(err)) return kFailed;
  sayFamilyDone(*family, summaries, parsed.verbose, visibleText(output.where()), err);
  return family->anySkipped() ? kFailed : 0;
}

}  // namespace

int runCompareCommandLine(const Arguments& parsed, std::ostream&, std::ostream& err) {
  if (!parsed.all && parsed.words.empty()) {
    return usageError(err, "compare needs the names of objects, or --all");
  }
  int status = 0;
  const std::optional<Family> family = familyOf(parsed, err, &status);
  if (!family) return status;
  if (family->members.empty()) {
    err << "brevane: " << visibleText(parsed.stateFile)
        << " holds no objects: nothing to compare\n";
    return kFailed;
  }
  CommandOutput output;
  if (!output.open(parsed.output.value_or("-"), parsed.stateFile, err)) return kFailed;
  // The CSV's shifts; the text shows none, so it asks for none.
  const std::vector<ComparisonRow> rows = rowsOf(*family, {.shifts = parsed.csv});
  const report::Comparison comparison{family->members, rows};
  const auto write = [&output](std::string_view piece) { output.file().append(piece); };
  if (parsed.csv) {
    report::writeCompareCsv(comparison, write);
  } else {
    report::writeCompareText(comparison, write);
  }
  if (!output.close(err)) return kFailed;
  return family->anySkipped() ? kFailed : 0;
}

int runReportCommandLine(const Arguments& parsed, std::ostream&, std::ostream& err) {
  if (parsed.all || parsed.words.size() > 1) return runFamilyReport(parsed, err);
  int status = 0;
  const std::optional<AppData> object = searchableObject(parsed, "report", "search", err, &status);
  if (!object) return status;
  CommandOutput output;
  if (!output.open(parsed.output.value_or("report.html"), parsed.stateFile, err)) {
    return kFailed;
  }
  const report::DrawnSearch drawn = report::drawnSearch(*object);
  output.file().append(
      report::reportPage({*object, parsed.stateFile, localTimeText(std::time(nullptr)),
                          drawn.summary, drawn.counts, drawn.funnel}));
  if (!output.close(err)) return kFailed;
  err << report::searchCountLine(drawn.summary, visibleText(output.where())) << "\n";
  return 0;
}

int runCsvCommandLine(const Arguments& parsed, std::ostream&, std::ostream& err) {
  const std::string in = parsed.words.empty() ? "-" : parsed.words.front();
  FileReader reader;
  if (in == "-") {
    reader.openStandardInput();
  } else if (Status opened = reader.open(in); !opened.ok()) {
    err << "brevane: cannot read " << visibleText(in) << ": " << opened.reason() << "\n";
    return kFailed;
  }
  // Blocks as large as the reader's: while one goes out, a writer feeding a
  // pipe to this command waits for less time.
  CommandOutput output;
  if (!output.open(parsed.output.value_or("-"), kSavedStateFileName, err, FileReader::kBlockSize)) {
    return kFailed;
  }
  OutputFile& out = output.file();
  search::CsvConverter converter(out);
  bool converted = true;
  for (std::string_view block = reader.next(); converted && !block.empty(); block = reader.next()) {
    converted = converter.feed(block);
  }
  const Status& read = reader.status();
  if (converted && read.ok()) converted = converter.finish();
  if (!converted || !read.ok()) {
    out.abandon();
    out.close();
  }
  if (!read.ok()) {
    err << "brevane: cannot read " << visibleText(in) << ": " << read.reason() << "\n";
    return kFailed;
  }
  if (!converted) {
    err << "brevane: " << visibleText(in) << ":" << converter.badLine()
        << ": not a search output line\n";
    return kFailed;
  }
  return output.close(err) ? 0 : kFailed;
}

}  // namespace brevane::cli
