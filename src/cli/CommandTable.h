// Every command of the command line, once: its word, its usage, its entry
// in `brevane --help`, its own help, the options it takes and the function
// that runs it. Dispatch, the usage, every help and the suggestions after a
// slip are made from this table and the options' (OptionTable.h); adding a
// command is a handler and a row.
#pragma once

#include <cstddef>
#include <iosfwd>
#include <span>
#include <string>
#include <string_view>

#include "cli/OptionTable.h"

namespace brevane::cli {

struct Arguments;

/// One option a command takes, and what the command's help says of it.
struct OptionUse {
  Option option;
  std::string_view help = {};   // the command's own line; the option's when empty
  std::string_view label = {};  // the command's own label ("--by N,M"); the option's when empty
  bool listed = true;           // false: the line before names it too
};

/// An option that the help line before this one names with others.
constexpr OptionUse namedAbove(Option option) {
  return {option, {}, {}, false};
}

/// Runs a command on its parsed arguments and answers its exit status.
using Handler = int (*)(const Arguments& parsed, std::ostream& out, std::ostream& err);

struct CommandRow {
  std::string_view word;
  /// Its forms, each after "brevane ", on one line: the usage wraps them.
  std::span<const std::string_view> usage;
  /// Its entry under "Commands" in `brevane --help`; an empty label where
  /// the entry of a command before it names it too.
  std::string_view summaryLabel;
  std::string_view summary;  // a line feed starts another line
  std::string_view help;     // what it does, for its own help
  std::span<const OptionUse> options;
  std::string_view example;  // one command line that works
  size_t maxWords;           // the most words besides the options
  Handler handler;
};

/// Every command, in the order the usage lists them.
std::span<const CommandRow> commandTable();

/// The command whose word is `word`; nullptr when none has it.
const CommandRow* commandNamed(std::string_view word);

/// The use of `option` by `command`; nullptr when it does not take it.
const OptionUse* optionUse(const CommandRow& command, Option option);

/// "; did you mean 'search'?" for the command that `typed` is a slip of;
/// empty when there is none.
std::string commandSuggestion(std::string_view typed);

/// The same for an option of any command, or of the program.
std::string anyOptionSuggestion(std::string_view typed);

}  // namespace brevane::cli
