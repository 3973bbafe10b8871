#include "io/BackgroundRemoval.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#include "io/System.h"

namespace brevane {

namespace {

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
      removeFile(path);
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

Remover& remover() {
  static Remover instance;
  return instance;
}

}  // namespace

void removeInBackground(std::string path) {
  remover().add(std::move(path));
}

void waitForBackgroundRemovals() {
  remover().waitUntilIdle();
}

}  // namespace brevane
