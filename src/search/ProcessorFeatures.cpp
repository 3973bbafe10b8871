/*
 * Tells whether one instruction set may be used here, with the source of the answer settled while
 * compiling. With glibc's platform header the C library's stored answer is read, on other x86-64
 * builds with GNU extensions the compiler's built-in check is asked, and elsewhere the answer is
 * false.
 */
#include "search/ProcessorFeatures.h"

#if defined(__x86_64__) && defined(__GNUC__) && __has_include(<sys/platform/x86.h>)
// The header's inline functions are written in C, whose _Bool clang's C++
// does not take as g++ does.
#if defined(__clang__)
#define _Bool bool
#endif
#include <sys/platform/x86.h>
#if defined(__clang__)
#undef _Bool
#endif
// Defined only beside the include, so processorHas can't use CPU_FEATURE_ACTIVE without its
// header.
#define BREVANE_FEATURES_OF_THE_C_LIBRARY 1
#endif

namespace brevane {

bool processorHas(ProcessorFeature feature) {
#if defined(BREVANE_FEATURES_OF_THE_C_LIBRARY)
  switch (feature) {
    case ProcessorFeature::kAvx2:
      return CPU_FEATURE_ACTIVE(AVX2);
    case ProcessorFeature::kAvx512F:
      return CPU_FEATURE_ACTIVE(AVX512F);
    case ProcessorFeature::kAvx512Bw:
      return CPU_FEATURE_ACTIVE(AVX512BW);
    case ProcessorFeature::kAvx512Vl:
      return CPU_FEATURE_ACTIVE(AVX512VL);
    case ProcessorFeature::kPopcnt:
      return CPU_FEATURE_ACTIVE(POPCNT);
  }
  // Reached only by a value outside the enumerators, as each case returns.
  return false;
#elif defined(__x86_64__) && defined(__GNUC__)
  switch (feature) {
    case ProcessorFeature::kAvx2:
      return __builtin_cpu_supports("avx2");
    case ProcessorFeature::kAvx512F:
      return __builtin_cpu_supports("avx512f");
    case ProcessorFeature::kAvx512Bw:
      return __builtin_cpu_supports("avx512bw");
    case ProcessorFeature::kAvx512Vl:
      return __builtin_cpu_supports("avx512vl");
    case ProcessorFeature::kPopcnt:
      return __builtin_cpu_supports("popcnt");
  }
  return false;
#else
  (void)feature;
  return false;
#endif
}

}  // namespace brevane
