// `brevane list [-s FILE] [-j N]`: the names of the saved-state file's
// objects, in order, one a line.
#pragma once

#include <iosfwd>

namespace brevane::cli {

struct Arguments;

int runListCommandLine(const Arguments& parsed, std::ostream& out, std::ostream& err);

}  // namespace brevane::cli
