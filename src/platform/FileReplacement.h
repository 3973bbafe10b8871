// Replacing a file so that a failure can never leave it half written: the one
// way every file of the program is written.
//
// The calling sequence:
//
//   FileReplacement file;
//   if (Status opened = file.open("state.csv", options); !opened.ok()) ... nothing changed ...
//   write(file.fd(), ...) ...                 (OutputFile does this in blocks)
//   if (!file.commit().ok()) ... the old file is as it was ...
//   // or file.discard(): the old file is as it was
//
// open(), in this order:
//
//  1. The target is resolved: when "state.csv" is a symbolic link (or a chain
//     of them), the file replaced is the link's final target, and the links
//     stay as they are. A dangling link's target is created.
//  2. A target that is one of the regular files options.protectedFiles names,
//     or whose content options.protectedContent refuses, is refused. An
//     existing target that is not a regular file is never replaced: a
//     directory is refused (EISDIR); anything else (a FIFO, a device, the
//     pipe that /dev/stdout stands for) is opened by the name given and
//     written directly, as a plain Unix tool writes it, and commit() only
//     closes it (or refused, with options.regularFileOnly).
//  3. An existing target that this process could not open for writing is
//     refused with the system's reason, as the open would refuse it: the
//     rename of a temporary would ignore the file's own permission.
//  4. The new content goes to a file of its own in the target's folder, which
//     takes the old file's permission bits, and its owner and group where this
//     process may set them; a new file takes options.newFileMode less the
//     umask. Where the folder refuses this writer a file, an existing target
//     is refused in words ("cannot replace NAME safely: the folder is not
//     writable"): it is never truncated and written in place.
//
// Temporary files that earlier writers of the same target left beside it
// (killed with SIGKILL, power lost) are removed first, on every path: only
// files whose name is exactly temporaryName() of this target for some process
// and number, and that no live writer holds locked.
//
// On Linux the new file has no name until commit() (O_TMPFILE): a writer
// killed before leaves nothing behind. commit() links it to a temporary name
// and exchanges that with the target, with the terminating signals held back
// for those calls; the temporary name then holds the old content until the
// folder's flush is done and it is removed. A SIGKILL in that window (or
// between the link and the exchange) leaves it, for the next write to remove.
// Where the file system refuses an unnamed file (vfat, some FUSE file
// systems), and on other POSIX systems, a named temporary is used instead:
//
//  - The temporary is created exclusively and locked. Its name is short
//    whatever the target's, so that every target name the platform allows
//    can be replaced.
//  - From open() to commit() or discard(), every signal sent from outside
//    whose default ends the process (SIGINT, SIGTERM, SIGHUP, SIGPIPE,
//    SIGQUIT, the timers', the users', the limits' and the real-time
//    signals) and that takes its default course first removes the
//    temporary; the target is untouched. One that is ignored stays so, and
//    one the application handles itself (Python's SIGINT) goes to its
//    handler alone while the write goes on.
//
// commit() flushes the file to disk when options.durable says so, puts it in
// the target's place while it is still locked (swapping the two names when
// there was an old file), flushes the folder so that the change survives a
// crash (durable again), then removes the old content and closes the file.
// A failure of the folder's flush is not reported: the new file is then
// already in place.
//
// The rename gives the target a new inode: a hard link to the old file keeps
// the old content.
//
// That is the POSIX form (FileReplacement-posix.cpp). On Windows
// (FileReplacement-win32.cpp) the same steps take the system's forms: a
// temporary shared with nobody and marked for deletion until the rename
// instead of a lock and signal handlers, a rename through its handle, and a
// target another program holds open refused before anything is written.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/Status.h"

namespace brevane {

/// How a FileReplacement treats its target.
struct ReplaceOptions {
  /// The permission bits of a file created anew, less the umask.
  mode_t newFileMode = 0666;
  /// Flush the file and its folder to disk before and after the rename.
  bool durable = false;
  /// An existing target that is not a regular file (a FIFO, a device) is
  /// refused instead of written to: for a file that must never block.
  bool regularFileOnly = false;
  /// Files that this writer must never replace (the saved-state files, for
  /// an output that a slip of the user could aim at one): a target that is
  /// one of these existing regular files, through whatever name, is refused
  /// in `protectedReason`'s words.
  std::vector<std::string> protectedFiles;
  std::string protectedReason;
  /// A test of an existing regular target's content (for an output: whether
  /// it is a saved state, wherever it lies and whatever its name): a target
  /// it holds for is refused in `protectedContentReason`'s words. Empty: none.
  std::function<bool(const std::string& target)> protectedContent;
  std::string protectedContentReason;
};

// FileReplacement is one file being written anew: what open() made (a locked
// temporary, or the target itself where it cannot or must not be replaced),
// until commit() puts it in place or discard() drops it.
class FileReplacement {
 public:
  FileReplacement() = default;
  /// Discards what was not committed.
  ~FileReplacement();
  FileReplacement(const FileReplacement&) = delete;
  FileReplacement& operator=(const FileReplacement&) = delete;

