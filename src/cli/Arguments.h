// The command line's arguments: the options and words of one command,
// parsed by the options' table, and the usage error of a wrong one.
#pragma once

#include <iosfwd>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "state/SavedStateFormat.h"

namespace brevane::cli {

struct OptionRow;
struct OptionUse;

/// The exit statuses: a command that failed, and a command line that is wrong.
inline constexpr int kFailed = 1;
inline constexpr int kUsageError = 2;

/// The options and the words of one command's arguments.
struct Arguments {
  std::string stateFile = kSavedStateFileName;  // -s
  std::optional<std::string> output;            // -o
  bool csv = false;                             // --csv
  bool all = false;                             // --all
  bool nameColumn = false;                      // --name-column
  bool verbose = false;                         // --verbose
  std::optional<std::string> range;             // --range
  std::optional<std::string> ranges;            // --ranges
  std::optional<std::string> steps;             // --steps
  std::optional<std::string> by;                // --by
  std::optional<std::string> into;              // --into
  std::optional<std::string> details;           // --details
  unsigned jobs = 0;                            // -j, --jobs; 0 when not given
  /// The editing options (--direction, --r1, --r2, --l1, --l2, --volumes)
  /// with their values as given, in order.
  std::vector<std::pair<std::string, std::string>> edits;
  std::vector<std::string> words;
};

/// The saved state's file when -s named another than the default, for a
/// command the program suggests; empty for the default.
inline std::string_view givenStateFile(const Arguments& parsed) {
  return parsed.stateFile == kSavedStateFileName ? std::string_view() : parsed.stateFile;
}

/// Writes "brevane: MESSAGE" and the hint to `err`; answers kUsageError.
int usageError(std::ostream& err, const std::string& message);

/// "; did you mean 'WORD'?" for the word of `words` that `typed` is a slip
/// of (an edit away for a short word, two for a longer one or a long
/// option); empty when there is none.
std::string suggestion(std::string_view typed, std::span<const std::string_view> words);

/// The same for an option: the name of one of `rows` that `typed` is a slip
/// of, long or short as `typed` is.
std::string optionSuggestion(std::string_view typed, std::span<const OptionRow* const> rows);

/// Parses `args` for the options of `takes` and at most `maxWords` other
/// words: an option with a value takes the next argument, or, for a long
/// one, what follows its "="; "--" ends the options. Nullopt, with the usage
/// error written, when they are not right: an option that is not taken (with
/// the one of `takes` it is a slip of), a value missing or refused by its
/// check, a word too many. A --jobs N sets the most threads of every crew of
/// the command's process (setCrewThreads).
std::optional<Arguments> parse(std::span<const std::string_view> args,
                               std::span<const OptionUse> takes, size_t maxWords,
                               std::ostream& err);

}  // namespace brevane::cli
