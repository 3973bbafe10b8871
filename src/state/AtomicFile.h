// Replacing a file so that a failure can never leave it half written.
//
// The calling sequence is one call:
//
//   if (!replaceFileAtomically("state.csv", text)) ... the old file is as it was ...
//
// Inside, the text goes to a new temporary file beside the target, created
// exclusively ("state.csv.tmp-<pid>-<n>") with the permissions a plain file
// creation gives (0666 less the umask). The temporary is flushed to disk,
// closed, and renamed over the target; then the directory is flushed so the
// rename itself survives a crash.
//
// Error handling: when creating, writing, flushing, closing or renaming the
// temporary fails, the temporary is removed, the target keeps its old content
// (or stays absent), and the call answers false. A failure to flush the
// directory after the rename is not reported: the new file is then already in
// place, and only its durability across a crash is less certain.
#pragma once

#include <string>
#include <string_view>

namespace brevane {

/// Replaces the file at `path` with `contents`, all or nothing; true on success.
bool replaceFileAtomically(const std::string& path, std::string_view contents);

}  // namespace brevane
