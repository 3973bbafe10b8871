#include <dirent.h>
#include <fcntl.h>
#include <pthread.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <optional>

#include "platform/FileIdentity.h"
#include "platform/FileReplacement.h"
#include "platform/System.h"

namespace brevane {

namespace {

// True when `fd` is still the file that `path` names.
bool stillNamedBy(int fd, const std::string& path) {
  struct stat held {
  }, named{};
  return fstat(fd, &held) == 0 && lstat(path.c_str(), &named) == 0 && held.st_dev == named.st_dev &&
         held.st_ino == named.st_ino;
}

// The temporaries being written, for the signal handler: a few slots, since a
// process writes one file at a time but may start another (a history saved at
// exit) before it is done. Only async-signal-safe calls touch them there.
struct GuardedTemporary {
  char path[4096];
  volatile std::sig_atomic_t live;
};
GuardedTemporary gTemporaries[4];
int gGuardedCount = 0;
// The signals sent from outside whose default ends the process: a writer's
// pipe closed (SIGPIPE), a limit reached (SIGXCPU, SIGXFSZ), a timer, a user's
// signal, and the real-time signals. Faults (SIGSEGV, SIGBUS, ...) are left
// to the sanitizers and the core dump.
constexpr int kFixedCleanupSignals[] = {SIGHUP,    SIGINT,  SIGQUIT, SIGTERM, SIGPIPE,
                                        SIGALRM,   SIGUSR1, SIGUSR2, SIGXCPU, SIGXFSZ,
                                        SIGVTALRM, SIGPROF, SIGPOLL};
bool isCleanupSignal(int signal) {
  for (int fixed : kFixedCleanupSignals) {
    if (fixed == signal) return true;
  }
  return signal >= SIGRTMIN && signal <= SIGRTMAX;
}
struct sigaction gPreviousActions[NSIG];
bool gInstalled[NSIG] = {};

void unlinkGuardedTemporaries() {
  for (GuardedTemporary& temporary : gTemporaries) {
    if (temporary.live) unlink(temporary.path);
    temporary.live = 0;
  }
}

// A signal whose default ends the process removes the temporaries first
// and then ends it. One that the application handles itself (Python's
// SIGINT, which raises KeyboardInterrupt later) goes to that handler alone:
// the process goes on, and so does the write, whose temporary must stay. A
// handler that ends the process leaves its temporary to the next write.
extern "C" void removeTemporariesOrHandOn(int signal, siginfo_t* info, void* context) {
  const struct sigaction& previous = gPreviousActions[signal];
  if ((previous.sa_flags & SA_SIGINFO) != 0) {
    previous.sa_sigaction(signal, info, context);
    return;
  }
  if (previous.sa_handler != SIG_DFL) {
    previous.sa_handler(signal);
    return;
  }
  unlinkGuardedTemporaries();
  sigaction(signal, &previous, nullptr);
  raise(signal);
}

// While a temporary is guarded, every cleanup signal that would end the
// process removes it first. Signals that are ignored stay so.
int guardTemporary(const std::string& path) {
  if (path.size() >= sizeof gTemporaries[0].path) return -1;
  for (int slot = 0; slot < static_cast<int>(std::size(gTemporaries)); ++slot) {
    GuardedTemporary& temporary = gTemporaries[slot];
    if (temporary.live) continue;
    std::memcpy(temporary.path, path.c_str(), path.size() + 1);
    if (gGuardedCount++ == 0) {
      struct sigaction cleanup {};
      cleanup.sa_sigaction = removeTemporariesOrHandOn;
      cleanup.sa_flags = SA_SIGINFO | SA_RESTART;
      sigfillset(&cleanup.sa_mask);
      for (int signal = 1; signal < NSIG; ++signal) {
        if (!isCleanupSignal(signal) ||
            sigaction(signal, nullptr, &gPreviousActions[signal]) != 0) {
          continue;
        }
        // One that is ignored stays so; one the application handles is
        // handed on.
        gInstalled[signal] = (gPreviousActions[signal].sa_flags & SA_SIGINFO) != 0 ||
                             gPreviousActions[signal].sa_handler != SIG_IGN;
        if (gInstalled[signal]) sigaction(signal, &cleanup, nullptr);
      }
    }
    temporary.live = 1;
    return slot;
  }
  return -1;
}

void releaseTemporary(int slot) {
  if (slot < 0) return;
  gTemporaries[slot].live = 0;
  if (--gGuardedCount == 0) {
    for (int signal = 1; signal < NSIG; ++signal) {
      if (gInstalled[signal]) sigaction(signal, &gPreviousActions[signal], nullptr);
      gInstalled[signal] = false;
    }
  }
}

// Gives the new file the old target's permission bits, and its owner and
// group where this process may. A file made with the old one's permission
// bits, which the umask left as they were, needs no change of mode.
void takeOverAttributes(int fd, const struct stat& old) {
  if (old.st_uid != geteuid() || old.st_gid != getegid()) {
    if (fchown(fd, old.st_uid, old.st_gid) != 0) {
      // Not allowed to give the file away: the group alone, or it stays the writer's.
      [[maybe_unused]] const int groupOnly = fchown(fd, static_cast<uid_t>(-1), old.st_gid);
    }
  }
  const mode_t wanted = old.st_mode & 07777;
  struct stat made {};
  // A change of owner clears the set-id bits, which fchmod gives back.
  if (fstat(fd, &made) != 0 || (made.st_mode & 07777) != wanted) {
    [[maybe_unused]] const int modeTaken = fchmod(fd, wanted);
  }
}

// While it lives, the calling thread holds back every cleanup signal; those
// that came meanwhile take their course once it ends. The commit runs on the
// thread that started the write, after its helpers are done.
class SignalsHeldBack {
 public:
  SignalsHeldBack() {
    sigset_t cleanup;
    sigemptyset(&cleanup);
    for (int signal = 1; signal < NSIG; ++signal) {
      if (isCleanupSignal(signal)) sigaddset(&cleanup, signal);
    }
    pthread_sigmask(SIG_BLOCK, &cleanup, &previous_);
  }
  ~SignalsHeldBack() { pthread_sigmask(SIG_SETMASK, &previous_, nullptr); }
  SignalsHeldBack(const SignalsHeldBack&) = delete;
  SignalsHeldBack& operator=(const SignalsHeldBack&) = delete;

