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
// Every removal asked for is done before the program ends normally. One that
// a kill cuts short leaves a writer's temporary, which the next write to the
// same file removes.
//
// A process that ends as soon as its files are in place (a command-line
// command) would still wait for the thread at its end. It calls
// removeInChildProcesses() first: each removal then takes the name away at
// once, and a short-lived child process, which the program does not wait
// for, frees the content by closing the last descriptor of it.
#pragma once

#include <string>

namespace brevane {

/// Removes the file `path` names, on the removal thread.
void removeInBackground(std::string path);

/// From now on, removeInBackground unlinks at once and leaves the freeing of
/// the content to a child process that may outlive this one. Where no child
/// can be started, the removal thread does the removal as before.
void removeInChildProcesses();

/// Closes every descriptor of this process but `a` and `b`, making only
/// async-signal-safe calls: for a child just forked.
void closeDescriptorsExcept(int a, int b);

/// Waits until every removal asked for so far is done (those left to child
/// processes are done as far as this process can tell: their names are gone).
void waitForBackgroundRemovals();

}  // namespace brevane
