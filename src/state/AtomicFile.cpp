#include "state/AtomicFile.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <optional>

namespace brevane {

namespace {

std::string directoryOf(const std::string& path) {
  size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string baseNameOf(const std::string& path) {
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The file that `path` finally names, following symbolic links; nullopt for a
// loop of links or a link that cannot be read.
std::optional<std::string> resolveLinks(std::string path) {
  for (int hops = 0; hops < 40; ++hops) {
    struct stat info {};
    if (lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return path;
    std::string link(static_cast<size_t>(info.st_size > 0 ? info.st_size : 255) + 1, '\0');
    ssize_t length = readlink(path.c_str(), link.data(), link.size());
    if (length <= 0 || static_cast<size_t>(length) >= link.size()) return std::nullopt;
    link.resize(static_cast<size_t>(length));
    path = link.front() == '/' ? link : directoryOf(path) + "/" + link;
  }
  return std::nullopt;
}

// True when `fd` is still the file that `path` names.
bool stillNamedBy(int fd, const std::string& path) {
  struct stat held {
  }, named{};
  return fstat(fd, &held) == 0 && lstat(path.c_str(), &named) == 0 && held.st_dev == named.st_dev &&
         held.st_ino == named.st_ino;
}

// Removes the temporaries that saves of `target` left when they were killed:
// those that no save holds locked.
void removeStaleTemporaries(const std::string& target) {
  const std::string directory = directoryOf(target);
  const std::string prefix = baseNameOf(target) + ".tmp-";
  DIR* entries = opendir(directory.c_str());
  if (entries == nullptr) return;
  while (const dirent* entry = readdir(entries)) {
    if (std::strncmp(entry->d_name, prefix.c_str(), prefix.size()) != 0) continue;
    const std::string path = directory + "/" + entry->d_name;
    int fd = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) continue;
    struct stat info {};
    if (fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && flock(fd, LOCK_EX | LOCK_NB) == 0 &&
        stillNamedBy(fd, path)) {
      unlink(path.c_str());
    }
    close(fd);
  }
  closedir(entries);
}

// The temporary of the save in progress, for the signal handler. Only
// async-signal-safe calls touch it there.
char gTemporary[4096];
volatile std::sig_atomic_t gTemporaryLive = 0;
constexpr int kCleanupSignals[] = {SIGINT, SIGTERM, SIGHUP};
struct sigaction gPreviousActions[std::size(kCleanupSignals)];

extern "C" void removeTemporaryAndResignal(int signal) {
  if (gTemporaryLive) unlink(gTemporary);
  gTemporaryLive = 0;
  for (size_t n = 0; n < std::size(kCleanupSignals); ++n) {
    if (kCleanupSignals[n] == signal) sigaction(signal, &gPreviousActions[n], nullptr);
  }
  raise(signal);
}

// For its lifetime, SIGINT, SIGTERM and SIGHUP remove the temporary named by
// remember() before they take their course. Signals that are ignored stay so.
class TemporaryGuard {
 public:
  TemporaryGuard() {
    struct sigaction cleanup {};
    cleanup.sa_handler = removeTemporaryAndResignal;
    sigfillset(&cleanup.sa_mask);
    for (size_t n = 0; n < std::size(kCleanupSignals); ++n) {
      sigaction(kCleanupSignals[n], nullptr, &gPreviousActions[n]);
      installed_[n] = gPreviousActions[n].sa_handler != SIG_IGN;
      if (installed_[n]) sigaction(kCleanupSignals[n], &cleanup, nullptr);
    }
  }
  ~TemporaryGuard() {
    forget();
    for (size_t n = 0; n < std::size(kCleanupSignals); ++n) {
      if (installed_[n]) sigaction(kCleanupSignals[n], &gPreviousActions[n], nullptr);
    }
  }
  TemporaryGuard(const TemporaryGuard&) = delete;
  TemporaryGuard& operator=(const TemporaryGuard&) = delete;

  /// The temporary that a signal removes from now on.
  void remember(const std::string& path) {
    gTemporaryLive = 0;
    if (path.size() >= sizeof gTemporary) return;
    std::memcpy(gTemporary, path.c_str(), path.size() + 1);
    gTemporaryLive = 1;
  }
  /// No temporary to remove any more.
  void forget() { gTemporaryLive = 0; }

 private:
  bool installed_[std::size(kCleanupSignals)] = {};
};

// Creates and locks a temporary file beside `target` that did not exist
// before; -1 on failure.
int createTemporary(const std::string& target, TemporaryGuard& guard, std::string* temporary) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    *temporary = target + ".tmp-" + std::to_string(getpid()) + "-" + std::to_string(attempt);
    guard.remember(*temporary);
    int fd = open(temporary->c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) {
      guard.forget();
      if (errno == EEXIST) continue;
      return -1;
    }
    // Another save's clean-up may have taken the new file for a stale one.
    if (flock(fd, LOCK_EX | LOCK_NB) == 0 && stillNamedBy(fd, *temporary)) return fd;
    guard.forget();
    close(fd);
  }
  return -1;
}

// Gives the temporary the old target's permission bits, and its owner and
// group where this process may.
void takeOverAttributes(int fd, const std::string& target) {
  struct stat old {};
  if (stat(target.c_str(), &old) != 0 || !S_ISREG(old.st_mode)) return;
  if (fchown(fd, old.st_uid, old.st_gid) != 0 &&
      fchown(fd, static_cast<uid_t>(-1), old.st_gid) != 0) {
    // This process may set neither: the file stays the saver's.
  }
  fchmod(fd, old.st_mode & 0777);
}

bool writeAll(int fd, std::string_view contents) {
  while (!contents.empty()) {
    ssize_t written = write(fd, contents.data(), contents.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    contents.remove_prefix(static_cast<size_t>(written));
  }
  return true;
}

void flushDirectory(const std::string& directory) {
  int fd = open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  fsync(fd);
  close(fd);
}

}  // namespace

bool replaceFileAtomically(const std::string& path, std::string_view contents) {
  const std::optional<std::string> target = resolveLinks(path);
  if (!target) return false;
  TemporaryGuard guard;
  removeStaleTemporaries(*target);
  std::string temporary;
  int fd = createTemporary(*target, guard, &temporary);
  if (fd < 0) return false;
  takeOverAttributes(fd, *target);
  // The rename happens while the lock is held, so no clean-up can take the
  // finished temporary for a stale one.
  bool replaced = writeAll(fd, contents) && fsync(fd) == 0 &&
                  std::rename(temporary.c_str(), target->c_str()) == 0;
  if (!replaced) unlink(temporary.c_str());
  guard.forget();
  close(fd);
  if (replaced) flushDirectory(directoryOf(*target));
  return replaced;
}

}  // namespace brevane
