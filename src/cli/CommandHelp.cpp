#include "cli/CommandHelp.h"

#include <algorithm>
#include <array>

namespace brevane::cli {

namespace {

struct Help {
  std::string_view word;
  std::string_view usage;    // after "Usage: "
  std::string_view what;     // what it does, in a few lines
  std::string_view options;  // its options, one a line
  std::string_view example;  // one command line
};

constexpr std::string_view kFileOption =
    "  -s FILE         the saved-state file (BrevaneSystemSavedState.csv)\n";

constexpr std::string_view kJobsOption =
    "  -j, --jobs N    at most N threads (as many as the CPUs the program may use)\n";
// The commands whose loads, saves or searches of many objects run on
// several threads, and so take -j.
constexpr std::array<std::string_view, 10> kCrewCommands = {
    "list", "search", "report", "compare", "nearest", "new", "set", "copy", "rename", "rm"};

constexpr std::array<Help, 15> kHelp = {{
    {"list", "brevane list [-s FILE]",
     "The names of the objects in the saved-state file, one a line.\n", "", "brevane list"},
    {"show", "brevane show NAME [-s FILE]",
     "Everything of the first object named NAME: its direction, volumes, ranges and\n"
     "derived tables, and whether it can be searched.\n",
     "", "brevane show demo"},
    {"search",
     "brevane search NAME [-s FILE] [-o OUT] [--csv] [--name-column]\n"
     "       brevane search NAME... | --all  --csv [--verbose] [-s FILE] [-o OUT]",
     "The budget search of the first object named NAME, written as the console's\n"
     "\"cl\" writes it (to app.csv unless -o says otherwise), or as CSV with --csv (to\n"
     "standard output unless -o says otherwise). Several names, or --all, with --csv\n"
     "give one CSV whose first column is the object's name; they end with one line\n"
     "that sums up the members (and show their progress at a terminal).\n",
     "  -o OUT          the file to write; \"-\" for standard output\n"
     "  --csv           CSV: r1,r2,L1,L2,p1,p2,dvchk,m1,m2, a row per accepted line\n"
     "  --all           every object of the saved-state file\n"
     "  --name-column   the name column for one name too\n"
     "  --verbose       a line for each member of several, before the summary\n",
     "brevane search demo --csv -o demo.csv"},
    {"report", "brevane report NAME... | --all  [--details N|all] [--verbose] [-s FILE] [-o OUT]",
     "The search of the first object named NAME drawn as one HTML page (report.html\n"
     "unless -o says otherwise); with several names or --all, one page comparing them.\n",
     "  -o OUT          the page to write\n"
     "  --all           every object of the saved-state file\n"
     "  --details N|all how many members' own parts a family's page draws (50)\n"
     "  --verbose       a line for each member of a family, before the summary\n",
     "brevane report demo"},
    {"solve", "brevane solve NAME [-s FILE] [--csv] [-o OUT]",
     "Which L1 and r2 values would make the search of the first object named NAME\n"
     "accept, for each of its choices of r1, L2, m1 and m2, whatever its L1 and R2\n"
     "hold now; on standard output unless -o says otherwise.\n",
     "  -o OUT          the file to write\n"
     "  --csv           every choice, as r1,L2,m1,m2,L1_low,L1_high,r2_low,r2_high\n",
     "brevane solve demo"},
    {"sweep",
     "brevane sweep NAME [--range r1|r2|l1|l2] [--steps K] [--by N] [--csv]\n"
     "                     [-s FILE] [-o OUT]\n"
     "brevane sweep NAME --ranges A,B [--steps K] [--by N,M] [--csv]\n"
     "                     [-s FILE] [-o OUT]",
     "The lines the search accepts with one range moved by k times its step (its\n"
     "slot 1 value less its slot 0 value), k from -K to K, the others as they are;\n"
     "beside each count the lines that differ, and why a shift is not possible.\n",
     "  --range RANGE   one range only\n"
     "  --ranges A,B    two ranges at once: a map of A's shifts by B's\n"
     "  --steps K       how many steps each way: 1 to 1000 (100 with --ranges), 10\n"
     "                  unless given\n"
     "  --by N          the step, for a range whose slots 0 and 1 hold one value;\n"
     "                  N,M with --ranges, A's step and B's\n"
     "  --csv           range,shift,accepted,distinct,note, a row per range and shift;\n"
     "                  with --ranges range_a,shift_a,range_b,shift_b,accepted,\n"
     "                  distinct,note, a row per pair of shifts\n"
     "  -o OUT          the file to write\n",
     "brevane sweep demo --range l1"},
    {"nearest",
     "brevane nearest NAME [--range r1|r2|l1|l2] [--into NEW] [--csv]\n"
     "                       [-s FILE] [-o OUT]\n"
     "brevane nearest NAME --ranges A,B [--steps K] [--by N,M] [--into NEW]\n"
     "                       [--csv] [-s FILE] [-o OUT]",
     "How far each range must move for the search to accept a line, or may move and\n"
     "still accept one: exact for L1 and R2, within 1,000 steps for R1 and L2. When\n"
     "no range alone balances, the text ends with the best pair of two of all six\n"
     "within 100 steps each (fewest steps, then R1, R2, L1, L2 order) and the\n"
     "command that saves it; the CSV keeps its rows of one range.\n",
     "  --range RANGE   one range only\n"
     "  --ranges A,B    two ranges at once: the pair of shifts of fewest steps\n"
     "                  |i| + |j| that balances\n"
     "  --steps K       with --ranges, the steps each way: 1 to 1000, 100 unless given\n"
     "  --by N,M        with --ranges, A's step and B's\n"
     "  --into NEW      with --range or --ranges: save a copy named NEW moved so\n"
     "  --csv           range,kind,low,high,accepted,distinct,note, a row per range;\n"
     "                  with --ranges range_a,range_b,kind,shift_a,shift_b,accepted,\n"
     "                  distinct,note\n"
     "  -o OUT          the file to write\n",
     "brevane nearest demo --ranges r1,l1 --into balanced"},
    {"compare", "brevane compare NAME... | --all  [--csv] [-s FILE] [-o OUT]",
     "The family's comparison, one row a member: what it differs in from the first, its\n"
     "accepted and distinct lines, where its test stops and how many balance windows it\n"
     "has. A member that cannot be searched is named, its row says why, and the status\n"
     "is 1. The CSV adds how far L1 and R2 may move and still balance (a margin\n"
     "around 0) or must move to balance (the nearest shift, as low and high alike),\n"
     "then the low, high and step of each range that varies in the family, as\n"
     "integers; a field is empty where there is no such number (no shift balances,\n"
     "the member was not searched, no fill makes the range).\n",
     "  --all           every object of the saved-state file\n"
     "  --csv           name,differs,accepted,distinct,stops_at,windows,\n"
     "                  l1_to_balance_low,l1_to_balance_high,r2_to_balance_low,\n"
     "                  r2_to_balance_high, then r1_low,r1_high,r1_step and the same\n"
     "                  of r2, l1 and l2, for the ranges that vary\n"
     "  -o OUT          the file to write\n",
     "brevane compare --all --csv -o family.csv"},
    {"csv", "brevane csv [IN] [-o OUT]",
     "A search output file (standard input without IN, or for \"-\") as CSV, on\n"
     "standard output unless -o says otherwise.\n",
     "  -o OUT          the file to write\n", "brevane csv app.csv -o app-rows.csv"},
    {"new",
     "brevane new NAME [--direction r|l] [--r1 RANGE] [--r2 RANGE] [--l1 RANGE]\n"
     "                   [--l2 RANGE] [--volumes LEFT,RIGHT,GROSS] [-s FILE]",
     "Adds an object, as the create dialogue does. A RANGE is LOW:HIGH or\n"
     "LOW:HIGH:STEP (STEP 1 when left out), filled into slots 0 to 10; a step of 0\n"
     "fills all eleven with one value.\n",
     "  --direction r|l the downdrift side (r unless given)\n"
     "  --r1, --r2, --l1, --l2 RANGE\n"
     "                  the values of a range\n"
     "  --volumes LEFT,RIGHT,GROSS\n"
     "                  the three volume figures\n",
     "brevane new pier --r1 1:11 --r2 300000:400000:100000 --l1 450000:451000:1000 "
     "--l2 1:5001:500"},
    {"set", "brevane set NAME [the options of new] [-s FILE]",
     "Changes the first object named NAME, as the view's editing does.\n",
     "  --direction r|l, --r1, --r2, --l1, --l2 RANGE, --volumes LEFT,RIGHT,GROSS\n"
     "                  as for new\n",
     "brevane set pier --r2 100000:600000:50000"},
    {"copy", "brevane copy NAME NEW [-s FILE]",
     "Adds a copy of the first object named NAME, named NEW.\n", "", "brevane copy pier wider"},
    {"rename", "brevane rename NAME NEW [-s FILE]", "Renames the first object named NAME.\n", "",
     "brevane rename wider pier2"},
    {"rm", "brevane rm NAME [-s FILE]", "Removes the first object named NAME.\n", "",
     "brevane rm pier2"},
    {"help", "brevane help [COMMAND]",
     "The usage of every command, or the help of one (as COMMAND --help gives it).\n", "",
     "brevane help search"},
}};

constexpr auto kCommandWords = [] {
  std::array<std::string_view, kHelp.size()> words{};
  for (size_t n = 0; n < kHelp.size(); ++n) words[n] = kHelp[n].word;
  return words;
}();

constexpr std::array<std::string_view, 22> kOptionWords = {
    "-s",      "-o",        "--csv",  "--all",  "--name-column", "--direction",
    "--r1",    "--r2",      "--l1",   "--l2",   "--volumes",     "--range",
    "--steps", "--by",      "--into", "--help", "--version",     "-h",
    "--",      "--verbose", "--jobs", "-j"};

}  // namespace

std::optional<std::string> commandHelp(std::string_view command) {
  for (const Help& help : kHelp) {
    if (help.word != command) continue;
    std::string text = "Usage: " + std::string(help.usage) + "\n\n" + std::string(help.what);
    const bool readsTheFile = help.word != "csv" && help.word != "help";
    if (!help.options.empty() || readsTheFile) {
      const bool usesCrew = std::ranges::find(kCrewCommands, help.word) != kCrewCommands.end();
      text += "\nOptions:\n" + std::string(help.options) +
              (readsTheFile ? std::string(kFileOption) : std::string()) +
              (usesCrew ? std::string(kJobsOption) : std::string());
    }
    return text + "\nExample:\n  " + std::string(help.example) + "\n";
  }
  return std::nullopt;
}

std::span<const std::string_view> commandWords() {
  return kCommandWords;
}

std::span<const std::string_view> optionWords() {
  return kOptionWords;
}

}  // namespace brevane::cli
