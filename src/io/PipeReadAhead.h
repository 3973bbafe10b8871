// Reading a pipe one block ahead, on a thread of its own.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <memory>
#include <mutex>
#include <string_view>
#include <thread>

namespace brevane {

// PipeReadAhead reads a pipe on a thread of its own into two blocks in turn,
// so that copying the next block out of the pipe goes on while the caller
// works on the last one; the program then keeps up with the writer instead
// of taking turns with it. The pipe is read only when poll says it holds
// data or its end, so the thread never waits inside read() and its owner can
// always stop it.
//
//   std::unique_ptr<PipeReadAhead> ahead = PipeReadAhead::start(fd, blockSize);
//   if (!ahead) ... read the pipe directly ...
//   for (std::string_view block; !(block = ahead->next(&error)).empty();) ... use block ...
//   if (error != 0) ... the read failed ...
class PipeReadAhead {
 public:
  /// Starts reading `fd`, which stays open, in blocks of `blockSize` bytes;
  /// nullptr when the thread could not be given a way to stop.
  static std::unique_ptr<PipeReadAhead> start(int fd, size_t blockSize);

  // Only start() makes one: the key is its own.
  class Key {
    friend class PipeReadAhead;
    Key() = default;
  };
  PipeReadAhead(Key, int fd, size_t blockSize, int stopSignal);
  /// Stops the thread, wherever it is, and waits for it.
  ~PipeReadAhead();
  PipeReadAhead(const PipeReadAhead&) = delete;
  PipeReadAhead& operator=(const PipeReadAhead&) = delete;

  /// The next block, valid until the next call; empty at the end of the
  /// pipe and after a failure, whose errno goes to `error`.
  std::string_view next(int* error);

 private:
  enum class State { kFree, kFilled, kFailed };
  struct Block {
    std::unique_ptr<char[]> data;
    size_t size = 0;
    State state = State::kFree;
    int error = 0;
  };

  void run();
  // Waits until the pipe holds data or its end; false once stopped.
  bool waitForData();

  const int fd_;
  const size_t blockSize_;
  const int stopSignal_;  // an eventfd that wakes the thread's poll
  std::mutex mutex_;
  std::condition_variable changed_;
  Block blocks_[2];
  int reading_ = 0;  // the block the thread fills next
  int handing_ = 0;  // the block next() hands out next
  bool handedOut_ = false;
  bool stopping_ = false;
  std::thread thread_;
};

}  // namespace brevane
