// Fuzzes the search's closed form against the plain kernel: the input bytes
// are an object's 44 range values (little-endian int32, missing bytes 0).
// For an object with no 0 in R1 or L2, the closed form must make the plain
// kernel's calls, in its order, with the same accepted lanes and products,
// and count what the kernel accepts; for one with a 0, neither searches.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "search/BudgetSearch.h"
#include "search/ClosedFormSearch.h"
#include "search/KernelEvents.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  brevane::ObjectValues object;
  int32_t values[4 * brevane::kSlots] = {};
  std::memcpy(values, data, std::min(size, sizeof values));
  for (int r = 0; r < 4; ++r) {
    for (int s = 0; s < brevane::kSlots; ++s) {
      object.ranges[static_cast<size_t>(r)][static_cast<size_t>(s)] =
          values[r * brevane::kSlots + s];
    }
  }
  namespace search = brevane::search;
  if (!search::hasSearchDivisors(object)) {
    if (search::acceptedCount(object, search::Kernel::kClosedForm) ||
        search::acceptedCount(object, search::Kernel::kPlain)) {
      std::abort();
    }
    return 0;
  }
  const brevane::testing::KernelRun plain =
      brevane::testing::recordKernel(search::Kernel::kPlain, object);
  const brevane::testing::KernelRun closed =
      brevane::testing::recordKernel(search::Kernel::kClosedForm, object);
  if (!(closed.events == plain.events) || closed.accepted != plain.accepted ||
      search::ClosedFormSearch::count(object) != plain.accepted ||
      search::ClosedFormSearch(object).accepted() != plain.accepted) {
    std::abort();
  }
  return 0;
}
