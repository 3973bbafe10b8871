/*
 * Holds the one table of commands that dispatch, help and suggestions all read. A row joins a
 * command's word to its usage forms, help texts, options, word limit and handler. runCommandLine()
 * finds the row by its word, passes the options and the limit to parse() and then calls the
 * handler, while the help code prints the remaining fields. The small functions at the end search
 * this table or gather candidate words from it, so a new command needs its arrays and a row here
 * to be found, documented and suggested.
 */
#include "cli/CommandTable.h"

#include <cstdint>
#include <ostream>
#include <vector>

#include "cli/Arguments.h"
#include "cli/BatchCommands.h"
#include "cli/ChangeCommands.h"
#include "cli/CommandHelp.h"
#include "cli/EditCommands.h"
#include "cli/ListCommand.h"
#include "cli/SolveCommand.h"

namespace brevane::cli {

namespace {

using O = Option;

// A usage form leaves out the program's name, which formLines() puts before it. It starts with the
// command's own word, because continuation lines are indented by that word's length.
constexpr std::string_view kListUsage[] = {"list [-s FILE] [-j N]"};
// An entry with only an option takes its label and help from the option's own row, since
// optionEntry() reads an empty field as "use the row's". A second field replaces the help for this
// command, and a third the label.
constexpr OptionUse kListOptions[] = {{O::kStateFile}, {O::kJobs}};

constexpr std::string_view kShowUsage[] = {"show NAME [-s FILE]"};
constexpr OptionUse kShowOptions[] = {{O::kStateFile}};

// Lines are broken only before " [", so the unbracketed start of a form stays in one piece. The
// second form reaches column 75 with "[-o OUT]"; " [-j N]" would make 82, past the limit of 78, so
// it moves to a second line indented by 22.
constexpr std::string_view kSearchUsage[] = {
    "search NAME [-s FILE] [-o OUT] [--csv] [--name-column] [-j N]",
    "search NAME... | --all  --csv [--verbose] [-s FILE] [-o OUT] [-j N]"};
// The order here is the order of the lines under "Options:" in the command's help.
constexpr OptionUse kSearchOptions[] = {
    {O::kOutput, "the file to write; \"-\" for standard output"},
    {O::kCsv, "CSV: r1,r2,L1,L2,p1,p2,dvchk,m1,m2, a row per accepted line"},
    {O::kAll},
    {O::kNameColumn},
    {O::kVerbose, "a line for each member of several, before the summary"},
    {O::kStateFile},
    {O::kJobs}};

constexpr std::string_view kReportUsage[] = {
    "report NAME... | --all  [--details N|all] [--verbose] [-s FILE] [-o OUT] [-j N]"};
// With --all the names may be left out, which is why the form offers one or the other. Search and
// compare share this choice, and the rows of all three set no practical limit on the number of
// words.
constexpr OptionUse kReportOptions[] = {
    {O::kOutput, "the page to write"},
    {O::kAll},
    {O::kDetails},
    {O::kVerbose, "a line for each member of a family, before the summary"},
    {O::kStateFile},
    {O::kJobs}};

constexpr std::string_view kSolveUsage[] = {"solve NAME [-s FILE] [--csv] [-o OUT]"};
constexpr OptionUse kSolveOptions[] = {
    {O::kOutput},
    {O::kCsv, "every choice, as r1,L2,m1,m2,L1_low,L1_high,r2_low,r2_high"},
    {O::kStateFile}};

// The two forms are exclusive: the handler refuses --range together with --ranges. In the second
// form --ranges stands outside brackets because it is what selects the map of two ranges.
constexpr std::string_view kSweepUsage[] = {
    "sweep NAME [--range r1|r2|l1|l2] [--steps K] [--by N] [--csv] [-s FILE] [-o OUT]",
    "sweep NAME --ranges A,B [--steps K] [--by N,M] [--csv] [-s FILE] [-o OUT]"};
// The step limits and the default are repeated from the stepsOf() calls in ChangeCommands.cpp (10
// and 1000 for one range, 10 and 100 for two), so a change there must be made here too. --by is
// needed where slots 0 and 1 are equal, because the default step is their difference and a step of
// 0 is refused.
constexpr OptionUse kSweepOptions[] = {
    {O::kRange},
    {O::kRanges, "two ranges at once: a map of A's shifts by B's"},
    {O::kSteps, "how many steps each way: 1 to 1000 (100 with --ranges), 10\nunless given"},
    {O::kBy,
     "the step, for a range whose slots 0 and 1 hold one value;\nN,M with --ranges, A's step and "
     "B's"},
    {O::kCsv,
     "range,shift,accepted,distinct,note, a row per range and shift;\nwith --ranges "
     "range_a,shift_a,range_b,shift_b,accepted,\ndistinct,note, a row per pair of shifts"},
    {O::kOutput},
    {O::kStateFile}};

constexpr std::string_view kNearestUsage[] = {
    "nearest NAME [--range r1|r2|l1|l2] [--into NEW] [--csv] [-s FILE] [-o OUT] [-j N]",
    "nearest NAME --ranges A,B [--steps K] [--by N,M] [--into NEW] [--csv] [-s FILE] [-o OUT] "
    "[-j N]"};
// --steps and --by are described as belonging to --ranges because the handler refuses them without
// it. The label "--by N,M" replaces the general one, as nearest has no form that takes a single
// step. The limits 100 and 1000 repeat the handler's stepsOf() call.
constexpr OptionUse kNearestOptions[] = {
    {O::kRange},
    {O::kRanges, "two ranges at once: the pair of shifts of fewest steps\n|i| + |j| that balances"},
    {O::kSteps, "with --ranges, the steps each way: 1 to 1000, 100 unless given"},
    {O::kBy, "with --ranges, A's step and B's", "--by N,M"},
    {O::kInto, "with --range or --ranges: save a copy named NEW moved so"},
    {O::kCsv,
     "range,kind,low,high,accepted,distinct,note, a row per range;\nwith --ranges "
     "range_a,range_b,kind,shift_a,shift_b,accepted,\ndistinct,note"},
    {O::kOutput},
    {O::kStateFile},
    {O::kJobs}};

constexpr std::string_view kCompareUsage[] = {
    "compare NAME... | --all  [--csv] [-s FILE] [-o OUT] [-j N]"};
// Help texts are wrapped by hand: entry() keeps each "\n" and starts the next line after 18
// blanks, two plus the label width of 16. The longest line here has 55 characters and so ends at
// column 73; count the same way when adding a column name.
constexpr OptionUse kCompareOptions[] = {
    {O::kAll},
    {O::kCsv,
     "name,differs,accepted,distinct,stops_at,windows,\n"
     "l1_to_balance_low,l1_to_balance_high,r2_to_balance_low,\n"
     "r2_to_balance_high, then r1_low,r1_high,r1_step and the same\n"
     "of r2, l1 and l2, for the ranges that vary"},
    {O::kOutput},
    {O::kStateFile},
    {O::kJobs}};

constexpr std::string_view kCsvUsage[] = {"csv [IN] [-o OUT]"};
// Neither -s nor -j is listed, as this command converts a search output file and not an object of
// the saved state.
constexpr OptionUse kCsvOptions[] = {{O::kOutput}};

// The form prints as three lines: " [--l1 RANGE]" would reach column 80 and starts the second, and
// " [-s FILE]" would reach 83 and starts the third. The split between the literals has no effect
// on this.
constexpr std::string_view kNewUsage[] = {
    "new NAME [--direction r|l] [--r1 RANGE] [--r2 RANGE] [--l1 RANGE] [--l2 RANGE] [--volumes "
    "LEFT,RIGHT,GROSS] [-s FILE] [-j N]"};
// The label of the --r1 entry names all four range options, so one help line serves them. The
// other three still need entries, because parse() is given this array as the command's options.
constexpr OptionUse kNewOptions[] = {
    {O::kDirection},    {O::kR1, {}, "--r1, --r2, --l1, --l2 RANGE"},
    namedAbove(O::kR2), namedAbove(O::kL1),
    namedAbove(O::kL2), {O::kVolumes},
    {O::kStateFile},    {O::kJobs}};

constexpr std::string_view kSetUsage[] = {"set NAME [the options of new] [-s FILE] [-j N]"};
// One label covers all six value options, --volumes included, whereas new gives --direction and
// --volumes lines of their own. An option added to new must be added here as well, since the usage
// line promises "the options of new".
constexpr OptionUse kSetOptions[] = {
    {O::kDirection, "as for new",
     "--direction r|l, --r1, --r2, --l1, --l2 RANGE, --volumes LEFT,RIGHT,GROSS"},
    namedAbove(O::kR1),
    namedAbove(O::kR2),
    namedAbove(O::kL1),
    namedAbove(O::kL2),
    namedAbove(O::kVolumes),
    {O::kStateFile},
    {O::kJobs}};

// copy, rename and rm take the file and the threads alone.
constexpr OptionUse kFileOptions[] = {{O::kStateFile}, {O::kJobs}};
// Both words are required, but the row's limit of 2 only caps how many are given.
constexpr std::string_view kCopyUsage[] = {"copy NAME NEW [-s FILE] [-j N]"};
// The rows of rename and rm have an empty summary label, so usageText() skips them and copy's
// entry speaks for all three. That label is 16 characters, not shorter than the 15 columns
// allowed, so its text starts on the next line.
constexpr std::string_view kRenameUsage[] = {"rename NAME NEW [-s FILE] [-j N]"};
constexpr std::string_view kRmUsage[] = {"rm NAME [-s FILE] [-j N]"};

// This row has no options, and commandHelp() then leaves out the "Options:" heading.
constexpr std::string_view kHelpUsage[] = {"help [COMMAND]"};

// The fields run: word, usage, label and summary for the overview, full help, options, example,
// most words, handler. The summary must not end in "\n", since entry() ends each line itself, but
// the full help must, since the text that follows it relies on that. The word limit is only an
// upper bound, so a missing name is left to the handler. Rows appear in the program's usage text
// in this order.
constexpr CommandRow kCommands[] = {
    {"list", kListUsage, "list", "the names of the objects in the saved-state file, one a line",
     "The names of the objects in the saved-state file, one a line.\n", kListOptions,
     "brevane list", 0, runListCommandLine},
    {"show", kShowUsage, "show NAME",
     "everything of the first object named NAME: its direction,\nvolumes, ranges and derived "
     "tables, and whether it can be\nsearched",
     "Everything of the first object named NAME: its direction, volumes, ranges and\n"
     "derived tables, and whether it can be searched.\n",
     kShowOptions, "brevane show demo", 1, runShowCommandLine},
    {"search", kSearchUsage, "search NAME",
     "the budget search of the first object named NAME in the\nsaved-state file, written as "
     "\"cl\" writes it (to app.csv\nunless -o says otherwise), or as CSV with --csv; several\n"
     "names or --all with --csv give one CSV, a name column first\n(--name-column adds it for one "
     "name)",
     "The budget search of the first object named NAME, written as the console's\n"
     "\"cl\" writes it (to app.csv unless -o says otherwise), or as CSV with --csv (to\n"
     "standard output unless -o says otherwise). Several names, or --all, with --csv\n"
     "give one CSV whose first column is the object's name; they end with one line\n"
     "that sums up the members (and show their progress at a terminal).\n",
     kSearchOptions, "brevane search demo --csv -o demo.csv", SIZE_MAX, runSearchCommandLine},
    {"report", kReportUsage, "report NAME",
     "the search of the first object named NAME drawn as one HTML\npage that any browser opens "
     "(report.html unless -o says\notherwise): which values take part in accepted lines, and\n"
     "where the acceptance test stops; with several names or\n--all, one page comparing them",
     "The search of the first object named NAME drawn as one HTML page (report.html\n"
     "unless -o says otherwise); with several names or --all, one page comparing them.\n",
     kReportOptions, "brevane report demo", SIZE_MAX, runReportCommandLine},
    {"solve", kSolveUsage, "solve NAME",
     "which L1 and r2 values would make the search of the first\nobject named NAME accept, for "
     "each of its choices of r1, L2,\nm1 and m2, whatever its L1 and R2 hold now (--csv for all)",
     "Which L1 and r2 values would make the search of the first object named NAME\n"
     "accept, for each of its choices of r1, L2, m1 and m2, whatever its L1 and R2\n"
     "hold now; on standard output unless -o says otherwise.\n",
     kSolveOptions, "brevane solve demo", 1, runSolveCommandLine},
    {"sweep", kSweepUsage, "sweep NAME",
     "the lines the search accepts with one range moved by k\ntimes its step (--by N for "
     "another), k from -K to K\n(--steps K, 10 unless given), the others as they are;\n--ranges "
     "A,B maps two ranges moved at once",
     "The lines the search accepts with one range moved by k times its step (its\n"
     "slot 1 value less its slot 0 value), k from -K to K, the others as they are;\n"
     "beside each count the lines that differ, and why a shift is not possible.\n",
     kSweepOptions, "brevane sweep demo --range l1", 1, runSweepCommandLine},
    {"nearest", kNearestUsage, "nearest NAME",
     "how far each range must move for the search to accept a\nline, or may move and still "
     "accept one; --into NEW (with\n--range) saves a copy with that range moved; --ranges A,B\n"
     "finds the pair of shifts of fewest steps that balances",
     "How far each range must move for the search to accept a line, or may move and\n"
     "still accept one: exact for L1 and R2, within 1,000 steps for R1 and L2. When\n"
     "no range alone balances, the text ends with the best pair of two of all six\n"
     "within 100 steps each (fewest steps, then R1, R2, L1, L2 order) and the\n"
     "command that saves it; the CSV keeps its rows of one range.\n",
     kNearestOptions, "brevane nearest demo --ranges r1,l1 --into balanced", 1,
     runNearestCommandLine},
    {"compare", kCompareUsage, "compare NAME...",
     "the family's comparison: what each differs in from the first,\nits accepted and distinct "
     "lines, where its test stops and its\nbalance windows, as a table or CSV (--csv)",
     "The family's comparison, one row a member: what it differs in from the first, its\n"
     "accepted and distinct lines, where its test stops and how many balance windows it\n"
     "has. A member that cannot be searched is named, its row says why, and the status\n"
     "is 1. The CSV adds how far L1 and R2 may move and still balance (a margin\n"
     "around 0) or must move to balance (the nearest shift, as low and high alike),\n"
     "then the low, high and step of each range that varies in the family, as\n"
     "integers; a field is empty where there is no such number (no shift balances,\n"
     "the member was not searched, no fill makes the range).\n",
     kCompareOptions, "brevane compare --all --csv -o family.csv", SIZE_MAX, runCompareCommandLine},
    {"csv", kCsvUsage, "csv [IN]",
     "a search output file (standard input without IN, or for\n\"-\") as CSV, on standard output "
     "unless -o says otherwise",
     "A search output file (standard input without IN, or for \"-\") as CSV, on\n"
     "standard output unless -o says otherwise.\n",
     kCsvOptions, "brevane csv app.csv -o app-rows.csv", 1, runCsvCommandLine},
    {"new", kNewUsage, "new NAME",
     "adds an object, as the create dialogue does; a RANGE is\nLOW:HIGH or LOW:HIGH:STEP (STEP 1 "
     "when left out)",
     "Adds an object, as the create dialogue does. A RANGE is LOW:HIGH or\n"
     "LOW:HIGH:STEP (STEP 1 when left out), filled into slots 0 to 10; a step of 0\n"
     "fills all eleven with one value.\n",
     kNewOptions,
     "brevane new pier --r1 1:11 --r2 300000:400000:100000 --l1 450000:451000:1000 "
     "--l2 1:5001:500",
     1,
     [](const Arguments& parsed, std::ostream&, std::ostream& err) {
       // The lambda adapts runEditCommandLine(), which wants the command's name and no output
       // stream, to the three arguments every handler is called with. The set, copy, rename and rm
       // rows do the same, and the string must match the row's word.
       return runEditCommandLine("new", parsed, err);
     }},
    {"set", kSetUsage, "set NAME",
     "changes the first object named NAME, as the view's editing\ndoes",
     "Changes the first object named NAME, as the view's editing does.\n", kSetOptions,
     "brevane set pier --r2 100000:600000:50000", 1,
     [](const Arguments& parsed, std::ostream&, std::ostream& err) {
       return runEditCommandLine("set", parsed, err);
     }},
    {"copy", kCopyUsage, "copy, rename, rm",
     "copy, rename or remove the first object named NAME; new, copy\nand rename refuse a NEW "
     "that an object has",
     "Adds a copy of the first object named NAME, named NEW.\n", kFileOptions,
     "brevane copy pier wider", 2,
     [](const Arguments& parsed, std::ostream&, std::ostream& err) {
       return runEditCommandLine("copy", parsed, err);
     }},
    {"rename", kRenameUsage, "", "", "Renames the first object named NAME.\n", kFileOptions,
     "brevane rename wider pier2", 2,
     [](const Arguments& parsed, std::ostream&, std::ostream& err) {
       return runEditCommandLine("rename", parsed, err);
     }},
    {"rm", kRmUsage, "", "", "Removes the first object named NAME.\n", kFileOptions,
     "brevane rm pier2", 1,
     [](const Arguments& parsed, std::ostream&, std::ostream& err) {
       return runEditCommandLine("rm", parsed, err);
     }},
    {"help",
     kHelpUsage,
     "help [COMMAND]",
     "this text, or the help of one command",
     "The usage of every command, or the help of one (as COMMAND --help gives it).\n",
     {},
     "brevane help search",
     1,
     runHelpCommandLine},
};

}  // namespace

// The span views a constant with static storage, so it and pointers to its rows stay valid for the
// whole run.
std::span<const CommandRow> commandTable() {
  return kCommands;
}

// The match is exact and case-sensitive: "list" is found, "List" and "lis" are not. Callers take
// null to mean that the word is no command.
const CommandRow* commandNamed(std::string_view word) {
  for (const CommandRow& command : kCommands) {
    if (command.word == word) return &command;
  }
  return nullptr;
}

std::string commandSuggestion(std::string_view typed) {
  std::vector<std::string_view> words;
  // Rows without a summary label are included, so rename and rm can be suggested although the
  // overview gives them no entry.
  for (const CommandRow& command : kCommands) words.push_back(command.word);
  return suggestion(typed, words);
}

// Used when the first word is an unknown option and no command is known, so the candidates come
// from the whole option table and not from one command's list.
std::string anyOptionSuggestion(std::string_view typed) {
  std::vector<const OptionRow*> rows;
  for (const OptionRow& row : optionTable()) rows.push_back(&row);
  return optionSuggestion(typed, rows);
}

// Null means that the command does not list the option. Otherwise the pointer leads into the
// command's own options, where the help may differ from the option's general row.
const OptionUse* optionUse(const CommandRow& command, Option option) {
  for (const OptionUse& use : command.options) {
    if (use.option == option) return &use;
  }
  return nullptr;
}

}  // namespace brevane::cli
