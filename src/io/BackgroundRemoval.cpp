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

  void add(std::string path, bool removes) {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      queue_.push_back({std::move(path), removes});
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
      const Job job = std::move(queue_.front());
      queue_.pop_front();
      busy_ = true;
      lock.unlock();
      if (job.removes) {
        // Gone already (another writer's clean-up) is as good as removed.
        removeFile(job.path);
      } else {
        dropCachedPages(job.path);
      }
      lock.lock();
      busy_ = false;
      changed_.notify_all();
    }
  }

  struct Job {
    std::string path;
    bool removes;  // else its cached pages are dropped
  };

  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<Job> queue_;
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
  remover().add(std::move(path), true);
}

void dropCachedPagesInBackground(std::string path) {
  remover().add(std::move(path), false);
}

void waitForBackgroundRemovals() {
  remover().waitUntilIdle();
}

}  // namespace brevane
