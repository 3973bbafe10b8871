#pragma once

#include <iosfwd>
#include <optional>
#include <span>
#include <string_view>

namespace brevane::cli {

/// The program's version, as `brevane --version` shows it.
std::string_view programVersion();

/// Handles the command line's arguments (those after the program's name).
/// Without arguments it answers nullopt: the console runs. A command of the
/// commands' table runs on its parsed options and answers its exit status,
/// or writes its help when its words ask for it. Otherwise it writes the
/// usage text (--help, -h) or the version (--version) to `out` and answers
/// 0, or, for any other argument, writes an error and a hint to `err` and
/// answers 2.
std::optional<int> runCommandLine(std::span<const std::string_view> args, std::ostream& out,
                                  std::ostream& err);

}  // namespace brevane::cli
