/*
 * Holds the command line's options as one constant table and hands out its rows, so that parsing
 * and help text can draw on the same data. A row carries its own behaviour: an optional check that
 * returns a usage error, and a store function that writes the value into Arguments. The check has
 * to come before the store, because storing a thread count relies on the check having accepted it.
 * The rows follow the enumerators of Option, which the build verifies, so finding a row is plain
 * indexing.
 */
#include "cli/OptionTable.h"

#include <array>
#include <charconv>
#include <optional>

#include "cli/Arguments.h"
#include "data/TextRules.h"

namespace brevane::cli {

namespace {

// The thread count that `text` gives --jobs: a whole number from 1 to
// kMostJobs; nullopt for anything else.
std::optional<unsigned> jobsOf(std::string_view text) {
  // from_chars accepts neither a sign nor leading space for an unsigned number, and reports an
  // error for empty text or a number too large for the type.
  unsigned jobs = 0;
  const char* const end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, jobs);
  // Stopping before the end means leftover characters: "8x" parses as 8 but stops at the x and is
  // refused. 0 fails the lower bound, 1024 passes and 1025 does not.
  if (error != std::errc() || stop != end || jobs < 1 || jobs > kMostJobs) return std::nullopt;
  return jobs;
}

// Asks the same jobsOf that the --jobs row stores with, so a value accepted here cannot come back
// empty there. `given` is echoed as typed, -j or --jobs.
std::string checkJobs(std::string_view given, std::string_view value) {
  if (jobsOf(value)) return "";
  return std::string(given) + " takes a whole number from 1 to " + std::to_string(kMostJobs) +
         ", not '" + visibleText(value) + "'";
}

// The option's long name, for an editing option's change.
template <Option kOption>
void storeEdit(Arguments& parsed, std::string_view value) {
  // Appends rather than overwrites, so an editing option stored twice leaves two entries, in the
  // order of the calls.
  parsed.edits.emplace_back(optionRow(kOption).longName, value);
}

// A new Option needs its row at the matching place and a larger array size. The lambdas capture
// nothing, so they convert to the plain function pointers of OptionRow.
constexpr std::array<OptionRow, 21> kOptions = {{
    {Option::kStateFile, "", "-s", Takes::kFileName, "FILE", nullptr,
     [](Arguments& parsed, std::string_view value) { parsed.stateFile = value; },
     "the saved-state file (BrevaneSystemSavedState.csv)"},
    {Option::kOutput, "", "-o", Takes::kFileName, "OUT", nullptr,
     [](Arguments& parsed, std::string_view value) {
       // An empty output name is no name: every command then writes where it
       // writes without -o (search, as the console does, to app.csv).
       if (value.empty()) {
         // Also clears a name stored earlier: "-o a.csv" followed by an empty -o ends with no
         // output name.
         parsed.output.reset();
       } else {
         parsed.output = value;
       }
     },
     "the file to write"},
    {Option::kCsv, "--csv", "", Takes::kNothing, "", nullptr,
     [](Arguments& parsed, std::string_view) { parsed.csv = true; }, ""},
    {Option::kAll, "--all", "", Takes::kNothing, "", nullptr,
     [](Arguments& parsed, std::string_view) { parsed.all = true; },
     "every object of the saved-state file"},
    {Option::kNameColumn, "--name-column", "", Takes::kNothing, "", nullptr,
     [](Arguments& parsed, std::string_view) { parsed.nameColumn = true; },
     "the name column for one name too"},
    {Option::kVerbose, "--verbose", "", Takes::kNothing, "", nullptr,
     [](Arguments& parsed, std::string_view) { parsed.verbose = true; }, ""},
    {Option::kRange, "--range", "", Takes::kValue, "RANGE", nullptr,
     [](Arguments& parsed, std::string_view value) { parsed.range = value; }, "one range only"},
    {Option::kRanges, "--ranges", "", Takes::kValue, "A,B", nullptr,
     [](Arguments& parsed, std::string_view value) { parsed.ranges = value; }, ""},
    {Option::kSteps, "--steps", "", Takes::kValue, "K", nullptr,
     [](Arguments& parsed, std::string_view value) { parsed.steps = value; }, ""},
    {Option::kBy, "--by", "", Takes::kValue, "N", nullptr,
     [](Arguments& parsed, std::string_view value) { parsed.by = value; }, ""},
    {Option::kInto, "--into", "", Takes::kValue, "NEW", nullptr,
     [](Arguments& parsed, std::string_view value) { parsed.into = value; }, ""},
    {Option::kDetails, "--details", "", Takes::kValue, "N|all", nullptr,
     [](Arguments& parsed, std::string_view value) { parsed.details = value; },
     "how many members' own parts a family's page draws (50)"},
    {Option::kDirection, "--direction", "", Takes::kValue, "r|l", nullptr,
     storeEdit<Option::kDirection>, "the downdrift side (r unless given)"},
    {Option::kR1, "--r1", "", Takes::kValue, "RANGE", nullptr, storeEdit<Option::kR1>,
     "the values of a range"},
    {Option::kR2, "--r2", "", Takes::kValue, "RANGE", nullptr, storeEdit<Option::kR2>,
     "the values of a range"},
    {Option::kL1, "--l1", "", Takes::kValue, "RANGE", nullptr, storeEdit<Option::kL1>,
     "the values of a range"},
    {Option::kL2, "--l2", "", Takes::kValue, "RANGE", nullptr, storeEdit<Option::kL2>,
     "the values of a range"},
    {Option::kVolumes, "--volumes", "", Takes::kValue, "LEFT,RIGHT,GROSS", nullptr,
     storeEdit<Option::kVolumes>, "the three volume figures"},
    {Option::kJobs, "--jobs", "-j", Takes::kValue, "N", checkJobs,
     [](Arguments& parsed, std::string_view value) { parsed.jobs = *jobsOf(value); },
     "at most N threads (as many as the CPUs the program may use)"},
    // Asked for before a command's options are parsed, and by the program alone.
    {Option::kHelp, "--help", "-h", Takes::kNothing, "", nullptr, nullptr,
     "show this text and exit"},
    {Option::kVersion, "--version", "", Takes::kNothing, "", nullptr, nullptr,
     "show the version and exit"},
}};

// Each row stands at the place of its Option, so that optionRow is an index.
constexpr bool inOrder() {
  // A row missing at the end would be value-initialised with id 0, which is not its place, so that
  // fails the comparison too.
  for (size_t n = 0; n < kOptions.size(); ++n) {
    if (static_cast<size_t>(kOptions[n].id) != n) return false;
  }
  return true;
}
static_assert(inOrder());

}  // namespace

std::span<const OptionRow> optionTable() {
  return kOptions;
}

const OptionRow& optionRow(Option option) {
  return kOptions[static_cast<size_t>(option)];
}

// Joins the names with a comma only when both exist: "-s FILE" and "--csv" have one name each,
// "-j, --jobs N" has two.
std::string optionLabel(const OptionRow& row) {
  std::string label(row.shortName);
  if (!label.empty() && !row.longName.empty()) label += ", ";
  label += row.longName;
  if (!row.value.empty()) {
    label += ' ';
    label += row.value;
  }
  return label;
}

}  // namespace brevane::cli
