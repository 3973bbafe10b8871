#include <signal.h>
#include <sys/mman.h>

#include <atomic>
#include <cstdint>
#include <mutex>

#include "io/FileWindow.h"

namespace brevane {

namespace {

// The mapped windows that a SIGBUS may fall in, one slot each: a signal
// handler can look at atomics and nothing else.
struct Guarded {
  std::atomic<uintptr_t> begin{0};
  std::atomic<uintptr_t> end{0};
  std::atomic<bool> cut{false};
};
constexpr int kGuards = 16;
Guarded guards[kGuards];
struct sigaction previousAction;

// A touch of a page past the end of a mapped file: when it falls in a
// window, the window becomes zero pages and is marked cut, and the touch
// goes on; any other SIGBUS goes where it went before.
void onBusError(int signal, siginfo_t* info, void* context) {
  const auto address = reinterpret_cast<uintptr_t>(info->si_addr);
  for (Guarded& guard : guards) {
    const uintptr_t begin = guard.begin.load();
    if (begin != 0 && address >= begin && address < guard.end.load()) {
      // mmap is a plain system call, safe in a handler on the systems that have it.
      void* zeros = mmap(reinterpret_cast<void*>(begin), guard.end.load() - begin, PROT_READ,
                         MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED, -1, 0);
      if (zeros != MAP_FAILED) {
        guard.cut.store(true);
        return;
      }
    }
  }
  if (previousAction.sa_flags & SA_SIGINFO) {
    previousAction.sa_sigaction(signal, info, context);
    return;
  }
  if (previousAction.sa_handler != SIG_DFL && previousAction.sa_handler != SIG_IGN) {
    previousAction.sa_handler(signal);
    return;
  }
  // The default, which ends the process: raised again, to arrive as the
  // handler returns.
  struct sigaction fallback {};
  fallback.sa_handler = SIG_DFL;
  sigaction(SIGBUS, &fallback, nullptr);
  raise(signal);
}

void guardBusErrors() {
  static std::once_flag installed;
  std::call_once(installed, [] {
    struct sigaction action {};
    action.sa_sigaction = onBusError;
    action.sa_flags = SA_SIGINFO | SA_RESTART;
    sigemptyset(&action.sa_mask);
    sigaction(SIGBUS, &action, &previousAction);
  });
}

}  // namespace

bool FileWindow::map(int fd, size_t offset, size_t size) {
  unmap();
  if (size == 0 || offset % kAlignment != 0) return false;
  guardBusErrors();
  int slot = 0;
  for (uintptr_t free = 0; slot < kGuards; ++slot, free = 0) {
    if (guards[slot].begin.compare_exchange_strong(free, UINTPTR_MAX)) break;
  }
  if (slot == kGuards) return false;
  // Populated at once: one call maps every page, where touching them one by
  // one would take a fault per few pages.
  void* mapped =
      mmap(nullptr, size, PROT_READ, MAP_PRIVATE | MAP_POPULATE, fd, static_cast<off_t>(offset));
  if (mapped == MAP_FAILED) {
    guards[slot].begin.store(0);
    return false;
  }
  const auto begin = reinterpret_cast<uintptr_t>(mapped);
  guards[slot].cut.store(false);
  guards[slot].end.store(begin + size);
  guards[slot].begin.store(begin);
  begin_ = static_cast<const char*>(mapped);
  size_ = size;
  guard_ = slot;
  return true;
}

bool FileWindow::wasCut() const {
  return guard_ >= 0 && guards[guard_].cut.load();
}

void FileWindow::unmap() {
  if (guard_ < 0) return;
  munmap(const_cast<char*>(begin_), size_);
  guards[guard_].end.store(0);
  guards[guard_].begin.store(0);
  begin_ = nullptr;
  size_ = 0;
  guard_ = -1;
}

}  // namespace brevane
