#include "cli/CommandHelp.h"

#include <ostream>
#include <string_view>
#include <vector>

#include "cli/Arguments.h"
#include "data/TextRules.h"
#include "platform/System.h"
#include "state/SavedStateFormat.h"

namespace brevane::cli {

namespace {

// The widest a usage line runs.
constexpr size_t kUsageWidth = 78;
// Both "Usage: " and the lines under it take this many columns before "brevane".
constexpr size_t kUsageIndent = 7;

// One form of `command`'s usage as "brevane FORM", broken before a "[" where
// a line would run past kUsageWidth, each line after the first under the
// word after the command's.
std::string formLines(const CommandRow& command, std::string_view form) {
  const std::string indent(
      kUsageIndent + std::string_view("brevane ").size() + command.word.size() + 1, ' ');
  std::string text = "brevane ";
  size_t column = kUsageIndent + text.size();
  while (!form.empty()) {
    // The next piece runs to the next " [" (a break) or to the end.
    const size_t next = form.find(" [", 1);
    const std::string_view piece = form.substr(0, next);
    if (column + piece.size() > kUsageWidth && piece.starts_with(" ")) {
      text += "\n" + indent;
      column = indent.size();
      text += piece.substr(1);
      column += piece.size() - 1;
    } else {
      text += piece;
      column += piece.size();
    }
    form.remove_prefix(piece.size());
  }
  return text + "\n";
}

// `text`'s lines, the first after a label of `width` columns (on a line of
// its own when longer) and every other under it, after two blanks.
std::string entry(std::string_view label, std::string_view text, size_t width) {
  const std::string under(2 + width, ' ');
  std::string lines = "  " + std::string(label);
  lines += label.size() < width ? std::string(width - label.size(), ' ') : "\n" + under;
  for (size_t start = 0;;) {
    const size_t end = text.find('\n', start);
    lines += std::string(text.substr(start, end - start)) + "\n";
    if (end == std::string_view::npos) break;
    lines += under;
    start = end + 1;
  }
  return lines;
}

// The help's label and line of `use`.
std::string optionEntry(const OptionUse& use, size_t width) {
  const OptionRow& row = optionRow(use.option);
  return entry(use.label.empty() ? optionLabel(row) : std::string(use.label),
               use.help.empty() ? row.help : use.help, width);
}

// The columns of a label in `brevane --help` and in a command's help.
constexpr size_t kOverviewWidth = 15;
constexpr size_t kHelpWidth = 16;

}  // namespace

std::string usageText() {
  std::string usage = "Usage: brevane\n";
  for (const CommandRow& command : commandTable()) {
    for (std::string_view form : command.usage) {
      usage += std::string(kUsageIndent, ' ') + formLines(command, form);
    }
  }
  usage += "       brevane --help | -h\n       brevane --version\n";
  std::string commands;
  for (const CommandRow& command : commandTable()) {
    if (!command.summaryLabel.empty()) {
      commands += entry(command.summaryLabel, command.summary, kOverviewWidth);
    }
  }
  const std::string file = kSavedStateFileName;
  return usage +
         "\n"
         "Brevane explores the volume budget of a stretch of shoreline. Without\n"
         "arguments it starts the console: a menu of commands that create, view,\n"
         "edit, list and remove named data objects, run the exhaustive budget search\n"
         "over one object's four ranges, and save and load all objects at once.\n"
         "Answers are read from standard input one line at a time.\n"
         "\n"
         "Files, in the working directory:\n"
         "  " +
         file +
         "  every object; written by \"s\", read by \"ld\"\n"
         "  app.csv                      the search output when no file name is given\n"
         "                               (else the name given at the search)\n"
         "\n"
         "Commands, without the console:\n" +
         commands + optionEntry({Option::kStateFile}, kOverviewWidth) +
         optionEntry({Option::kOutput, "the file to write; \"-\" for standard output"},
                     kOverviewWidth) +
         optionEntry({Option::kJobs,
                      "at most N threads for list, search, report, compare,\nnearest and the "
                      "commands that change the file (as many\nas the CPUs the program may use "
                      "unless given)"},
                     kOverviewWidth) +
         "\n"
         "Options:\n" +
         optionEntry({Option::kHelp}, kOverviewWidth) +
         optionEntry({Option::kVersion}, kOverviewWidth) +
         "\n"
         "The manual: " +
         manualPointer() + ".\n";
}

std::string commandHelp(const CommandRow& command) {
  std::string text = "Usage: ";
  for (size_t n = 0; n < command.usage.size(); ++n) {
    if (n > 0) text += std::string(kUsageIndent, ' ');
    text += formLines(command, command.usage[n]);
  }
  text += '\n';
  text += command.help;
  if (!command.options.empty()) {
    text += "\nOptions:\n";
    for (const OptionUse& use : command.options) {
      if (use.listed) text += optionEntry(use, kHelpWidth);
    }
  }
  text += "\nExample:\n  ";
  text += command.example;
  return text + "\n";
}

int runHelpCommandLine(const Arguments& parsed, std::ostream& out, std::ostream& err) {
  if (parsed.words.empty()) {
    out << usageText() << std::flush;
    return out ? 0 : kFailed;
  }
  const std::string& word = parsed.words.front();
  const CommandRow* command = commandNamed(word);
  if (command == nullptr) {
    return usageError(err, "unknown command '" + visibleText(word) + "'" + commandSuggestion(word));
  }
  out << commandHelp(*command) << std::flush;
  return out ? 0 : kFailed;
}

}  // namespace brevane::cli
