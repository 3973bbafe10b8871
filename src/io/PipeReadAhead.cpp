/*
 * Reads a descriptor on a background thread into two blocks that pass back and forth with the
 * caller under one mutex. run() fills a free block and marks it filled or failed; next() waits for
 * that mark, lends the block out and frees it on the following call. Both sides alternate 0, 1, 0
 * from the same start, which keeps the data in order.
 */
#include "io/PipeReadAhead.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>

namespace brevane {

std::unique_ptr<PipeReadAhead> PipeReadAhead::start(int fd, size_t blockSize) {
  const int stopSignal = eventfd(0, EFD_CLOEXEC);
  if (stopSignal < 0) return nullptr;
  return std::make_unique<PipeReadAhead>(Key(), fd, blockSize, stopSignal);
}

PipeReadAhead::PipeReadAhead(Key, int fd, size_t blockSize, int stopSignal)
    : fd_(fd), blockSize_(blockSize), stopSignal_(stopSignal) {
  for (Block& block : blocks_) block.data = std::make_unique_for_overwrite<char[]>(blockSize);
  thread_ = std::thread([this] { run(); });
}

PipeReadAhead::~PipeReadAhead() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
  }
  changed_.notify_all();
  // Adding to an eventfd's count cannot fail short of its limit, far off.
  const uint64_t one = 1;
  // The notify wakes a thread waiting for a free block, this write one waiting in poll. The
  // eventfd is closed only after the join, as the thread polls it until then.
  [[maybe_unused]] const ssize_t wrote = write(stopSignal_, &one, sizeof one);
  thread_.join();
  close(stopSignal_);
}

std::string_view PipeReadAhead::next(int* error) {
  std::unique_lock<std::mutex> lock(mutex_);
  if (handedOut_) {
    // The caller is done with the block it had: the thread may fill it again.
    blocks_[handing_].state = State::kFree;
    handing_ ^= 1;
    handedOut_ = false;
    changed_.notify_all();
  }
  changed_.wait(lock, [this] { return blocks_[handing_].state != State::kFree; });
  const Block& block = blocks_[handing_];
  if (block.state == State::kFailed) {
    *error = block.error;
    return {};
  }
  // The end stays the end: the block of size 0 is never handed back.
  if (block.size == 0) return {};
  handedOut_ = true;
  return {block.data.get(), block.size};
}

bool PipeReadAhead::waitForData() {
  pollfd watched[2] = {{fd_, POLLIN, 0}, {stopSignal_, POLLIN, 0}};
  for (;;) {
    const int ready = poll(watched, 2, -1);
    if (ready < 0 && errno == EINTR) continue;
    if (ready < 0) return true;  // read() then says what is wrong
    // A stop wins even over data that is ready; a hang-up without data gives true, and read() then
    // reports the end.
    return watched[1].revents == 0;
  }
}

void PipeReadAhead::run() {
  for (;;) {
    {
      std::unique_lock<std::mutex> lock(mutex_);
      changed_.wait(lock, [this] { return stopping_ || blocks_[reading_].state == State::kFree; });
      if (stopping_) return;
    }
    // Filled without the lock: while a block is kFree, next() looks only at its state.
    Block& block = blocks_[reading_];
    ssize_t got = -1;
    int error = 0;
    for (;;) {
      if (!waitForData()) return;
      got = ::read(fd_, block.data.get(), blockSize_);
      if (got >= 0) break;
      if (errno != EINTR && errno != EAGAIN) {
        error = errno;
        break;
      }
    }
    {
      std::lock_guard<std::mutex> lock(mutex_);
      block.size = got > 0 ? static_cast<size_t>(got) : 0;
      block.error = error;
      block.state = got < 0 ? State::kFailed : State::kFilled;
    }
    changed_.notify_all();
    // The last block keeps its mark, so later next() calls meet the same end or error.
    if (got <= 0) return;
    reading_ ^= 1;
  }
}

}  // namespace brevane
