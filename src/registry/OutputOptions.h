// How every output of the program is written: an output never replaces a
// saved state, the one of this folder (through any name) nor any file that
// is one, wherever it lies and whatever its name. The save itself is the one
// writer of such a file.
#pragma once

#include <string>
#include <vector>

#include "platform/FileReplacement.h"

namespace brevane {

/// True when the file at `path` is a saved state: one the reader would load
/// (whatever its first line, which the reader does not look at) but an empty
/// one, or one that begins with the saved state's header line, whole or not.
bool isSavedStateFile(const std::string& path);

/// The options of an output file, which also refuse `protectedFiles` (the
/// saved state a command was given, when it is another).
ReplaceOptions outputFileOptions(std::vector<std::string> protectedFiles = {});

}  // namespace brevane