 private:
  sigset_t previous_;
};

// True when `error`, from opening an unnamed file, says that the file system
// (or a kernel that predates them) has none: a named temporary does instead.
bool unnamedFileRefused(int error) {
  return error == EOPNOTSUPP || error == EISDIR || error == EINVAL;
}

void flushDirectory(const std::string& directory) {
  int fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  // Best effort: the rename has happened; only its durability is less sure.
  [[maybe_unused]] const int flushed = fsync(fd);
  ::close(fd);
}

}  // namespace

void removeLiveTemporaries() {
  unlinkGuardedTemporaries();
}

void removeStaleTemporaries(const std::string& target) {
  const std::string directory = folderOf(target);
  const std::string prefix = temporaryPrefix(target);
  DIR* entries = opendir(directory.c_str());
  if (entries == nullptr) return;
  while (const dirent* entry = readdir(entries)) {
    if (!isTemporaryName(entry->d_name, prefix)) continue;
    const std::string path = directory + "/" + entry->d_name;
    int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) continue;
    struct stat info {};
    if (fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && flock(fd, LOCK_EX | LOCK_NB) == 0 &&
        stillNamedBy(fd, path)) {
      unlink(path.c_str());
    }
    ::close(fd);
  }
  closedir(entries);
}

FileReplacement::~FileReplacement() {
  discard();
}

bool FileReplacement::openAsItIs(const std::string& path, const ReplaceOptions& options) {
  // Written as it is, never replaced: writing into it loses nothing.
  if (options.regularFileOnly) {
    refusal_ = "not a regular file";
    return false;
  }
  fd_ = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
  if (fd_ < 0) error_ = errno;
  return fd_ >= 0;
}

