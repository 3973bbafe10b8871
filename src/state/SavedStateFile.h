#pragma once

#include <string>
#include <vector>

#include "data/AppData.h"

namespace brevane {

/// Reads every object of the saved-state file at `path`, all or nothing.
/// False, with `objects` empty and `reason` saying why in words that can
/// follow "FILE: ", when the file cannot be opened or read (a missing file
/// with a relative name says in which folder it was looked for), is not a
/// regular file (a FIFO would block, a device need not end), is larger than
/// kMaxSavedStateBytes, or is not a whole saved state.
bool readSavedStateFile(const std::string& path, std::vector<AppData>* objects,
                        std::string* reason);

}  // namespace brevane
