// Which file a name stands for, and whether it has changed: for telling that
// two names (through links, "./", "sub/..") are one file, and that a file is
// still as it was when it was last read or written.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace brevane {

/// The file a name stands for, with what changes when it is rewritten.
/// On Windows the device is the volume's serial number and the inode the
/// file's index on it.
struct FileIdentity {
  uint64_t device = 0;
  uint64_t inode = 0;
  int64_t size = 0;
  int64_t modifiedSeconds = 0;
  int64_t modifiedNanoseconds = 0;

  /// True when both stand for the same file, whatever it holds now.
  bool sameFileAs(const FileIdentity& other) const {
    return device == other.device && inode == other.inode;
  }
  /// True when both stand for the same file, unchanged.
  bool unchangedFrom(const FileIdentity& other) const {
    return sameFileAs(other) && size == other.size && modifiedSeconds == other.modifiedSeconds &&
           modifiedNanoseconds == other.modifiedNanoseconds;
  }
};

/// The identity of the file `path` names, links followed; nullopt when there is none.
std::optional<FileIdentity> identityOf(const std::string& path);

/// True when `a` and `b` both name one existing file.
bool sameExistingFile(const std::string& a, const std::string& b);

/// The file that `path` finally names, its symbolic links followed one by
/// one: a dangling link names its missing target, so that whoever writes
/// through the link and whoever locks for it agree on the file. Nullopt, with
/// errno set, for a loop of links or a link that cannot be read.
std::optional<std::string> finalTargetOf(std::string path);

/// The folder part of `path`: "." for a bare name, "/" for a name in the
/// root (on Windows "C:\" and the like for a name in a drive's root).
std::string folderOf(const std::string& path);

}  // namespace brevane