bool FileReplacement::openFile(const std::string& path, const ReplaceOptions& options) {
  discard();
  error_ = 0;
  refusal_.clear();
  failureReason_.clear();
  durable_ = options.durable;
  writebackFrom_ = 0;
  // The platform would cut a name at a NUL byte and open another file.
  if (path.empty() || path.find('\0') != std::string::npos) {
    error_ = ENOENT;
    return false;
  }
  struct stat named {};
  if (stat(path.c_str(), &named) == 0 && !S_ISREG(named.st_mode) && !S_ISDIR(named.st_mode)) {
    // A FIFO, a device, a socket, or a pipe that /dev/stdout stands for:
    // opened by the name given, since the link of a pipe names no file.
    return openAsItIs(path, options);
  }
  const std::optional<std::string> target = finalTargetOf(path);
  if (!target) {
    error_ = errno;
    return false;
  }
  target_ = *target;
  struct stat old {};
  const bool existed = stat(target_.c_str(), &old) == 0;
  // Writing into a device or a FIFO loses nothing: only a regular file is protected.
  for (const std::string& protectedFile : options.protectedFiles) {
    if (!existed || !S_ISREG(old.st_mode)) break;
    const std::optional<FileIdentity> kept = identityOf(protectedFile);
    if (kept && kept->device == old.st_dev && kept->inode == old.st_ino) {
      refusal_ = options.protectedReason;
      return false;
    }
  }
  if (existed && S_ISDIR(old.st_mode)) {
    error_ = EISDIR;
    return false;
  }
  // As above, for a target that changed since.
  if (existed && !S_ISREG(old.st_mode)) return openAsItIs(target_, options);
  if (existed && !contentAllows(target_, options)) return false;
  // The rename would replace a file whose own permission refuses this
  // writer; root keeps root's rights.
  if (existed && faccessat(AT_FDCWD, target_.c_str(), W_OK, AT_EACCESS) != 0) {
    error_ = errno;
    return false;
  }
  // Made with the old file's permission bits, it mostly needs no fchmod.
  const mode_t mode = existed ? old.st_mode & 0777 : options.newFileMode;
  // Both ways leave a name for a kill to strike at: the unnamed file's
  // temporary name holds the old content from the exchange to its removal.
  removeStaleTemporaries(target_);
  const bool opened =
      openUnnamedFile(mode) || (unnamedFileRefused(error_) && openNamedTemporary(mode));
  if (!opened) {
    if (existed && (error_ == EACCES || error_ == EPERM)) refuseForTheFolder(path);
    return false;
  }
  if (existed) takeOverAttributes(fd_, old);
  replacesExisting_ = existed;
  ownsRegularFile_ = true;
  return true;
}

bool FileReplacement::openUnnamedFile(mode_t mode) {
#ifdef O_TMPFILE
  fd_ = ::open(folderOf(target_).c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, mode);
  if (fd_ < 0) {
    error_ = errno;
    return false;
  }
  // Locked like a named temporary: once linked at the commit, no clean-up
  // of another writer may take it for a stale one.
  flock(fd_, LOCK_EX | LOCK_NB);
  unnamed_ = true;
  return true;
#else
  (void)mode;
  error_ = EOPNOTSUPP;
  return false;
#endif
}

bool FileReplacement::openNamedTemporary(mode_t mode) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    temporary_ = temporaryName(target_, getpid(), nextTemporaryNumber());
    guardSlot_ = guardTemporary(temporary_);
    fd_ = ::open(temporary_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (fd_ < 0) {
      error_ = errno;
      releaseTemporary(guardSlot_);
      guardSlot_ = -1;
      if (error_ == EEXIST) continue;
      break;
    }
    // Another writer's clean-up may have taken the new file for a stale one.
    if (flock(fd_, LOCK_EX | LOCK_NB) == 0 && stillNamedBy(fd_, temporary_)) return true;
    releaseTemporary(guardSlot_);
    guardSlot_ = -1;
    ::close(fd_);
    fd_ = -1;
    error_ = EEXIST;
  }
  temporary_.clear();
  return false;
}

