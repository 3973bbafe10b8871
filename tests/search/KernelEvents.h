// What a search engine hands its caller, event by event: the progress calls
// and every block of accepted lanes with the r1 x p1 of those lanes. Two
// engines that give the same events give the same text, CSV, rows, counts
// and progress, as every output is made from these calls alone. Shared by
// the tests and the search fuzzer, which hold the closed form against the
// plain kernel with it.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "data/ObjectValues.h"
#include "search/BudgetSearch.h"
#include "search/SearchArithmetic.h"
#include "search/SearchKernel.h"

namespace brevane::testing {

struct KernelEvent {
  enum Kind : uint8_t { kR1Started, kR2Done, kAccepted };
  Kind kind;
  int i, j = 0, k = 0, l = 0;
  std::array<uint64_t, 2> lanes{};
  std::vector<int32_t> products;  // at the accepted lanes, in lane order
  bool operator==(const KernelEvent&) const = default;
};

struct KernelRun {
  std::vector<KernelEvent> events;
  search::LastEvaluation last;
  uint64_t accepted = 0;  // lanes over all blocks
};

inline KernelRun recordKernel(search::Kernel kernel, const ObjectValues& object) {
  KernelRun run;
  const search::KernelTables tables(object);
  const search::KernelCallbacks callbacks{
      &run,
      [](void* context, int i) {
        static_cast<KernelRun*>(context)->events.push_back(
            {KernelEvent::kR1Started, i, 0, 0, 0, {}, {}});
      },
      [](void* context, int i, int j) {
        static_cast<KernelRun*>(context)->events.push_back(
            {KernelEvent::kR2Done, i, j, 0, 0, {}, {}});
      },
      [](void* context, int i, int j, int k, int l, const int32_t* products,
         const uint64_t lanes[2]) {
        KernelRun& out = *static_cast<KernelRun*>(context);
        KernelEvent event{KernelEvent::kAccepted, i, j, k, l, {lanes[0], lanes[1]}, {}};
        for (int lane = 0; lane < search::kBlockLanes; ++lane) {
          if ((lanes[lane / 64] >> (lane % 64)) & 1) {
            event.products.push_back(products[lane]);
            ++out.accepted;
          }
        }
        out.events.push_back(std::move(event));
      }};
  search::runKernel(kernel, tables, callbacks, &run.last);
  return run;
}

/// Where the acceptance test stops, evaluation by evaluation with the
/// formula's own steps.
inline search::SearchFunnel funnelStepByStep(const ObjectValues& object) {
  using namespace search;
  const KernelTables t(object);
  SearchFunnel funnel;
  for (int32_t r1 : t.r1)
    for (int32_t r2 : t.r2)
      for (int32_t l1 : t.l1)
        for (int l = 0; l < kSlots; ++l)
          for (double m1 : t.m1) {
            const int32_t l2 = t.l2[l];
            const int32_t p2 = budgetP2(r1, m1, l1, l2);
            if (!p2Passes(p2)) continue;
            for (double m2 : t.m2) {
              ++funnel.p2Passed;
              const int32_t p1 = budgetP1(m1, m2, p2, l2Quotient(l2, r1), p1Quotient(r1));
              if (!(p1 < kOneBound && p1 > 0)) continue;
              ++funnel.p1Passed;
              const int32_t dvchk = budgetDvchk(m2, l2, r1, p1, r2);
              if (accepted(p1, p2, dvchk)) ++funnel.dvchkPassed;
            }
          }
  return funnel;
}

}  // namespace brevane::testing
