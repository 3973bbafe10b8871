#include "cli/CommandLine.h"

#include <ostream>
#include <string>

#include "cli/Arguments.h"
#include "cli/BatchCommands.h"
#include "cli/ChangeCommands.h"
#include "cli/CommandHelp.h"
#include "cli/EditCommands.h"
#include "cli/SolveCommand.h"
#include "data/TextRules.h"
#include "platform/System.h"
#include "registry/NearestCandidate.h"
#include "report/Notes.h"
#include "state/SavedStateFormat.h"

namespace brevane::cli {

namespace {

// The usage text; the saved-state file's name fills its two places.
std::string usageText() {
  const std::string file = kSavedStateFileName;
  return "Usage: brevane\n"
         "       brevane list [-s FILE]\n"
         "       brevane show NAME [-s FILE]\n"
         "       brevane search NAME [-s FILE] [-o OUT] [--csv]\n"
         "       brevane search NAME... | --all  --csv [-s FILE] [-o OUT]\n"
         "       brevane report NAME... | --all  [--details N|all] [-s FILE] [-o OUT]\n"
         "       brevane solve NAME [-s FILE] [--csv] [-o OUT]\n"
         "       brevane sweep NAME [--range r1|r2|l1|l2] [--steps K] [--by N] [--csv]\n"
         "                     [-s FILE] [-o OUT]\n"
         "       brevane sweep NAME --ranges A,B [--steps K] [--by N,M] [--csv]\n"
         "                     [-s FILE] [-o OUT]\n"
         "       brevane nearest NAME [--range r1|r2|l1|l2] [--into NEW] [--csv]\n"
         "                       [-s FILE] [-o OUT]\n"
         "       brevane nearest NAME --ranges A,B [--steps K] [--by N,M] [--into NEW]\n"
         "                       [--csv] [-s FILE] [-o OUT]\n"
         "       brevane compare NAME... | --all  [--csv] [-s FILE] [-o OUT]\n"
         "       brevane csv [IN] [-o OUT]\n"
         "       brevane new NAME [--direction r|l] [--r1 RANGE] [--r2 RANGE]\n"
         "                   [--l1 RANGE] [--l2 RANGE] [--volumes LEFT,RIGHT,GROSS]\n"
         "                   [-s FILE]\n"
         "       brevane set NAME [the options of new] [-s FILE]\n"
         "       brevane copy NAME NEW [-s FILE]\n"
         "       brevane rename NAME NEW [-s FILE]\n"
         "       brevane rm NAME [-s FILE]\n"
         "       brevane --help | -h\n"
         "       brevane --version\n"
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
         "Commands, without the console:\n"
         "  list           the names of the objects in the saved-state file, one a line\n"
         "  show NAME      everything of the first object named NAME: its direction,\n"
         "                 volumes, ranges and derived tables, and whether it can be\n"
         "                 searched\n"
         "  search NAME    the budget search of the first object named NAME in the\n"
         "                 saved-state file, written as \"cl\" writes it (to app.csv\n"
         "                 unless -o says otherwise), or as CSV with --csv; several\n"
         "                 names or --all with --csv give one CSV, a name column first\n"
         "                 (--name-column adds it for one name)\n"
         "  report NAME    the search of the first object named NAME drawn as one HTML\n"
         "                 page that any browser opens (report.html unless -o says\n"
         "                 otherwise): which values take part in accepted lines, and\n"
         "                 where the acceptance test stops; with several names or\n"
         "                 --all, one page comparing them\n"
         "  solve NAME     which L1 and r2 values would make the search of the first\n"
         "                 object named NAME accept, for each of its choices of r1, L2,\n"
         "                 m1 and m2, whatever its L1 and R2 hold now (--csv for all)\n"
         "  sweep NAME     the lines the search accepts with one range moved by k\n"
         "                 times its step (--by N for another), k from -K to K\n"
         "                 (--steps K, 10 unless given), the others as they are;\n"
         "                 --ranges A,B maps two ranges moved at once\n"
         "  nearest NAME   how far each range must move for the search to accept a\n"
         "                 line, or may move and still accept one; --into NEW (with\n"
         "                 --range) saves a copy with that range moved; --ranges A,B\n"
         "                 finds the pair of shifts of fewest steps that balances\n"
         "  compare NAME...\n"
         "                 the family's comparison: what each differs in from the first,\n"
         "                 its accepted and distinct lines, where its test stops and its\n"
         "                 balance windows, as a table or CSV (--csv)\n"
         "  csv [IN]       a search output file (standard input without IN, or for\n"
         "                 \"-\") as CSV, on standard output unless -o says otherwise\n"
         "  new NAME       adds an object, as the create dialogue does; a RANGE is\n"
         "                 LOW:HIGH or LOW:HIGH:STEP (STEP 1 when left out)\n"
         "  set NAME       changes the first object named NAME, as the view's editing\n"
         "                 does\n"
         "  copy, rename, rm\n"
         "                 copy, rename or remove the first object named NAME; new, copy\n"
         "                 and rename refuse a NEW that an object has\n"
         "  -s FILE        the saved-state file (" +
         file +
         ")\n"
         "  -o OUT         the file to write; \"-\" for standard output\n"
         "  -j, --jobs N   at most N threads for list, search, report, compare,\n"
         "                 nearest and the commands that change the file (as many\n"
         "                 as the CPUs the program may use unless given)\n"
         "\n"
         "Options:\n"
         "  -h, --help     show this text and exit\n"
         "  --version      show the version and exit\n"
         "\n"
         "The manual: " +
         manualPointer() + ".\n";
}

// True when the words after the command ask for its help before any "--".
bool asksForHelp(std::span<const std::string_view> args) {
  for (std::string_view arg : args.subspan(1)) {
    if (arg == "--") return false;
    if (arg == "--help" || arg == "-h") return true;
  }
  return false;
}

}  // namespace

std::string suggestion(std::string_view typed, std::span<const std::string_view> words) {
  // A short word is a slip of one edit; a longer one of two.
  const std::string meant = nearestCandidate(typed, words, typed.size() <= 4 ? 1 : 2);
  return meant.empty() ? "" : "; did you mean '" + meant + "'?";
}

std::string_view programVersion() {
  return BREVANE_VERSION;
}

std::optional<int> runCommandLine(std::span<const std::string_view> args, std::ostream& out,
                                  std::ostream& err) {
  if (args.empty()) return std::nullopt;
  const std::string_view command = args.front();
  if (command == "help" && args.size() > 1 && args[1] != "--help" && args[1] != "-h") {
    if (const std::optional<std::string> help = commandHelp(args[1])) {
      out << *help << std::flush;
      return out ? 0 : kFailed;
    }
    err << "brevane: unknown command '" << visibleText(args[1]) << "'"
        << suggestion(args[1], commandWords()) << "\nTry 'brevane --help'.\n";
    return kUsageError;
  }
  if (command == "help" && args.size() == 1) {
    out << usageText() << std::flush;
    return out ? 0 : kFailed;
  }
  if (const std::optional<std::string> help = commandHelp(command); help && asksForHelp(args)) {
    out << *help << std::flush;
    return out ? 0 : kFailed;
  }
  if (command == "list") return runListCommandLine(args.subspan(1), out, err);
  if (command == "show") return runShowCommandLine(args.subspan(1), out, err);
  if (command == "search") return runSearchCommandLine(args.subspan(1), err);
  if (command == "csv") return runCsvCommandLine(args.subspan(1), err);
  if (command == "report") return runReportCommandLine(args.subspan(1), err);
  if (command == "solve") return runSolveCommandLine(args.subspan(1), err);
  if (command == "sweep") return runSweepCommandLine(args.subspan(1), err);
  if (command == "compare") return runCompareCommandLine(args.subspan(1), err);
  if (command == "nearest") return runNearestCommandLine(args.subspan(1), err);
  if (isEditCommand(command)) return runEditCommandLine(command, args.subspan(1), err);
  for (std::string_view arg : args) {
    if (arg != "--help" && arg != "-h" && arg != "--version") {
      const bool option = arg.size() > 1 && arg.front() == '-';
      const char* what = option                ? "unknown option"
                         : arg == args.front() ? "unknown command"
                                               : "unexpected argument";
      const std::string slip =
          arg == args.front() ? suggestion(arg, option ? optionWords() : commandWords()) : "";
      err << "brevane: " << what << " '" << visibleText(arg) << "'" << slip
          << "\nTry 'brevane --help'.\n";
      return 2;
    }
  }
  if (args.front() == "--version") {
    out << "brevane " << programVersion() << "\n";
  } else {
    out << usageText();
  }
  out << std::flush;
  return out ? 0 : 1;
}

}  // namespace brevane::cli
