#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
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

volatile std::sig_atomic_t gInterrupted = 0;

extern "C" void noteInterrupt(int) {
  gInterrupted = 1;
}

// While it lives, SIGINT interrupts a blocking call and is remembered in
// gInterrupted instead of taking its course.
class InterruptCatcher {
 public:
  InterruptCatcher() {
    gInterrupted = 0;
    struct sigaction catcher {};
    catcher.sa_handler = noteInterrupt;
    sigemptyset(&catcher.sa_mask);
    // No SA_RESTART: the wait returns EINTR.
    sigaction(SIGINT, &catcher, &previous_);
  }
  ~InterruptCatcher() { sigaction(SIGINT, &previous_, nullptr); }
  InterruptCatcher(const InterruptCatcher&) = delete;
  InterruptCatcher& operator=(const InterruptCatcher&) = delete;

 private:
  struct sigaction previous_ {};
};

// True when the wait for the lock must end: Ctrl-C where it may end it, or
// what `notice` asks.
bool waitStopped(const LockWaitNotice& notice) {
  return (notice.cancellable && gInterrupted) || (notice.stopped && notice.stopped());
}

// Takes the lock on `fd`, waiting for it; false, with errno set, on failure,
// and ECANCELED when the wait was stopped (with `cancellable`, an
// InterruptCatcher lives meanwhile). A wait that `stopped` may end polls.
bool lockWaiting(int fd, const LockWaitNotice& notice) {
  for (;;) {
    if (waitStopped(notice)) {
      errno = ECANCELED;
      return false;
    }
    if (!notice.stopped) {
      if (flock(fd, LOCK_EX) == 0) return true;
      if (errno != EINTR) return false;
      continue;
    }
    if (flock(fd, LOCK_EX | LOCK_NB) == 0) return true;
    if (errno != EWOULDBLOCK && errno != EINTR) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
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
    std::optional<InterruptCatcher> catcher;
    if (notice.cancellable) catcher.emplace();
    // Held by another: a short wait passes without a word.
    if (notice.say) {
      const auto until = std::chrono::steady_clock::now() + notice.after;
      while (!locked && !waitStopped(notice) && std::chrono::steady_clock::now() < until) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        locked = flock(fd_, LOCK_EX | LOCK_NB) == 0;
      }
      if (!locked && !waitStopped(notice)) notice.say(folderName(folder));
    }
    locked = locked || lockWaiting(fd_, notice);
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