bool FileReplacement::nameUnnamedFile() {
  // By the descriptor itself where the kernel lets the file's opener link it
  // (Linux 6.10 on, or a writer that may reach any file): the way through
  // /proc costs a fresh process the making of its /proc entries.
  bool byDescriptorAllowed = true;
  char byDescriptor[64];
  std::snprintf(byDescriptor, sizeof byDescriptor, "/proc/self/fd/%d", fd_);
  for (int attempt = 0; attempt < 100; ++attempt) {
    temporary_ = temporaryName(target_, getpid(), nextTemporaryNumber());
    if (byDescriptorAllowed) {
      if (linkat(fd_, "", AT_FDCWD, temporary_.c_str(), AT_EMPTY_PATH) == 0) return true;
      error_ = errno;
      if (error_ == EEXIST) continue;
      // ENOENT: not allowed here, and /proc may be.
      if (error_ != ENOENT) break;
      byDescriptorAllowed = false;
    }
    if (linkat(AT_FDCWD, byDescriptor, AT_FDCWD, temporary_.c_str(), AT_SYMLINK_FOLLOW) == 0) {
      return true;
    }
    error_ = errno;
    if (error_ != EEXIST) break;
  }
  temporary_.clear();
  return false;
}

bool FileReplacement::commitFile() {
  if (fd_ < 0) {
    if (error_ == 0) error_ = EBADF;
    return false;
  }
  if (temporary_.empty() && !unnamed_) {
    // The target itself: what was written is where it belongs.
    const bool closed = ::close(fd_) == 0;
    if (!closed) error_ = errno;
    fd_ = -1;
    ownsRegularFile_ = false;
    return closed;
  }
  // The rename happens while the lock is held, so that no clean-up can take
  // the finished temporary for a stale one.
  bool replaced = !durable_ || fsync(fd_) == 0;
  if (!replaced) error_ = errno;
  // An unnamed file gets its name only now: a signal that ended the
  // process between the link and the rename would leave that name behind.
  std::optional<SignalsHeldBack> heldBack;
  if (replaced && unnamed_) {
    heldBack.emplace();
    replaced = nameUnnamedFile();
  }
  bool oldContentLeft = false;
  if (replaced && replacesExisting_) {
    // Swapping the two names puts the new content in place as atomically as
    // a rename, and leaves the old content under the temporary's name. A
    // rename over the old file would make the file system write the new one
    // out first (ext4 does, for files replaced that way), and drop the old
    // one's pages in this call.
    oldContentLeft =
        renameat2(AT_FDCWD, temporary_.c_str(), AT_FDCWD, target_.c_str(), RENAME_EXCHANGE) == 0;
  }
  if (replaced && !oldContentLeft) {
    replaced = std::rename(temporary_.c_str(), target_.c_str()) == 0;
    if (!replaced) error_ = errno;
  }
  if (!replaced && !temporary_.empty()) unlink(temporary_.c_str());
  // The new name is made to last before the old content goes: the folder's
  // flush commits the file system's journal, which removing a large file
  // would fill.
  if (replaced && durable_) flushDirectory(folderOf(target_));
  if (oldContentLeft) unlink(temporary_.c_str());
  close();
  return replaced;
}

void FileReplacement::written(off_t offset) {
#ifdef SYNC_FILE_RANGE_WRITE
  if (!durable_ || fd_ < 0 || offset - writebackFrom_ < kWritebackBytes) return;
  // Only a start: the writes go on while the disk takes these, and a
  // failure here shows again in commit()'s fsync.
  sync_file_range(fd_, writebackFrom_, offset - writebackFrom_, SYNC_FILE_RANGE_WRITE);
  writebackFrom_ = offset;
#else
  (void)offset;
#endif
}

void FileReplacement::discard() {
  if (fd_ < 0) return;
  if (!temporary_.empty()) unlink(temporary_.c_str());
  close();
}

void FileReplacement::close() {
  replacesExisting_ = false;
  unnamed_ = false;
  releaseTemporary(guardSlot_);
  guardSlot_ = -1;
  // A close after the rename or the unlink changes nothing that could fail.
  ::close(fd_);
  fd_ = -1;
  ownsRegularFile_ = false;
  temporary_.clear();
}

}  // namespace brevane
