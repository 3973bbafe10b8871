/*
 * Sends the words after the program's name to the command whose table row matches the first one,
 * or answers --help and --version itself. A command's help request is met before its options are
 * parsed, so help is written even beside options that parse() would refuse.
 */
#include "cli/CommandLine.h"

#include <ostream>
#include <string>

#include "cli/Arguments.h"
#include "cli/CommandHelp.h"
#include "cli/CommandTable.h"
#include "data/TextRules.h"

namespace brevane::cli {

namespace {

// True when the words after the command ask for its help before any "--".
bool asksForHelp(std::span<const std::string_view> args) {
  // Skipping the first word needs a non-empty span, which runCommandLine() ensures by returning
  // early.
  for (std::string_view arg : args.subspan(1)) {
    if (arg == "--") return false;
    if (arg == "--help" || arg == "-h") return true;
  }
  return false;
}

}  // namespace

std::string_view programVersion() {
  return BREVANE_VERSION;
}

std::optional<int> runCommandLine(std::span<const std::string_view> args, std::ostream& out,
                                  std::ostream& err) {
  if (args.empty()) return std::nullopt;
  if (const CommandRow* command = commandNamed(args.front())) {
    if (asksForHelp(args)) {
      out << commandHelp(*command) << std::flush;
      return out ? 0 : kFailed;
    }
    const std::optional<Arguments> parsed =
        parse(args.subspan(1), command->options, command->maxWords, err);
    if (!parsed) return kUsageError;
    return command->handler(*parsed, out, err);
  }
  // Every word is checked before anything is printed: "--help extra" fails on "extra" and writes
  // no usage text.
  for (std::string_view arg : args) {
    if (arg != "--help" && arg != "-h" && arg != "--version") {
      const bool option = arg.size() > 1 && arg.front() == '-';
      // Comparing text is enough here, because a bad first word is reported before any later word
      // is reached.
      const bool first = arg == args.front();
      const char* what = option  ? "unknown option"
                         : first ? "unknown command"
                                 : "unexpected argument";
      const std::string slip = !first   ? ""
                               : option ? anyOptionSuggestion(arg)
                                        : commandSuggestion(arg);
      return usageError(err, std::string(what) + " '" + visibleText(arg) + "'" + slip);
    }
  }
  // The first word decides, so "--version --help" prints the version.
  if (args.front() == "--version") {
    out << "brevane " << programVersion() << "\n";
  } else {
    out << usageText();
  }
  out << std::flush;
  return out ? 0 : kFailed;
}

}  // namespace brevane::cli