  /// Starts writing the file that `path` names; a failure when nothing could
  /// be opened (and then nothing changed), a refusal for a protected target.
  Status open(const std::string& path, const ReplaceOptions& options = {});
  /// The descriptor to write to, from a successful open() to commit() or discard().
  int fd() const { return fd_; }
  /// True when the bytes go to a regular file of this writer's own, whose
  /// space may be reserved and given back.
  bool ownsRegularFile() const { return ownsRegularFile_; }
  /// Tells that the bytes before `offset` are written: a durable file starts
  /// taking each few megabytes of them to disk at once, so that commit()
  /// waits for the rest only.
  void written(off_t offset);
  /// Puts the written file in place; a failure, with the temporary removed,
  /// when it could not be.
  Status commit();
  /// Removes the new file, leaving the target as it was. A target written
  /// directly keeps what reached it.
  void discard();

 private:
  bool openFile(const std::string& path, const ReplaceOptions& options);
  // Refuses an existing target whose content is protected: true when it may
  // be replaced.
  bool contentAllows(const std::string& target, const ReplaceOptions& options);
  // The refusal of an existing target whose folder gives this writer no file.
  void refuseForTheFolder(const std::string& path);
  // Opens a file without a name in the target's folder; false, with error_
  // set, where there is none (see unnamedFileRefused) or it failed.
  bool openUnnamedFile(mode_t mode);
  // Opens a named, locked and guarded temporary beside the target.
  bool openNamedTemporary(mode_t mode);
  // Opens `path`, which is not a regular file, to write into it directly.
  bool openAsItIs(const std::string& path, const ReplaceOptions& options);
  bool commitFile();
  // Gives the unnamed file a temporary name in the target's folder (POSIX).
  bool nameUnnamedFile();
  // The last failure: a protected target's refusal, or the errno's words.
  Status failure() const;
  void close();

  /// The bytes written that a durable file starts taking to disk at once.
  static constexpr off_t kWritebackBytes = off_t{2} << 20;

  int fd_ = -1;
  int error_ = 0;
  bool replacesExisting_ = false;  // a regular file stood at the target
  bool ownsRegularFile_ = false;
  bool durable_ = false;
  off_t writebackFrom_ = 0;  // where the bytes not yet sent to disk begin
  bool unnamed_ = false;     // the new file has no name yet (POSIX)
  int guardSlot_ = -1;       // the signal guard's slot of the temporary, or -1
  std::string refusal_;
  std::string failureReason_;  // words clearer than the errno's, where there are
  std::string temporary_;      // empty when writing the target itself or an unnamed file
  std::string target_;
};

/// Removes the named temporaries that this process is writing, for a
/// process that must end at once (out of memory): async-signal-safe, and
/// nothing to do where new files have no name or go with their writer.
void removeLiveTemporaries();

/// Removes the temporaries that writers of `target` left beside it when they
/// were killed (or the power was cut): those no live writer holds. Every
/// open() does this first; only names that are exactly temporaryName() of
/// this target for some process and number are looked at.
void removeStaleTemporaries(const std::string& target);

/// The name of the temporary of `target` (a path) that process `pid` made
/// as its `number`-th: ".brevane-" 16 hex digits of the target's name's
/// hash "-" pid "-" number ".tmp", in the target's folder.
std::string temporaryName(const std::string& target, int64_t pid, int64_t number);
/// The number of this process's next temporary. No two share one.
int64_t nextTemporaryNumber();
/// The part of temporaryName() that is the same for every writer of `target`.
std::string temporaryPrefix(const std::string& target);
/// True when `name`, a name in a folder, is exactly temporaryName() of the
/// target whose temporaryPrefix() is `prefix`, for some process and number.
bool isTemporaryName(const char* name, const std::string& prefix);

}  // namespace brevane
