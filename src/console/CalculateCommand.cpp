#include "console/CalculateCommand.h"

#include <cstring>
#include <ostream>

#include "data/TextRules.h"
#include "platform/FileIdentity.h"
#include "report/Notes.h"
#include "report/PairText.h"
#include "report/SearchSummaryText.h"
#include "search/BudgetSearch.h"
#include "search/SearchSummary.h"
#include "state/SavedStateFormat.h"

namespace brevane {

namespace {

// The search's own messages, and at a terminal what it found: when it found
// nothing, where the acceptance test stopped.
void reportSearch(Console& console, const Controler& registry, int slot, int result,
                  const search::SearchOutcome& outcome, const std::string& fileName) {
  console.out() << searchRefusalMessage(result, fileName);
  if (!console.takesNotes()) return;
  const std::string path = search::outputPathFor(fileName);
  if (result == -1) console.note(zeroNotes(registry.copyOf(slot)));
  if (result == kOutputFileFailed && (outcome.status.error() != 0 || outcome.status.isRefusal())) {
    console.note("note: " + visibleText(path) + ": " + visibleText(outcome.status.reason()));
  }
  if (result != 1) return;
  const search::SearchSummary& summary = outcome.summary;
  if (summary.accepted > 0) {
    console.note(report::searchSummaryNote(summary, visibleText(path)));
  } else {
    const AppData object = registry.copyOf(slot);
    const search::SearchFunnel funnel = search::countFunnel(object.values());
    console.note(report::searchSummaryNote(summary, visibleText(path), &funnel));
    // Which L1 and r2 would have balanced, whatever the object holds now,
    // and the least change of one range that would, or else of two.
    console.note(balanceNotes(object));
    const std::string nearest = nearestNote(object);
    console.note(nearest.empty() ? "note: " + report::pairAdvice(object) : nearest);
  }
}

}  // namespace

Flow calculateAndReport(Console& console, Controler& registry, int slot,
                        const std::string& fileName) {
  const std::string path = search::outputPathFor(fileName);
  // The zero divisors are refused before any file is looked at, as the search
  // itself refuses them; only an object that can be searched reaches its output.
  const bool searchable = registry.copyOf(slot).canCalculate();
  if (searchable && sameExistingFile(path, kSavedStateFileName)) {
    // One Enter must never lose every saved object: refused like a file that
    // cannot be written, before any search or progress.
    console.out() << searchRefusalMessage(kOutputFileFailed, fileName);
    console.note("note: " + visibleText(path) + " is the saved-state file; choose another name");
    return Flow::kContinue;
  }
  search::SearchOutcome outcome;
  const int result = registry.calculateDataAt(slot, fileName, console.out(), &outcome);
  reportSearch(console, registry, slot, result, outcome, fileName);
  return Flow::kContinue;
}

std::optional<std::string> askSearchFileAndStart(Console& console) {
  std::optional<std::string> fileName =
      console.ask("enter desired file name (leave blank for default): ", {AnswerKind::kFileName});
  if (!fileName) return std::nullopt;
  if (!console.ask("Operation may take several minutes.  Please hit enter to start.")) {
    return std::nullopt;
  }
  return fileName;
}

std::string searchRefusalMessage(int result, const std::string& fileName) {
  if (result == -1) return "Could not calculate.  Can not divide by zero\n\n";
  if (result == kOutputFileFailed) {
    return "could not write output file " + search::outputPathFor(fileName) + "\n\n";
  }
  return "";
}

Flow runCalculateCommand(Console& console, Controler& registry) {
  std::optional<std::string> name =
      console.ask("enter the name of the data object that you wish to run calculations: ",
                  {AnswerKind::kObjectName});
  if (!name) return abandon(console);
  // Said at once, so that the person can cancel instead of answering on.
  if (console.takesNotes()) console.note(missingNameNote(registry, *name));
  std::optional<std::string> fileName = askSearchFileAndStart(console);
  if (!fileName) return abandon(console);
  const int slot = registry.slotOf(*name);
  if (slot < 0) {
    // "occured" is the message's own spelling: keep it.
    console.out() << "an error occured\n\n";
    return Flow::kContinue;
  }
  return calculateAndReport(console, registry, slot, *fileName);
}

}  // namespace brevane
