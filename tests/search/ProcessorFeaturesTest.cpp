#include <gtest/gtest.h>

#include "search/ProcessorFeatures.h"

namespace brevane {
namespace {

// Where the answers come from the C library, they are those of the
// compiler's own check, feature by feature: a feature read under another's
// name would run a kernel this processor cannot run, or leave the widest one
// unused.
TEST(ProcessorFeaturesTest, AnswersAsTheCompilersCheckDoes) {
#if defined(__x86_64__) && defined(__GNUC__)
  __builtin_cpu_init();
  const struct {
    ProcessorFeature feature;
    bool expected;
  } cases[] = {
      {ProcessorFeature::kAvx2, __builtin_cpu_supports("avx2") != 0},
      {ProcessorFeature::kAvx512F, __builtin_cpu_supports("avx512f") != 0},
      {ProcessorFeature::kAvx512Bw, __builtin_cpu_supports("avx512bw") != 0},
      {ProcessorFeature::kAvx512Vl, __builtin_cpu_supports("avx512vl") != 0},
      {ProcessorFeature::kPopcnt, __builtin_cpu_supports("popcnt") != 0},
  };
  for (const auto& test : cases) {
    EXPECT_EQ(processorHas(test.feature), test.expected) << static_cast<int>(test.feature);
  }
#else
  GTEST_SKIP() << "the compiler's check is there on x86-64 alone";
#endif
}

}  // namespace
}  // namespace brevane
