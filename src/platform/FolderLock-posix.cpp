#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <memory>
#include <optional>
#include <thread>

#include "platform/FileIdentity.h"
#include "platform/FolderLock.h"

namespace brevane {

namespace {

// The folder's name for a person: absolute where it can be made so.
std::string folderName(const std::string& folder) {
  std::unique_ptr<char, decltype(&std::free)> resolved(realpath(folder.c_str(), nullptr),
                                                       &std::free);
  return resolved ? std::string(resolved.get()) : folder;
}

// Takes the lock on `fd`, waiting for it; false, with errno set, on failure.
bool lockWaiting(int fd) {
  while (flock(fd, LOCK_EX) != 0) {
    if (errno != EINTR) return false;
  }
  return true;
}

}  // namespace

FolderLock::~FolderLock() {
  if (fd_ < 0) return;
  // Unlocked outright, not by the close alone: a child process started
  // meanwhile holds a copy of the descriptor, and would keep the lock.
  flock(fd_, LOCK_UN);
  ::close(fd_);
}

Status FolderLock::acquire(const std::string& file, const LockWaitNotice& notice) {
  const std::optional<std::string> target = finalTargetOf(file);
  if (!target) return Status::failed(errno);
  const std::string folder = folderOf(*target);
  fd_ = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd_ < 0) return Status::failed(errno);
  bool locked = flock(fd_, LOCK_EX | LOCK_NB) == 0;
  if (!locked && errno == EWOULDBLOCK) {
    // Held by another: a short wait passes without a word.
    if (notice.say) {
      const auto until = std::chrono::steady_clock::now() + notice.after;
      while (!locked && std::chrono::steady_clock::now() < until) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        locked = flock(fd_, LOCK_EX | LOCK_NB) == 0;
      }
      if (!locked) notice.say(folderName(folder));
    }
    locked = locked || lockWaiting(fd_);
  }
  if (!locked) {
    const int error = errno;
    ::close(fd_);
    fd_ = -1;
    return Status::failed(error);
  }
  return {};
}

}  // namespace brevane
