// Advice to the kernel about memory the program is about to fill.
#pragma once

#include <cstddef>

namespace brevane {

/// The size of a huge page, and the least block that LargeBlockAllocator
/// gives one.
inline constexpr size_t kHugePageBytes = size_t{2} << 20;

/// Asks for the whole huge pages inside `bytes` bytes from `begin`, memory
/// not yet touched: filling tens of megabytes page by small page costs a
/// fault each, which on a virtual machine is most of the time a load takes.
/// Does nothing where the platform has no such advice, and for small ranges.
void preferHugePages(void* begin, size_t bytes);

/// Makes the pages of `bytes` bytes from `begin`, memory not yet touched,
/// ready to be written, where the platform lets a program ask: threads that
/// each ready a part of a large allocation take the cost of its first touch
/// off the thread that then fills it. Does nothing elsewhere.
void prepareMemory(void* begin, size_t bytes);

/// `bytes` bytes aligned for `alignment`; a block of kHugePageBytes or more
/// starts on a huge page's boundary, its huge pages asked for. Fails as
/// operator new does.
void* allocateLargeBlock(size_t bytes, size_t alignment);
/// Frees what allocateLargeBlock gave for the same `bytes` and `alignment`.
void freeLargeBlock(void* block, size_t bytes, size_t alignment) noexcept;

// LargeBlockAllocator is the standard allocator but for large blocks, which
// start on a huge page's boundary and take huge pages: a block that starts
// anywhere holds a whole huge page only by luck (a 2.4 MB one, one time in
// five), and the system then makes its memory 4 KiB at a time, and frees it
// so when the process ends: measured here from the end of a process that had
// filled 2.4 MB to its parent's wake-up, 0.70-0.74 ms against 0.43 with the
// block on a huge page's boundary.
//
//   std::vector<AppData, LargeBlockAllocator<AppData>> objects;
template <typename T>
struct LargeBlockAllocator {
  using value_type = T;

  LargeBlockAllocator() = default;
  template <typename U>
  LargeBlockAllocator(const LargeBlockAllocator<U>&) noexcept {}

  T* allocate(size_t count) {
    return static_cast<T*>(allocateLargeBlock(count * sizeof(T), alignof(T)));
  }
  void deallocate(T* block, size_t count) noexcept {
    freeLargeBlock(block, count * sizeof(T), alignof(T));
  }

  template <typename U>
  bool operator==(const LargeBlockAllocator<U>&) const noexcept {
    return true;
  }
};

}  // namespace brevane
