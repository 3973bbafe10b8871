// The saved-state file on disk: read whole, scanned record by record, or
// written anew.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "data/AppData.h"
#include "io/FileReplacement.h"
#include "state/SavedStateScanner.h"

namespace brevane {

/// Reads the saved-state file at `path` block by block, telling `visitor` of
/// each record; true when it is a whole saved state. False, with `reason`
/// saying why in words that can follow "FILE: ", when the file cannot be
/// opened or read (a missing file with a relative name says in which folder
/// it was looked for), is not a regular file (a FIFO would block, a device
/// need not end), is larger than kMaxSavedStateBytes, or is not a whole saved
/// state; what the visitor got must then be dropped.
bool scanSavedStateFile(const std::string& path, SavedStateScanner::Visitor& visitor,
                        std::string* reason);

/// Reads every object of the saved-state file at `path`, all or nothing:
/// false, with `objects` empty, where scanSavedStateFile is.
bool readSavedStateFile(const std::string& path, std::vector<AppData>* objects,
                        std::string* reason);

/// Replaces the file `path` names with the saved state of `objects`, all or
/// nothing; false, with `*error` set to the errno when given, when the old
/// file is as it was.
bool writeSavedStateFile(const std::string& path, std::span<const AppData> objects,
                         const ReplaceOptions& options, int* error = nullptr);

}  // namespace brevane
