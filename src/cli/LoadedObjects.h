// The objects a command works on, read from the saved-state file: the first
// of a name, one that can be searched, a family; and what a command says
// when the file cannot be read or another holds its lock.
#pragma once

#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "cli/Arguments.h"
#include "platform/FolderLock.h"
#include "platform/Status.h"
#include "registry/AppData.h"

namespace brevane::cli {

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

}  // namespace brevane::cli
