// The command line's arguments and the steps every command shares: parsing
// the options, loading the saved-state file, finding an object by name.
#pragma once

#include <iosfwd>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/FolderLock.h"
#include "platform/Status.h"
#include "registry/AppData.h"
#include "state/SavedStateFormat.h"

namespace brevane::cli {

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

/// Writes "brevane: MESSAGE" and the hint to `err`; answers kUsageError.
int usageError(std::ostream& err, const std::string& message);

/// Parses `args` for the options that `allowed` names ('s' for -s, 'o' for
/// -o, 'c' for --csv, 'a' for --all, 'n' for --name-column, 'v' for
/// --verbose, 'e' for the
/// editing options, 'r' for --range, 'p' for --ranges, 'k' for --steps, 'b' for --by, 'i' for
/// --into, 'd' for --details, 'j' for -j and --jobs; the long options with
/// a value also take it after "=") and at most `maxWords` other words; "--"
/// ends the options. Nullopt, with the usage error written, when they are
/// not right. A --jobs N sets the most threads of every crew of the
/// command's process (setCrewThreads).

std::optional<Arguments> parse(std::span<const std::string_view> args, std::string_view allowed,
                               size_t maxWords, std::ostream& err);

/// The first object named `name` in the saved-state file `file`, read
/// without keeping the others; nullopt, with the error written, when the file
/// cannot be loaded or holds no such object.
std::optional<AppData> loadFirstNamed(const std::string& file, const std::string& name,
                                      std::ostream& err);

/// The object that `command` (search, report, solve) works on: the first
/// object of the saved-state file named by the command's word, when it can be
/// searched; nullopt, with the error written ("cannot VERB NAME: ...") and
/// `*status` the exit status, otherwise.
std::optional<AppData> searchableObject(const Arguments& parsed, const char* command,
                                        const char* verb, std::ostream& err, int* status);

/// The objects a family command (search or report with several names or
/// --all, compare) works on, and why each that cannot be searched cannot.
struct Family {
  std::vector<AppData> members;
  /// For each member: empty when it can be searched, else the reason ("R1
  /// and L2 must hold no 0").
  std::vector<std::string> refusals;
  bool anySkipped() const;
};

/// The family of `parsed`: every object of the file with `parsed.all`, else
/// the first object of each name, in the order given; a member that cannot
/// be searched is kept with its reason, and named on `err` ("brevane:
/// skipped y: R1 and L2 must hold no 0"). Nullopt, with the error written
/// and `*status` the exit status, when the command line is wrong (a name
/// given twice or with --all: 2) or a name is missing or the file cannot be
/// loaded (1).
std::optional<Family> familyOf(const Arguments& parsed, std::ostream& err, int* status);

/// Says on `err` why the saved-state file `file` could not be loaded: a
/// missing one as no saved state yet, with the command that makes one.
void sayCannotLoad(const std::string& file, const Status& status, std::ostream& err);

/// What a command says while another holds the saved state's lock: at a
/// terminal after a second, elsewhere at once (a log shows why it paused).
LockWaitNotice commandLineWaitNotice(std::ostream& err);

/// Writes the names of the objects in the saved-state file `file` to `out`,
/// one a line, only once the file proved whole; false, with the error
/// written to `err`, when it cannot be loaded. A missing file lists no name,
/// and says so. `escaped` writes each name as visibleText does, for a
/// terminal; without it the names are the stored bytes, for a program to read.
bool listNames(const std::string& file, std::ostream& out, std::ostream& err, bool escaped);

}  // namespace brevane::cli
