#include "search/SearchKernel.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>

#include "search/ClosedFormSearch.h"
#include "search/SearchArithmetic.h"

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

bool kernelRuns(Kernel kernel) {
  return kernel == Kernel::kPlain || kernel == Kernel::kClosedForm;
}

Kernel fastestKernel() {
  return Kernel::kClosedForm;
}

std::string_view kernelName(Kernel kernel) {
  switch (kernel) {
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
  switch (kernel) {
    case Kernel::kClosedForm:
      ClosedFormSearch(tables.r1, tables.r2, tables.l1, tables.l2).run(callbacks);
      *last = lastEvaluation(tables);
      return true;
    case Kernel::kPlain: {
      // The windows of the search (17 KiB) and the blocks of every (l1, l2)
      // for the R1 value at hand, each filled before it is read.
      auto windows = std::make_unique_for_overwrite<DvchkWindows>();
      fillDvchkWindows(tables, windows.get());
      auto blocks = std::make_unique_for_overwrite<plain::Block[]>(size_t{kSlots} * kSlots);
      *last = plain::runKernelBody(tables, *windows, callbacks, blocks.get());
      return true;
    }
    default:
      return false;
  }
}

}  // namespace brevane::search
