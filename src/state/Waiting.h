// Where threads of one job wait for each other: a while spinning on the
// atomics, as waking a sleeping thread costs more than a step of the job on
// a virtual machine (up to milliseconds), then asleep. (The atomics' own
// wait, in the C++ library of the Windows build, loses wake-ups.)
//
//   Waiting waiting(Waiting::kMillisecond);
//   waiting.until([&] { return done.load() == helpers; });   // a waiter
//   done.fetch_add(1); waiting.changed();                     // a changer
//
// The state waited for is changed before changed() is called, in the
// atomics' one order, so that a waiter going to sleep either sees the change
// or is counted and woken.
#pragma once

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace brevane {

class Waiting {
 public:
  /// About a tenth of a millisecond of spinning, a millisecond, and ten.
  static constexpr int kMillisecond = 40000;
  static constexpr int kTenthOfAMillisecond = kMillisecond / 10;
  static constexpr int kTenMilliseconds = 10 * kMillisecond;

  /// Waits that spin `spins` times before they sleep.
  explicit Waiting(int spins) : spins_(spins) {}

  /// Returns once `ready()` is true.
  template <typename Ready>
  void until(Ready ready) {
    for (int spin = 0; spin < spins_; ++spin) {
      if (ready()) return;
      // Now and then the processor goes to another thread that it runs:
      // the one waited for may have been started on this one, and would
      // otherwise wait for the scheduler's next tick (4 ms) to run.
      if (spin % kSpinsPerYield == kSpinsPerYield - 1) {
        std::this_thread::yield();
      } else {
        relax();
      }
    }
    std::unique_lock<std::mutex> lock(mutex_);
    ++sleeping_;
    changed_.wait(lock, ready);
    --sleeping_;
  }

  /// Tells the waiters that the state they wait for changed.
  void changed() {
    if (sleeping_ == 0) return;
    std::lock_guard<std::mutex> lock(mutex_);
    changed_.notify_all();
  }

 private:
  static constexpr int kSpinsPerYield = 64;

  static void relax() {
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#else
    std::this_thread::yield();
#endif
  }

  const int spins_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::atomic<int> sleeping_{0};
};

}  // namespace brevane
