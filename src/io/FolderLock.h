// Serialising the programs that change one file: each holds an exclusive
// lock on the file's folder from its read to its rename.
//
// The lock is taken on the folder, not on the file, because the file is
// replaced by a rename: a lock on the old file would let a second writer,
// waiting for it, go on with the old content once the first had replaced it.
// The folder is that of the file's final target, links followed, so two
// names of one file take one lock.
//
//   FolderLock lock;
//   if (Status locked = lock.acquire("state.csv"); !locked.ok()) ... why ...
//   ... read state.csv, replace it ...
//   // the lock goes with `lock`
#pragma once

#include <string>

#include "io/Status.h"

namespace brevane {

// FolderLock holds the lock on the folder of one file for its lifetime.
class FolderLock {
 public:
  FolderLock() = default;
  ~FolderLock();
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;

  /// Waits for and takes the lock for `file`; a failure when its folder
  /// cannot be opened or locked.
  Status acquire(const std::string& file);

 private:
  int fd_ = -1;
};

}  // namespace brevane
