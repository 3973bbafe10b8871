#pragma once

#include <iosfwd>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace brevane::cli {

/// The program's version, as `brevane --version` shows it.
std::string_view programVersion();

/// "; did you mean 'WORD'?" for the word of `words` that `typed` is a slip
/// of (an edit or two away); empty when there is none.
std::string suggestion(std::string_view typed, std::span<const std::string_view> words);

/// Handles the command line's arguments (those after the program's name).
/// Without arguments it answers nullopt: the console runs. The commands
/// list, search and csv run and answer their exit status. Otherwise it
/// writes the usage text (--help, -h) or the version (--version) to `out`
/// and answers 0, or, for any other argument, writes an error and a hint to
/// `err` and answers 2.
std::optional<int> runCommandLine(std::span<const std::string_view> args, std::ostream& out,
                                  std::ostream& err);

}  // namespace brevane::cli
