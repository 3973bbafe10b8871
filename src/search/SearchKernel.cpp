#include "search/SearchKernel.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>

#include "search/ClosedFormSearch.h"
#include "search/ProcessorFeatures.h"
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

namespace {

// p2 of the m1 rows, padded to a whole number of the widest vectors.
constexpr int kRowsPadded = 16;

// The m1 row of each lane (lane a x 11 + b is row a); the padding lanes take
// row 11, whose p2 is 0.
constexpr auto kRowOfLane = [] {
  std::array<int32_t, kBlockLanes> rows{};
  for (int lane = 0; lane < kBlockLanes; ++lane) {
    rows[static_cast<size_t>(lane)] = lane < kSlots * kSlots ? lane / kSlots : kSlots;
  }
  return rows;
}();
alignas(64) constexpr auto kRowOfLane64 = [] {
  std::array<int64_t, kBlockLanes> rows{};
  for (size_t lane = 0; lane < rows.size(); ++lane) rows[lane] = kRowOfLane[lane];
  return rows;
}();

// The window of r1 x p1 for each (r2, l2) and m2 column. dvchk = base +
// r1 x p1 with base = m2 x l2 - r2, an integer held exactly, so dvchk lies
// in [-379265, 20733] exactly when r1 x p1 lies in [-379265 - base,
// 20733 - base]; cut to the int32 range, that is [high - span, high], where
// an int32 x lies exactly when high - x, taken as unsigned, is at most span.
// The columns are padded to sixteen, one vector: a kernel spreads them over
// its lanes. `possible` marks the lanes whose window holds any int32.
constexpr int kColumnsPadded = 16;
struct DvchkWindows {
  alignas(64) int32_t high[kSlots][kSlots][kColumnsPadded];
  alignas(64) int32_t span[kSlots][kSlots][kColumnsPadded];
  uint64_t possible[kSlots][kSlots][2];
};

// The m2 column of each lane (lane a x 11 + b is column b); the padding
// lanes take column 11, whose window is empty.
constexpr auto kColumnOfLane = [] {
  std::array<uint8_t, kBlockLanes> columns{};
  for (int lane = 0; lane < kBlockLanes; ++lane) {
    columns[static_cast<size_t>(lane)] =
        static_cast<uint8_t>(lane < kSlots * kSlots ? lane % kSlots : kSlots);
  }
  return columns;
}();
// The lanes of each column, as the two words of a block's lane bits.
constexpr auto kLanesOfColumn = [] {
  std::array<std::array<uint64_t, 2>, kSlots> lanes{};
  for (int lane = 0; lane < kSlots * kSlots; ++lane) {
    lanes[static_cast<size_t>(lane % kSlots)][static_cast<size_t>(lane / 64)] |= uint64_t{1}
                                                                                 << (lane % 64);
  }
  return lanes;
}();
// kColumnOfLane as the indices of a vector's lanes.
alignas(64) constexpr auto kColumnIndexOfLane = [] {
  std::array<int32_t, kBlockLanes> columns{};
  for (size_t lane = 0; lane < columns.size(); ++lane) columns[lane] = kColumnOfLane[lane];
  return columns;
}();

void fillDvchkWindows(const KernelTables& t, DvchkWindows* windows) {
  for (int j = 0; j < kSlots; ++j) {
    for (int l = 0; l < kSlots; ++l) {
      // The window depends on m2 alone of the lanes' two rows: one row of
      // eleven, the same for every m1 row.
      int32_t* const high = windows->high[j][l];
      int32_t* const span = windows->span[j][l];
      std::fill(high, high + kColumnsPadded, 0);
      std::fill(span, span + kColumnsPadded, 0);
      uint64_t possible[2] = {};
      for (int b = 0; b < kSlots; ++b) {
        const int64_t base = static_cast<int64_t>(t.m2TimesL2[l][b]) - t.r2[j];
        const int64_t lowest = int64_t{kDvchkLowest} - base;
        const int64_t highest = int64_t{kDvchkHighest} - base;
        const int64_t from = std::max<int64_t>(lowest, std::numeric_limits<int32_t>::min());
        const int64_t to = std::min<int64_t>(highest, std::numeric_limits<int32_t>::max());
        if (from > to) continue;
        high[b] = static_cast<int32_t>(to);
        span[b] = static_cast<int32_t>(static_cast<uint32_t>(to - from));
        possible[0] |= kLanesOfColumn[static_cast<size_t>(b)][0];
        possible[1] |= kLanesOfColumn[static_cast<size_t>(b)][1];
      }
      windows->possible[j][l][0] = possible[0];
      windows->possible[j][l][1] = possible[1];
    }
  }
}

}  // namespace

LastEvaluation lastEvaluation(const KernelTables& t) {
  constexpr int e = kSlots - 1;
  LastEvaluation last;
  last.p2 = budgetP2(t.r1[e], t.m1[e], t.l1[e], t.l2[e]);
  last.p1 = budgetP1(t.m1[e], t.m2[e], last.p2, l2Quotient(t.l2[e], t.r1[e]), p1Quotient(t.r1[e]));
  last.dvchk = budgetDvchk(t.m2[e], t.l2[e], t.r1[e], last.p1, t.r2[e]);
  return last;
}

