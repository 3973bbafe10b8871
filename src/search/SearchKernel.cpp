#include "search/SearchKernel.h"

#include <cmath>
#include <cstdint>
#include <memory>

#include "search/SearchArithmetic.h"

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define BREVANE_X86_KERNELS 1
#endif

namespace brevane::search {

KernelTables::KernelTables(const ObjectValues& object)
    : r1(object.range(RangeId::kR1)),
      r2(object.range(RangeId::kR2)),
      l1(object.range(RangeId::kL1)),
      l2(object.range(RangeId::kL2)) {
  for (int s = 0; s < kSlots; ++s) {
    m1[s] = m1TableValue(r1[s]);
    m2[s] = m2TableValue(l2[s]);
  }
  for (int lane = 0; lane < kBlockLanes; ++lane) {
    const bool used = lane < kSlots * kSlots;
    const int a = lane / kSlots, b = lane % kSlots;
    onePlusM1[lane] = used ? 1 + m1[a] : 0;
    onePlusM2[lane] = used ? 1 + m2[b] : 0;
    for (int l = 0; l < kSlots; ++l) m2TimesL2[l][lane] = used ? m2[b] * l2[l] : 0;
  }
}

namespace plain {

#define KERNEL_TARGET

// One lane: the formula's own scalar steps.
struct V {
  static constexpr int kLanes = 1;
  using D = double;
  using I = int32_t;
  static D load(const double* p) { return *p; }
  static void store(double* p, D x) { *p = x; }
  static D set1(double x) { return x; }
  static D add(D x, D y) { return x + y; }
  static D sub(D x, D y) { return x - y; }
  static D mul(D x, D y) { return x * y; }
  static void storeI(int32_t* p, I x) { *p = x; }
  static I set1I(int32_t x) { return x; }
  static I mulloI(I x, I y) { return wrappingProduct(x, y); }
  static I truncate(D x) { return truncToInt32(x); }
  static D toDouble(I x) { return x; }
  static unsigned equalOnes(I p1, D p2) { return p1 == 1 && p2 == 1; }
  static unsigned within(D x, D half) { return std::fabs(x) <= half; }
};

#include "search/SearchKernelBody.inc"

#undef KERNEL_TARGET

}  // namespace plain

#ifdef BREVANE_X86_KERNELS

namespace avx2 {

#define KERNEL_TARGET [[gnu::target("avx2")]]
#define PRIMITIVE [[gnu::target("avx2"), gnu::always_inline]] static inline

// Four lanes of AVX2.
struct V {
  static constexpr int kLanes = 4;
  using D = __m256d;
  using I = __m128i;
  PRIMITIVE D load(const double* p) { return _mm256_load_pd(p); }
  PRIMITIVE void store(double* p, D x) { _mm256_store_pd(p, x); }
  PRIMITIVE D set1(double x) { return _mm256_set1_pd(x); }
  PRIMITIVE D add(D x, D y) { return _mm256_add_pd(x, y); }
  PRIMITIVE D sub(D x, D y) { return _mm256_sub_pd(x, y); }
  PRIMITIVE D mul(D x, D y) { return _mm256_mul_pd(x, y); }
  PRIMITIVE void storeI(int32_t* p, I x) { _mm_store_si128(reinterpret_cast<__m128i*>(p), x); }
  PRIMITIVE I set1I(int32_t x) { return _mm_set1_epi32(x); }
  PRIMITIVE I mulloI(I x, I y) { return _mm_mullo_epi32(x, y); }
  PRIMITIVE I truncate(D x) { return _mm256_cvttpd_epi32(x); }
  PRIMITIVE D toDouble(I x) { return _mm256_cvtepi32_pd(x); }
  PRIMITIVE unsigned equalOnes(I p1, D p2) {
    const unsigned p1Ones = static_cast<unsigned>(
        _mm_movemask_ps(_mm_castsi128_ps(_mm_cmpeq_epi32(p1, _mm_set1_epi32(1)))));
    const unsigned p2Ones =
        static_cast<unsigned>(_mm256_movemask_pd(_mm256_cmp_pd(p2, set1(1), _CMP_EQ_OQ)));
    return p1Ones & p2Ones;
  }
  PRIMITIVE unsigned within(D x, D half) {
    const D magnitude = _mm256_andnot_pd(_mm256_set1_pd(-0.0), x);
    return static_cast<unsigned>(_mm256_movemask_pd(_mm256_cmp_pd(magnitude, half, _CMP_LE_OQ)));
  }
};

#include "search/SearchKernelBody.inc"

#undef PRIMITIVE
#undef KERNEL_TARGET

}  // namespace avx2

// GCC 12's AVX-512 headers start some conversions from an undefined
// register, which its own uninitialised-value warnings then report.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wuninitialized"
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

namespace avx512 {

#define KERNEL_TARGET [[gnu::target("avx512f")]]
#define PRIMITIVE [[gnu::target("avx512f"), gnu::always_inline]] static inline

// Eight lanes of AVX-512.
struct V {
  static constexpr int kLanes = 8;
  using D = __m512d;
  using I = __m256i;
  PRIMITIVE D load(const double* p) { return _mm512_load_pd(p); }
  PRIMITIVE void store(double* p, D x) { _mm512_store_pd(p, x); }
  PRIMITIVE D set1(double x) { return _mm512_set1_pd(x); }
  PRIMITIVE D add(D x, D y) { return _mm512_add_pd(x, y); }
  PRIMITIVE D sub(D x, D y) { return _mm512_sub_pd(x, y); }
  PRIMITIVE D mul(D x, D y) { return _mm512_mul_pd(x, y); }
  PRIMITIVE void storeI(int32_t* p, I x) { _mm256_store_si256(reinterpret_cast<__m256i*>(p), x); }
  PRIMITIVE I set1I(int32_t x) { return _mm256_set1_epi32(x); }
  PRIMITIVE I mulloI(I x, I y) { return _mm256_mullo_epi32(x, y); }
  PRIMITIVE I truncate(D x) { return _mm512_cvttpd_epi32(x); }
  PRIMITIVE D toDouble(I x) { return _mm512_cvtepi32_pd(x); }
  PRIMITIVE unsigned equalOnes(I p1, D p2) {
    const unsigned p1Ones = static_cast<unsigned>(
        _mm256_movemask_ps(_mm256_castsi256_ps(_mm256_cmpeq_epi32(p1, _mm256_set1_epi32(1)))));
    const unsigned p2Ones = _mm512_cmp_pd_mask(p2, set1(1), _CMP_EQ_OQ);
    return p1Ones & p2Ones;
  }
  PRIMITIVE unsigned within(D x, D half) {
    return _mm512_cmp_pd_mask(_mm512_abs_pd(x), half, _CMP_LE_OQ);
  }
};

#include "search/SearchKernelBody.inc"

#undef PRIMITIVE
#undef KERNEL_TARGET

}  // namespace avx512

#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

#endif  // BREVANE_X86_KERNELS

bool kernelRuns(Kernel kernel) {
  switch (kernel) {
    case Kernel::kPlain:
      return true;
#ifdef BREVANE_X86_KERNELS
    case Kernel::kAvx2:
      return __builtin_cpu_supports("avx2");
    case Kernel::kAvx512:
      return __builtin_cpu_supports("avx512f");
#endif
    default:
      return false;
  }
}

Kernel fastestKernel() {
  static const Kernel fastest = kernelRuns(Kernel::kAvx512) ? Kernel::kAvx512
                                : kernelRuns(Kernel::kAvx2) ? Kernel::kAvx2
                                                            : Kernel::kPlain;
  return fastest;
}

std::string_view kernelName(Kernel kernel) {
  switch (kernel) {
    case Kernel::kAvx2:
      return "avx2";
    case Kernel::kAvx512:
      return "avx512";
    case Kernel::kPlain:
      return "plain";
    default:
      return "unknown";
  }
}

bool runKernel(Kernel kernel, const KernelTables& tables, const KernelCallbacks& callbacks,
               LastEvaluation* last) {
  if (!kernelRuns(kernel)) return false;
  // The blocks of every (l1, l2) for the R1 value at hand: 124 KiB.
  constexpr size_t kBlocks = kSlots * kSlots;
  switch (kernel) {
#ifdef BREVANE_X86_KERNELS
    case Kernel::kAvx512: {
      auto blocks = std::make_unique<avx512::Block[]>(kBlocks);
      *last = avx512::runKernelBody(tables, callbacks, blocks.get());
      return true;
    }
    case Kernel::kAvx2: {
      auto blocks = std::make_unique<avx2::Block[]>(kBlocks);
      *last = avx2::runKernelBody(tables, callbacks, blocks.get());
      return true;
    }
#endif
    case Kernel::kPlain: {
      auto blocks = std::make_unique<plain::Block[]>(kBlocks);
      *last = plain::runKernelBody(tables, callbacks, blocks.get());
      return true;
    }
    default:
      // Not built for this platform: kernelRuns already said no.
      return false;
  }
}

}  // namespace brevane::search
