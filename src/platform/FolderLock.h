// Serialising the programs that change one file: each holds an exclusive
// lock on the file's folder from its read to its rename.
//
// The lock is taken on the folder, not on the file, because the file is
// replaced by a rename: a lock on the old file would let a second writer,
// waiting for it, go on with the old content once the first had replaced it.
// The folder is that of the file's final target, links followed one by one
// as the replacing writer follows them (a dangling link's too), so two names
// of one file take one lock.
//
//   FolderLock lock;
//   if (Status locked = lock.acquire("state.csv"); !locked.ok()) ... why ...
//   ... read state.csv, replace it ...
//   // the lock goes with `lock`
#pragma once

#include <chrono>
#include <functional>
#include <string>

#include "platform/Status.h"

namespace brevane {

/// What a holder waiting for the lock says, and when: `say` is called with
/// the folder's name once another has held the lock for `after`.
struct LockWaitNotice {
  std::chrono::milliseconds after{0};
  std::function<void(const std::string& folder)> say;
  /// Ctrl-C (SIGINT, even where it is ignored) ends the wait, with
  /// ECANCELED: for a person at a terminal, whom a stopped holder would
  /// otherwise keep waiting until it is killed (POSIX).
  bool cancellable = false;
  /// Asked every few milliseconds while the wait lasts, from the waiting
  /// thread: true ends it with ECANCELED (the Python module asks Python
  /// whether a signal handler raised, Ctrl-C's KeyboardInterrupt).
  std::function<bool()> stopped;
};

// FolderLock holds the lock on the folder of one file for its lifetime. On
// POSIX it is a flock() on the folder itself; on Windows, where a folder
// cannot be locked, a named mutex whose name is a hash of the folder's final
// path (a holder that dies hands it on).
class FolderLock {
 public:
  FolderLock() = default;
  ~FolderLock();
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;

  /// Waits for and takes the lock for `file`, giving `notice` when the wait
  /// is long; a failure when its folder cannot be opened or locked.
  Status acquire(const std::string& file, const LockWaitNotice& notice = {});

 private:
#ifdef _WIN32
  void* mutex_ = nullptr;  // a named mutex, held
#else
  int fd_ = -1;  // the folder, locked
#endif
};

}  // namespace brevane
