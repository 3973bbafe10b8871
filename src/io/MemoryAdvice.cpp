#include "io/MemoryAdvice.h"

#if __has_include(<sys/mman.h>)
#include <sys/mman.h>
#endif

#include <algorithm>
#include <cstdint>
#include <system_error>
#include <thread>
#include <vector>

namespace brevane {

void preferHugePages(void* begin, size_t bytes) {
#ifdef MADV_HUGEPAGE
  constexpr uintptr_t kHugePage = uintptr_t{2} << 20;
  const uintptr_t start = (reinterpret_cast<uintptr_t>(begin) + kHugePage - 1) & ~(kHugePage - 1);
  const uintptr_t end = (reinterpret_cast<uintptr_t>(begin) + bytes) & ~(kHugePage - 1);
  // The advice is only advice: a kernel without huge pages refuses it, and
  // the memory works as before.
  if (end > start) madvise(reinterpret_cast<void*>(start), end - start, MADV_HUGEPAGE);
#else
  (void)begin;
  (void)bytes;
#endif
}

namespace {

void touchPages(char* begin, char* end) {
  constexpr size_t kPage = 4096;
  for (char* page = begin; page < end; page += kPage) *static_cast<volatile char*>(page) = 0;
}

}  // namespace

void touchPagesOnThreads(void* begin, size_t bytes, unsigned threads) {
  char* const memory = static_cast<char*>(begin);
  const size_t shares = std::max(1u, threads);
  std::vector<std::thread> helpers;
  for (size_t share = 1; share < shares; ++share) {
    char* const from = memory + bytes * share / shares;
    char* const to = memory + bytes * (share + 1) / shares;
    // A thread that cannot be started leaves its share to the first touch.
    try {
      helpers.emplace_back(touchPages, from, to);
    } catch (const std::system_error&) {
    }
  }
  touchPages(memory, memory + bytes / shares);
  for (std::thread& helper : helpers) helper.join();
}

}  // namespace brevane
