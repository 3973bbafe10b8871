/*
 * Turns one command's argument list into an Arguments value, driven by the option rows that the
 * command takes. The parse loop goes left to right: it classes each argument as word or option,
 * finds the option's row, gets and checks its value, and lets the row store it. The first mistake
 * writes one usage error, with a near option name if there is one, and ends the parse with
 * nullopt.
 */
#include "cli/Arguments.h"

#include <ostream>
#include <vector>

#include "cli/CommandTable.h"
#include "data/TextRules.h"
#include "platform/Crew.h"
#include "registry/NearestCandidate.h"

namespace brevane::cli {

int usageError(std::ostream& err, const std::string& message) {
  err << "brevane: " << message << "\nTry 'brevane --help'.\n";
  return kUsageError;
}

std::string suggestion(std::string_view typed, std::span<const std::string_view> words) {
  // The condition covers both tests before the choice: "shwo" has four characters and gets 1 edit,
  // while "--al" gets 2 for its dashes.
  const size_t edits = typed.starts_with("--") || typed.size() > 4 ? 2 : 1;
  const std::string meant = nearestCandidate(typed, words, edits);
  return meant.empty() ? "" : "; did you mean '" + meant + "'?";
}

std::string optionSuggestion(std::string_view typed, std::span<const OptionRow* const> rows) {
  // A long option is a slip of a long one, a short one of a short one.
  const bool isLong = typed.starts_with("--");
  std::vector<std::string_view> names;
  for (const OptionRow* row : rows) {
    const std::string_view name = isLong ? row->longName : row->shortName;
    // A row may lack one of the forms. Its empty name stays out, since suggestion reads an empty
    // match as none.
    if (!name.empty()) names.push_back(name);
  }
  return suggestion(typed, names);
}

namespace {

// The row of the option named `name` among `takes`; nullptr when none is.
const OptionRow* takenOption(std::string_view name, std::span<const OptionUse> takes) {
  for (const OptionUse& use : takes) {
    const OptionRow& row = optionRow(use.option);
    if (name == row.longName || name == row.shortName) return &row;
  }
  return nullptr;
}

// "; did you mean '--csv'?" for an option that is a slip of one of `takes`
// or of --help.
std::string takenSuggestion(std::string_view name, std::span<const OptionUse> takes) {
  std::vector<const OptionRow*> rows = {&optionRow(Option::kHelp)};
  for (const OptionUse& use : takes) rows.push_back(&optionRow(use.option));
  return optionSuggestion(name, rows);
}

}  // namespace

std::optional<Arguments> parse(std::span<const std::string_view> args,
                               std::span<const OptionUse> takes, size_t maxWords,
                               std::ostream& err) {
  Arguments parsed;
  bool optionsEnded = false;
  for (size_t n = 0; n < args.size(); ++n) {
    std::string_view arg = args[n];
    if (!optionsEnded && arg == "--") {
      optionsEnded = true;
      continue;
    }
    // A lone "-" is a word, so a command can take it as a file argument; "-5" before "--" is
    // looked up as an option.
    const bool option = !optionsEnded && arg.size() > 1 && arg.front() == '-';
    if (!option) {
      if (parsed.words.size() == maxWords) {
        usageError(err, "unexpected argument '" + visibleText(arg) + "'");
        return std::nullopt;
      }
      parsed.words.emplace_back(arg);
      continue;
    }
    // "--r2=1:11" is "--r2 1:11", as GNU's programs take it.
    std::optional<std::string_view> attached;
    // The cut is at the first "=", so "--by=a=b" gives "a=b". A short "-o=x" is not cut and is
    // looked up whole.
    if (arg.starts_with("--") && arg.find('=') != std::string_view::npos) {
      attached = arg.substr(arg.find('=') + 1);
      arg = arg.substr(0, arg.find('='));
    }
    const OptionRow* row = takenOption(arg, takes);
    // Only an option that takes a value takes one after "=".
    if (row == nullptr || (attached && row->takes == Takes::kNothing)) {
      usageError(err,
                 "unknown option '" + visibleText(args[n]) + "'" + takenSuggestion(arg, takes));
      return std::nullopt;
    }
    std::string_view value;
    if (row->takes != Takes::kNothing) {
      if (!attached && n + 1 == args.size()) {
        usageError(err, "option '" + std::string(arg) + "' needs " +
                            (row->takes == Takes::kFileName ? "a file name" : "a value"));
        return std::nullopt;
      }
      // The next argument is taken even when it starts with "-", and ++n keeps the loop from
      // reading it again.
      value = attached ? *attached : args[++n];
      if (row->check != nullptr) {
        if (const std::string refused = row->check(arg, value); !refused.empty()) {
          usageError(err, refused);
          return std::nullopt;
        }
      }
    }
    row->store(parsed, value);
  }
  // Reached only once every argument has passed, so a refused command line leaves the crew's
  // thread setting alone.
  if (parsed.jobs != 0) setCrewThreads(parsed.jobs);
  return parsed;
}

}  // namespace brevane::cli
