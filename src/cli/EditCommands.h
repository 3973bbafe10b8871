// The commands of the command line that make and change objects in the
// saved-state file:
//
//   brevane new NAME [--direction r|l] [--r1 RANGE] [--r2 RANGE] [--l1 RANGE]
//                    [--l2 RANGE] [--volumes LEFT,RIGHT,GROSS] [-s FILE]
//   brevane set NAME [the same options] [-s FILE]
//   brevane copy NAME NEW [-s FILE]
//   brevane rename NAME NEW [-s FILE]
//   brevane rm NAME [-s FILE]
//
// A RANGE is LOW:HIGH or LOW:HIGH:STEP (STEP 1 when left out), filled as the
// console's fill fills it. Each command locks the file's folder, reads the
// file, changes the objects and writes the file back as "s" writes them,
// whole or not at all; it says what it did on standard error and answers the
// exit status: 0, 1 when it failed (the file as it was), 2 for a usage error.
#pragma once

#include <iosfwd>
#include <string_view>

namespace brevane::cli {

struct Arguments;

/// Runs the editing command `command` ("new", "set", "copy", "rename" or
/// "rm") on its parsed arguments.
int runEditCommandLine(std::string_view command, const Arguments& parsed, std::ostream& err);

}  // namespace brevane::cli
