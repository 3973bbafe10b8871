#include "io/MemoryAdvice.h"

#if __has_include(<sys/mman.h>)
#include <sys/mman.h>
#endif

#include <cstdint>
#include <new>

namespace brevane {

namespace {

// Gives `advice` for the whole pages of `page` bytes inside `bytes` bytes
// from `begin`. Advice is only advice: a kernel that does not know it
// refuses it, and the memory works as before.
[[maybe_unused]] void adviseWholePages(void* begin, size_t bytes, uintptr_t page, int advice) {
#if __has_include(<sys/mman.h>)
  const uintptr_t start = (reinterpret_cast<uintptr_t>(begin) + page - 1) & ~(page - 1);
  const uintptr_t end = (reinterpret_cast<uintptr_t>(begin) + bytes) & ~(page - 1);
  if (end > start) madvise(reinterpret_cast<void*>(start), end - start, advice);
#else
  (void)begin;
  (void)bytes;
  (void)page;
  (void)advice;
#endif
}

}  // namespace

void preferHugePages(void* begin, size_t bytes) {
#ifdef MADV_HUGEPAGE
  adviseWholePages(begin, bytes, kHugePageBytes, MADV_HUGEPAGE);
#else
  (void)begin;
  (void)bytes;
#endif
}

void prepareMemory(void* begin, size_t bytes) {
  // The pages are made as they are first written where the kernel does not
  // know this advice.
#ifdef MADV_POPULATE_WRITE
  adviseWholePages(begin, bytes, 4096, MADV_POPULATE_WRITE);
#else
  (void)begin;
  (void)bytes;
#endif
}

void* allocateLargeBlock(size_t bytes, size_t alignment) {
  if (bytes < kHugePageBytes) {
    return alignment > __STDCPP_DEFAULT_NEW_ALIGNMENT__
               ? ::operator new (bytes, std::align_val_t{alignment})
               : ::operator new(bytes);
  }
  void* const block = ::operator new (bytes, std::align_val_t{kHugePageBytes});
  preferHugePages(block, bytes);
  return block;
}

void freeLargeBlock(void* block, size_t bytes, size_t alignment) noexcept {
  if (bytes < kHugePageBytes) {
    if (alignment > __STDCPP_DEFAULT_NEW_ALIGNMENT__) {
      ::operator delete (block, std::align_val_t{alignment});
    } else {
      ::operator delete(block);
    }
    return;
  }
  ::operator delete (block, std::align_val_t{kHugePageBytes});
}

}  // namespace brevane
