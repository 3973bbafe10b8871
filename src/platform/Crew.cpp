/*
 * Shares a step's pieces between the calling thread and its helpers, with one mutex guarding the
 * step's state. run() publishes the step and works as thread 0, while helpers wait in serve() for
 * step_ to change; both draw pieces through takePieces(), and the last piece done wakes run().
 */
#include "platform/Crew.h"

#include <atomic>
#include <system_error>

#include "platform/System.h"

namespace brevane {

namespace {
std::atomic<unsigned> chosenThreads{0};
}  // namespace

unsigned crewThreads() {
  const unsigned chosen = chosenThreads.load(std::memory_order_relaxed);
  return chosen != 0 ? chosen : usableProcessors();
}

void setCrewThreads(unsigned threads) {
  chosenThreads.store(threads, std::memory_order_relaxed);
}

Crew::Crew(unsigned threads) : threads_(threads) {}

Crew::~Crew() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
  }
  stepStarted_.notify_all();
  for (std::thread& helper : helpers_) helper.join();
}

void Crew::run(size_t pieces, const Work& work) {
  std::unique_lock<std::mutex> lock(mutex_);
  work_ = &work;
  pieces_ = pieces;
  next_ = 0;
  done_ = 0;
  ++step_;
  if (helpers_.empty()) {
    // Started with the first step, so that each helper finds work at once.
    for (unsigned thread = 1; thread < threads_; ++thread) {
      try {
        helpers_.emplace_back([this, thread] { serve(thread); });
      } catch (const std::system_error&) {
        break;
      }
    }
  }
  stepStarted_.notify_all();
  takePieces(lock, 0);
  // The counter running out is not enough: helpers may still be inside the work, which the caller
  // may destroy once run() returns.
  stepDone_.wait(lock, [this] { return done_ == pieces_; });
  work_ = nullptr;
}

void Crew::takePieces(std::unique_lock<std::mutex>& lock, unsigned thread) {
  while (work_ != nullptr && next_ < pieces_) {
    const size_t piece = next_++;
    const Work& work = *work_;
    // Unlocked so that pieces run side by side; the work stays valid because run() waits until
    // this piece is counted.
    lock.unlock();
    work(piece, thread);
    lock.lock();
    if (++done_ == pieces_) stepDone_.notify_all();
  }
}

void Crew::serve(unsigned thread) {
  std::unique_lock<std::mutex> lock(mutex_);
  for (size_t seen = 0;;) {
    // A helper started by the first run() has seen 0 while step_ is already 1, so it goes straight
    // to work.
    stepStarted_.wait(lock, [this, seen] { return stopping_ || step_ != seen; });
    if (stopping_) return;
    // A helper that slept through a step finds its pieces taken.
    seen = step_;
    takePieces(lock, thread);
  }
}

}  // namespace brevane
