#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "io/MemoryAdvice.h"

namespace brevane {
namespace {

// A large block starts on a huge page's boundary, whatever its element; a
// small one as the standard allocator would place it. Each is written
// through and given back (the sanitizers check that the way it is freed
// matches the way it was made).
TEST(MemoryAdviceTest, LargeBlocksStartOnAHugePage) {
  struct alignas(64) Wide {
    char bytes[64];
  };
  const struct {
    size_t bytes;
    bool onHugePage;
  } cases[] = {{1, false},
               {kHugePageBytes - 1, false},
               {kHugePageBytes, true},
               {kHugePageBytes + 4096 + 3, true},
               {5 * kHugePageBytes / 2, true}};
  for (const auto& test : cases) {
    for (size_t alignment : {alignof(char), alignof(Wide)}) {
      void* const block = allocateLargeBlock(test.bytes, alignment);
      const uintptr_t at = reinterpret_cast<uintptr_t>(block);
      EXPECT_EQ(at % alignment, 0u) << test.bytes << " bytes, aligned for " << alignment;
      if (test.onHugePage) {
        EXPECT_EQ(at % kHugePageBytes, 0u) << test.bytes << " bytes";
      }
      std::memset(block, 0x5a, test.bytes);
      freeLargeBlock(block, test.bytes, alignment);
    }
  }
  // As a vector's allocator: grown through the threshold, its elements kept.
  std::vector<int32_t, LargeBlockAllocator<int32_t>> values;
  for (int32_t n = 0; n < static_cast<int32_t>(kHugePageBytes / 2); ++n) values.push_back(n);
  EXPECT_EQ(reinterpret_cast<uintptr_t>(values.data()) % kHugePageBytes, 0u);
  for (size_t n = 0; n < values.size(); n += 4099) ASSERT_EQ(values[n], static_cast<int32_t>(n));
}

}  // namespace
}  // namespace brevane
