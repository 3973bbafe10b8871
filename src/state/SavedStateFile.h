#pragma once

#include <string>
#include <vector>

#include "data/AppData.h"

namespace brevane {

/// Reads every object of the saved-state file at `path`, all or nothing.
/// False, with `objects` empty and `reason` saying why, when the file cannot
/// be opened or read, is not a regular file (a FIFO would block, a device
/// need not end), is larger than kMaxSavedStateBytes, or is not whole.
bool readSavedStateFile(const std::string& path, std::vector<AppData>* objects,
                        std::string* reason);

}  // namespace brevane
