/*
 * Runs the calculate dialogue: asks for an object and an output file, has the registry search,
 * then prints a refusal or a summary note. runCalculateCommand asks the questions and finds the
 * slot; calculateAndReport does the rest for a slot already known. The int result picks the text:
 * 1 gives the note, -1 and kOutputFileFailed give refusals, and other values print nothing. A
 * prompt left without an answer abandons the command before the search starts.
 */
#include "search/CalculateCommand.h"

#include <ostream>

#include "io/TextRules.h"
#include "search/OutputFile.h"

namespace brevane {

namespace {

// 1771561 as "1,771,561".
std::string withThousands(uint64_t number) {
  const std::string digits = std::to_string(number);
  std::string grouped;
  for (size_t at = 0; at < digits.size(); ++at) {
    // A comma goes in where the digits still to come are a multiple of three: 1771561 gets one at
    // positions 1 and 4, with 6 and 3 left. The test on at keeps 100 from starting with a comma.
    if (at > 0 && (digits.size() - at) % 3 == 0) grouped += ',';
    grouped += digits[at];
  }
  return grouped;
}

// "label lowest..highest", integers plainly and table values as %g.
std::string spanText(const char* label, const SearchSummary::Span& span, bool tableValue) {
  auto text = [tableValue](double value) {
    // std::to_string of a double would print 5 as 5.000000; the cast makes it 5.
    return tableValue ? textOfDouble(value) : std::to_string(static_cast<int64_t>(value));
  };
  return std::string(label) + " " + text(span.lowest) + ".." + text(span.highest);
}

// The search's own messages, and at a terminal what it found.
void reportSearch(Console& console, int result, const SearchSummary& summary,
                  const std::string& fileName) {
  console.out() << searchRefusalMessage(result, fileName);
  if (result == 1) console.note(searchSummaryNote(summary, fileName));
}

}  // namespace

std::string searchCountLine(const SearchSummary& summary, const std::string& where) {
  std::string line = withThousands(summary.accepted);
  line += " of 1,771,561 combinations accepted, written to ";
  line += where;
  return line;
}

std::string searchSummaryNote(const SearchSummary& summary, const std::string& fileName) {
  // The progress display ends on its last dot: start on a fresh line.
  std::string note = "\n";
  note += searchCountLine(summary, search::outputPathFor(fileName));
  // With nothing accepted there are no lowest and highest values to show, so the note ends after
  // the count.
  if (summary.accepted > 0) {
    note += "\n  accepted ranges: ";
    note += spanText("r1", summary.r1, false) + ", " + spanText("r2", summary.r2, false) + ", " +
            spanText("L1", summary.l1, false) + ", " + spanText("L2", summary.l2, false) + ", " +
            spanText("dvchk", summary.dvchk, false) + ", " + spanText("m1", summary.m1, true) +
            ", " + spanText("m2", summary.m2, true);
  }
  return note;
}

Flow calculateAndReport(Console& console, Controler& registry, int slot,
                        const std::string& fileName) {
  SearchSummary summary;
  const int result = registry.calculateDataAt(slot, fileName, console.out(), &summary);
  reportSearch(console, result, summary, fileName);
  return Flow::kContinue;
}

std::optional<std::string> askSearchFileAndStart(Console& console) {
  std::optional<std::string> fileName =
      console.ask("enter desired file name (leave blank for default): ");
  if (!fileName) return std::nullopt;
  // The reply's text is ignored: a blank one starts the search, and only a missing one stops it.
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
      console.ask("enter the name of the data object that you wish to run calculations: ");
  if (!name) return console.abandon();
  std::optional<std::string> fileName = askSearchFileAndStart(console);
  if (!fileName) return console.abandon();
  // Looked up after all the questions, so an unknown name is reported only once they are answered.
  const int slot = registry.slotOf(*name);
  if (slot < 0) {
    // "occured" is the message's own spelling: keep it.
    console.out() << "an error occured\n\n";
    return Flow::kContinue;
  }
  return calculateAndReport(console, registry, slot, *fileName);
}

}  // namespace brevane
