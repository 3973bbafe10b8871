// What `brevane --help` and `brevane COMMAND --help` (or -h, or `brevane
// help COMMAND`) print, made from the tables of commands and options.
#pragma once

#include <iosfwd>
#include <string>

#include "cli/CommandTable.h"

namespace brevane::cli {

/// `brevane --help`: every command's usage, what each does, the files and
/// the manual.
std::string usageText();

/// The help of `command`: its usage, what it does, its options and one example.
std::string commandHelp(const CommandRow& command);

/// `brevane help [COMMAND]`: the usage text, or the help of COMMAND.
int runHelpCommandLine(const Arguments& parsed, std::ostream& out, std::ostream& err);

}  // namespace brevane::cli
