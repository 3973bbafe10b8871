// Removing files without waiting for it.
//
// Removing a large file costs its caller the time it takes to free the file's
// blocks and cached pages: tens of milliseconds for a search output of
// 100 MB. The old content of a replaced file is removed here instead, on a
// thread of its own that does nothing else, so that the search that replaced
// it ends as soon as its new file is in place.
//
//   removeInBackground(oldContent);   // returns at once
//   ...
//   waitForBackgroundRemovals();      // every removal asked for so far is done
//
// Every removal asked for is done before the program ends normally: the
// thread is joined then, so that when a command ends, nothing of it holds a
// file (a file system it wrote to can be unmounted at once) and no process of
// it is left behind. One that a kill cuts short leaves a writer's temporary,
// which the next write to the same file removes.
#pragma once

#include <string>

namespace brevane {

/// Removes the file `path` names, on the removal thread.
void removeInBackground(std::string path);

/// Drops the cached pages of the file `path` names, on the removal thread:
/// for a file about to be replaced, whose pages are not read again. Freeing
/// them is most of what removing a large file costs; done while its new
/// content is written, it no longer keeps the writer waiting at its end.
void dropCachedPagesInBackground(std::string path);

/// Waits until every removal asked for so far is done.
void waitForBackgroundRemovals();

}  // namespace brevane
