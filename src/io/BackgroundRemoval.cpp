#include "io/BackgroundRemoval.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

namespace brevane {

namespace {

// Closes the descriptors from `first` to `last`; where the kernel lacks
// close_range, those below 1024 one by one. Runs in a child just forked, so
// it makes only async-signal-safe calls.
void closeRange(unsigned first, unsigned last) {
  if (close_range(first, last, 0) == 0) return;
  for (unsigned fd = first; fd <= std::min(last, 1023U); ++fd) close(static_cast<int>(fd));
}

// The removal thread and its queue; started by the first removal, and
// drained and joined when the program ends.
class Remover {
 public:
  ~Remover() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      stopping_ = true;
    }
    changed_.notify_all();
    if (thread_.joinable()) thread_.join();
  }

  void add(std::string path) {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      queue_.push_back(std::move(path));
      if (!thread_.joinable()) thread_ = std::thread([this] { run(); });
    }
    changed_.notify_all();
  }

  void waitUntilIdle() {
    std::unique_lock<std::mutex> lock(mutex_);
    changed_.wait(lock, [this] { return queue_.empty() && !busy_; });
  }

 private:
  void run() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
      changed_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
      if (queue_.empty()) return;
      const std::string path = std::move(queue_.front());
      queue_.pop_front();
      busy_ = true;
      lock.unlock();
      // Gone already (another writer's clean-up) is as good as removed.
      unlink(path.c_str());
      lock.lock();
      busy_ = false;
      changed_.notify_all();
    }
  }

  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<std::string> queue_;
  bool busy_ = false;
  bool stopping_ = false;
  std::thread thread_;
};

std::atomic<bool> inChildProcesses{false};

// Takes the name `path` away and leaves the content to a child process,
// which holds the last descriptor of it and frees the content by closing it.
// False, with nothing removed, where the file would not open or no child
// started.
bool removeInChild(const std::string& path) {
  const int held = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
  if (held < 0) return false;
  // The child closes its descriptor only once this process has closed its
  // own: the pipe's end of file says so.
  int ready[2];
  if (pipe2(ready, O_CLOEXEC) != 0) {
    close(held);
    return false;
  }
  const pid_t child = fork();
  if (child == 0) {
    // Nothing else of this process stays open in the child: no output that a
    // reader waits to see end, no lock, and not the pipe's other end.
    close(ready[1]);
    closeDescriptorsExcept(held, ready[0]);
    char byte;
    while (read(ready[0], &byte, 1) < 0 && errno == EINTR) {
    }
    close(held);
    _exit(0);
  }
  const bool started = child > 0;
  if (started) unlink(path.c_str());
  close(held);
  close(ready[0]);
  close(ready[1]);
  return started;
}

Remover& remover() {
  static Remover instance;
  return instance;
}

}  // namespace

void closeDescriptorsExcept(int a, int b) {
  const unsigned low = static_cast<unsigned>(std::min(a, b));
  const unsigned high = static_cast<unsigned>(std::max(a, b));
  if (low > 0) closeRange(0, low - 1);
  if (high > low + 1) closeRange(low + 1, high - 1);
  closeRange(high + 1, ~0U);
}

void removeInBackground(std::string path) {
  if (inChildProcesses.load() && removeInChild(path)) return;
  remover().add(std::move(path));
}

void removeInChildProcesses() {
  inChildProcesses.store(true);
}

void waitForBackgroundRemovals() {
  remover().waitUntilIdle();
}

}  // namespace brevane