namespace plain {

#define KERNEL_TARGET

// One lane: the formula's own scalar steps.
struct V {
  static constexpr int kLanes = 1;
  static constexpr int kWideLanes = 1;
  using D = double;
  using I = int32_t;
  using J = int32_t;
  static D load(const double* p) { return *p; }
  static void store(double* p, D x) { *p = x; }
  static D set1(double x) { return x; }
  static D add(D x, D y) { return x + y; }
  static D sub(D x, D y) { return x - y; }
  static D mul(D x, D y) { return x * y; }
  static D div(D x, D y) { return x / y; }
  static D spread(const double* row, int n) { return row[kRowOfLane[static_cast<size_t>(n)]]; }
  static J loadJ(const int32_t* p) { return *p; }
  static J columnsOfLanes(const int32_t* columns, int n) {
    return columns[kColumnIndexOfLane[static_cast<size_t>(n)]];
  }
  static uint64_t inWindow64(const int32_t* x, const J* high, const J* span) {
    uint64_t bits = 0;
    for (int n = 0; n < 64; ++n) {
      const uint32_t offset = static_cast<uint32_t>(high[n]) - static_cast<uint32_t>(x[n]);
      bits |= uint64_t{offset <= static_cast<uint32_t>(span[n])} << n;
    }
    return bits;
  }
  static void storeI(int32_t* p, I x) { *p = x; }
  static I set1I(int32_t x) { return x; }
  static I mulloI(I x, I y) { return wrappingProduct(x, y); }
  static I truncate(D x) { return truncToInt32(x); }
  static D toDouble(I x) { return x; }
  static unsigned equalOnes(I p1, D p2) { return p1 == 1 && p2 == 1; }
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
  static constexpr int kWideLanes = 8;
  using D = __m256d;
  using I = __m128i;
  using J = __m256i;
  PRIMITIVE D load(const double* p) { return _mm256_load_pd(p); }
  PRIMITIVE void store(double* p, D x) { _mm256_store_pd(p, x); }
  PRIMITIVE D set1(double x) { return _mm256_set1_pd(x); }
  PRIMITIVE D add(D x, D y) { return _mm256_add_pd(x, y); }
  PRIMITIVE D sub(D x, D y) { return _mm256_sub_pd(x, y); }
  PRIMITIVE D mul(D x, D y) { return _mm256_mul_pd(x, y); }
  PRIMITIVE D div(D x, D y) { return _mm256_div_pd(x, y); }
  PRIMITIVE D spread(const double* row, int n) {
    const __m128i rows = _mm_load_si128(reinterpret_cast<const __m128i*>(kRowOfLane.data() + n));
    // The masked form, from zeros: the plain one starts from an undefined register.
    const D all = _mm256_castsi256_pd(_mm256_set1_epi64x(-1));
    return _mm256_mask_i32gather_pd(_mm256_setzero_pd(), row, rows, all, 8);
  }
  PRIMITIVE J loadJ(const int32_t* p) { return _mm256_load_si256(reinterpret_cast<const J*>(p)); }
  PRIMITIVE J columnsOfLanes(const int32_t* columns, int n) {
    // Columns 0 to 7 from one vector, 8 to 15 from the other, picked per lane.
    const J index = loadJ(kColumnIndexOfLane.data() + n);
    const J low = _mm256_permutevar8x32_epi32(loadJ(columns), index);
    const J high = _mm256_permutevar8x32_epi32(loadJ(columns + 8), index);
    return _mm256_blendv_epi8(low, high, _mm256_cmpgt_epi32(index, _mm256_set1_epi32(7)));
  }
  PRIMITIVE uint64_t inWindow64(const int32_t* x, const J* high, const J* span) {
    uint64_t bits = 0;
    for (int v = 0; v < 8; ++v) {
      // No unsigned comparison in AVX2: d <= span exactly when min(d, span) = d.
      const J d = _mm256_sub_epi32(high[v], loadJ(x + 8 * v));
      const J inside = _mm256_cmpeq_epi32(_mm256_min_epu32(d, span[v]), d);
      bits |= uint64_t{static_cast<uint8_t>(_mm256_movemask_ps(_mm256_castsi256_ps(inside)))}
              << (8 * v);
    }
    return bits;
  }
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

#define KERNEL_TARGET [[gnu::target("avx512f,avx512bw,avx512vl")]]
#define PRIMITIVE [[gnu::target("avx512f,avx512bw,avx512vl"), gnu::always_inline]] static inline

// Eight lanes of AVX-512.
struct V {
  static constexpr int kLanes = 8;
  static constexpr int kWideLanes = 16;
  using D = __m512d;
  using I = __m256i;
  using J = __m512i;
  PRIMITIVE D load(const double* p) { return _mm512_load_pd(p); }
  PRIMITIVE void store(double* p, D x) { _mm512_store_pd(p, x); }
  PRIMITIVE D set1(double x) { return _mm512_set1_pd(x); }
  PRIMITIVE D add(D x, D y) { return _mm512_add_pd(x, y); }
  PRIMITIVE D sub(D x, D y) { return _mm512_sub_pd(x, y); }
  PRIMITIVE D mul(D x, D y) { return _mm512_mul_pd(x, y); }
  PRIMITIVE D div(D x, D y) { return _mm512_div_pd(x, y); }
  PRIMITIVE D spread(const double* row, int n) {
    // Rows 0 to 15 from two vectors, picked per lane.
    const __m512i rows = _mm512_load_si512(kRowOfLane64.data() + n);
    return _mm512_permutex2var_pd(_mm512_load_pd(row), rows, _mm512_load_pd(row + 8));
  }
  PRIMITIVE J loadJ(const int32_t* p) { return _mm512_load_si512(p); }
  PRIMITIVE J columnsOfLanes(const int32_t* columns, int n) {
    return _mm512_permutexvar_epi32(loadJ(kColumnIndexOfLane.data() + n), loadJ(columns));
  }
  PRIMITIVE uint64_t inWindow64(const int32_t* x, const J* high, const J* span) {
    __mmask16 inside[4];
    for (int v = 0; v < 4; ++v) {
      inside[v] = _mm512_cmple_epu32_mask(_mm512_sub_epi32(high[v], loadJ(x + 16 * v)), span[v]);
    }
    // Joined in mask registers (AVX-512 BW), and moved out once.
    const __mmask32 low32 = _mm512_kunpackw(inside[1], inside[0]);
    const __mmask32 high32 = _mm512_kunpackw(inside[3], inside[2]);
    return _mm512_kunpackd(high32, low32);
  }
  PRIMITIVE void storeI(int32_t* p, I x) { _mm256_store_si256(reinterpret_cast<__m256i*>(p), x); }
  PRIMITIVE I set1I(int32_t x) { return _mm256_set1_epi32(x); }
  PRIMITIVE I mulloI(I x, I y) { return _mm256_mullo_epi32(x, y); }
  PRIMITIVE I truncate(D x) { return _mm512_cvttpd_epi32(x); }
  PRIMITIVE D toDouble(I x) { return _mm512_cvtepi32_pd(x); }
  PRIMITIVE unsigned equalOnes(I p1, D p2) {
    // The second comparison only in the lanes where the first held (AVX-512 VL).
    return _mm512_mask_cmp_pd_mask(_mm256_cmpeq_epi32_mask(p1, _mm256_set1_epi32(1)), p2, set1(1),
                                   _CMP_EQ_OQ);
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
    case Kernel::kClosedForm:
      return true;
#ifdef BREVANE_X86_KERNELS
    case Kernel::kAvx2:
      return processorHas(ProcessorFeature::kAvx2);
    case Kernel::kAvx512:
      return processorHas(ProcessorFeature::kAvx512F) &&
             processorHas(ProcessorFeature::kAvx512Bw) && processorHas(ProcessorFeature::kAvx512Vl);
#endif
    default:
      return false;
  }
}

Kernel fastestKernel() {
  return Kernel::kClosedForm;
}

std::string_view kernelName(Kernel kernel) {
  switch (kernel) {
    case Kernel::kAvx2:
      return "avx2";
    case Kernel::kAvx512:
      return "avx512";
    case Kernel::kPlain:
      return "plain";
    case Kernel::kClosedForm:
      return "closedform";
    default:
      return "unknown";
  }
}

bool runKernel(Kernel kernel, const KernelTables& tables, const KernelCallbacks& callbacks,
               LastEvaluation* last) {
  if (!kernelRuns(kernel)) return false;
  if (kernel == Kernel::kClosedForm) {
    ClosedFormSearch(tables.r1, tables.r2, tables.l1, tables.l2).run(callbacks);
    *last = lastEvaluation(tables);
    return true;
  }
  // The windows of the search (17 KiB) and the blocks of every (l1, l2)
  // for the R1 value at hand (64 KiB), each filled before it is read.
  auto windows = std::make_unique_for_overwrite<DvchkWindows>();
  fillDvchkWindows(tables, windows.get());
  constexpr size_t kBlocks = kSlots * kSlots;
  switch (kernel) {
#ifdef BREVANE_X86_KERNELS
    case Kernel::kAvx512: {
      auto blocks = std::make_unique_for_overwrite<avx512::Block[]>(kBlocks);
      *last = avx512::runKernelBody(tables, *windows, callbacks, blocks.get());
      return true;
    }
    case Kernel::kAvx2: {
      auto blocks = std::make_unique_for_overwrite<avx2::Block[]>(kBlocks);
      *last = avx2::runKernelBody(tables, *windows, callbacks, blocks.get());
      return true;
    }
#endif
    case Kernel::kPlain: {
      auto blocks = std::make_unique_for_overwrite<plain::Block[]>(kBlocks);
      *last = plain::runKernelBody(tables, *windows, callbacks, blocks.get());
      return true;
    }
    default:
      // Not built for this platform: kernelRuns already said no.
      return false;
  }
}

}  // namespace brevane::search
