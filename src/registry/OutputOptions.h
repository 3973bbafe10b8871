// How every output of the program is written: an output never replaces a
// saved state, the one of this folder (through any name) nor any file whose
// first line is the saved state's header, wherever it lies and whatever its
// name. The save itself is the one writer of such a file.
#pragma once

#include <string>
#include <vector>

#include "platform/FileReplacement.h"

namespace brevane {

/// The options of an output file, which also refuse `protectedFiles` (the
/// saved state a command was given, when it is another).
ReplaceOptions outputFileOptions(std::vector<std::string> protectedFiles = {});

}  // namespace brevane
