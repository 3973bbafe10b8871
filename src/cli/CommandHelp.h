// What `brevane COMMAND --help` (or -h, or `brevane help COMMAND`) prints:
// the command's usage, its options and one example; and the words of the
// commands and options, for a suggestion after a slip.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace brevane::cli {

/// The help of `command`; nullopt when no command has that word.
std::optional<std::string> commandHelp(std::string_view command);

/// Every command's word, in the order the usage lists them.
std::span<const std::string_view> commandWords();

/// Every option of the command line, long and short.
std::span<const std::string_view> optionWords();

}  // namespace brevane::cli
