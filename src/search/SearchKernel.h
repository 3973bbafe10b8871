// The evaluation kernel of the budget search, the reference every answer is
// held against: the six loops over one object's ranges and derived tables,
// every evaluation computed by the formula's steps, and beside it the closed
// form (ClosedFormSearch.h), which the program uses and which hands its
// caller the same calls from the balance windows.
//
// Every evaluation gets its three results; the kernel only chooses where each
// is computed. p2 does not depend on r2 or m2, and p1 does not depend on r2,
// so for every R1 value p2 is computed once per (l1, l2, m1) and p1 and
// r1 x p1 once per (l1, l2, m1, m2), kept for the eleven R2 values. The
// acceptance test then runs per evaluation, 121 of them (m1 x m2) in the
// lanes of one block: dvchk = (m2 x l2 - r2) + r1 x p1 lies in its window
// exactly when the 32-bit r1 x p1 lies in a window of its own, whose bounds
// depend on (r2, l2, m2) alone and are computed once per search.
//
// The results are those of the formula evaluated step by step, bit for bit:
// dvchk = (m2 x l2 - r2) + r1 x p1 is exact because every term is an integer
// below 2^53.
//
//   KernelTables tables(object);
//   KernelCallbacks callbacks{&context, onR1, onR2Done, onAccepted};
//   LastEvaluation last;
//   runKernel(Kernel::kPlain, tables, callbacks, &last);
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "data/ObjectValues.h"

namespace brevane::search {

/// The plain kernel, which evaluates, and the closed form
/// (ClosedFormSearch.h), which finds the same lines from the balance windows.
enum class Kernel { kPlain, kClosedForm };

/// True when `kernel` is one of the two.
bool kernelRuns(Kernel kernel);
/// The fastest kernel: the closed form.
Kernel fastestKernel();
/// The kernel's name: "plain" or "closedform".
std::string_view kernelName(Kernel kernel);

/// The m1 x m2 evaluations of one (r1, r2, l1, l2), at lane a x 11 + b,
/// padded to two words of lane bits.
inline constexpr int kBlockLanes = 128;

// The ranges and the derived tables of one search, laid out for the lanes.
struct KernelTables {
  explicit KernelTables(const ObjectValues& object);

  Range r1, r2, l1, l2;
  std::array<double, kSlots> m1, m2;
  alignas(64) double onePlusM1[kBlockLanes];          // 1 + m1 at every lane, 0 in the padding
  alignas(64) double onePlusM2[kBlockLanes];          // 1 + m2
  alignas(64) double m2TimesL2[kSlots][kBlockLanes];  // m2 x l2 for each L2 slot
};

// What the kernel tells its caller as it goes; `context` is passed back.
struct KernelCallbacks {
  void* context;
  /// The R1 loop begins its pass i.
  void (*r1Started)(void* context, int i);
  /// The R2 loop has finished its pass j of R1 pass i.
  void (*r2Done)(void* context, int i, int j);
  /// Some evaluations of block (i, j, k, l) were accepted: the lanes whose
  /// bits are set in `lanes` (bit n of word n / 64), with the block's r1 x p1
  /// (32 bits, wrapped).
  void (*accepted)(void* context, int i, int j, int k, int l, const int32_t* products,
                   const uint64_t lanes[2]);
};

/// The results of the last evaluation.
struct LastEvaluation {
  int32_t p1 = 0;
  int32_t p2 = 0;
  int32_t dvchk = 0;
};

/// The last evaluation's results, by the formula's own steps.
LastEvaluation lastEvaluation(const KernelTables& tables);

/// Makes the search's calls with `kernel`, in the loops' order (the plain
/// kernel by all 1,771,561 evaluations), and leaves the last evaluation's
/// results in `last`; false, with nothing run, for a value that names
/// neither kernel.
bool runKernel(Kernel kernel, const KernelTables& tables, const KernelCallbacks& callbacks,
               LastEvaluation* last);

}  // namespace brevane::search
