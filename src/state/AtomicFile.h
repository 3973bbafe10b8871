// Replacing a file so that a failure can never leave it half written.
//
// The calling sequence is one call:
//
//   if (!replaceFileAtomically("state.csv", text)) ... the old file is as it was ...
//
// Inside, in this order:
//
//  1. The target is resolved: when "state.csv" is a symbolic link (or a chain
//     of them), the file replaced is the link's final target, and the links
//     stay as they are. A dangling link's target is created.
//  2. Temporary files that earlier runs left beside the target (killed with
//     SIGKILL, power lost) are removed. A temporary of a save that is still
//     running, in this or another process, is never touched: each save holds
//     an exclusive lock on its temporary for as long as it exists.
//  3. The text goes to a new temporary file beside the target, created
//     exclusively ("state.csv.tmp-<pid>-<n>") and locked. It takes the old
//     file's permission bits, and its owner and group where this process may
//     set them; a first save takes 0666 less the umask.
//  4. The temporary is flushed to disk and renamed over the target while it
//     is still locked, then closed; then the directory is flushed so the
//     rename itself survives a crash.
//
// While this runs, SIGINT, SIGTERM and SIGHUP (unless ignored) first remove
// the temporary and then take their usual course; the target is untouched.
//
// Error handling: when resolving the target (a loop of links), or creating,
// writing, flushing or renaming the temporary fails, the temporary is removed, the target keeps its
// old content (or stays absent), and the call answers false. A failure to flush the directory after
// the rename is not reported: the new file is then already in place, and only its durability across
// a crash is less certain.
//
// The rename gives the target a new inode: a hard link to the old file keeps
// the old content.
#pragma once

#include <string>
#include <string_view>

namespace brevane {

/// Replaces the file at `path` with `contents`, all or nothing; true on success.
bool replaceFileAtomically(const std::string& path, std::string_view contents);

}  // namespace brevane
