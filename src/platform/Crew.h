// A small crew of threads that share the pieces of a step (a load's or a
// save's stretches of the saved state, a family's members): the pieces are
// numbered, each thread takes the next one that none has taken from a shared
// counter, and the step ends when every piece is done. A thread that the
// system starts late (on a virtual machine, by milliseconds) leaves its
// pieces to the others instead of holding the step up.
//
//   Crew crew(threads);                     // this thread among them
//   crew.run(pieces, [&](size_t piece, unsigned thread) { ... });
//   crew.run(...);                          // the next step, same threads
//
// The helpers start with the first step and are joined when the crew goes,
// so no work of a command outlives it. A helper that cannot be started
// leaves its pieces to the others; this thread always takes pieces, so a
// step ends whatever the system allows.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace brevane {

/// The threads a crew takes where its caller names no count: what
/// setCrewThreads set, else as many as the processors this process may run
/// on (usableProcessors).
unsigned crewThreads();
/// Sets what crewThreads answers for the rest of the process (a command's
/// --jobs); 0 gives it back to the processors.
void setCrewThreads(unsigned threads);

class Crew {
 public:
  /// What a thread does with a piece: `thread` numbers the thread (this one
  /// is 0), for what a thread keeps from one piece to the next.
  using Work = std::function<void(size_t piece, unsigned thread)>;

  /// A crew of `threads` threads, this one among them.
  explicit Crew(unsigned threads);
  /// Stops the helpers and joins them.
  ~Crew();
  Crew(const Crew&) = delete;
  Crew& operator=(const Crew&) = delete;

  /// Runs work(piece, thread) for every piece below `pieces` on the crew's
  /// threads, and returns when all are done.
  void run(size_t pieces, const Work& work);

 private:
  void serve(unsigned thread);
  // Takes pieces of the current step until none is left; `lock` holds the
  // mutex on entry and on return.
  void takePieces(std::unique_lock<std::mutex>& lock, unsigned thread);

  const unsigned threads_;
  std::vector<std::thread> helpers_;
  std::mutex mutex_;
  std::condition_variable stepStarted_;
  std::condition_variable stepDone_;
  const Work* work_ = nullptr;
  size_t pieces_ = 0;
  size_t next_ = 0;
  size_t done_ = 0;
  size_t step_ = 0;
  bool stopping_ = false;
};

}  // namespace brevane
