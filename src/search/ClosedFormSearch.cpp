#include "search/ClosedFormSearch.h"

#include <bit>

#include "search/SearchArithmetic.h"

namespace brevane::search {

namespace {

// The slots of `values` within [low, high], as bits.
uint16_t slotsWithin(const Range& values, int64_t low, int64_t high) {
  unsigned bits = 0;
  for (int s = 0; s < kSlots; ++s) {
    bits |= unsigned{values[s] >= low && values[s] <= high} << s;
  }
  return static_cast<uint16_t>(bits);
}

// m2 x (l2 div r1) + (278091 div r1) for each m2 slot: the m1 that the first
// condition asks of each.
std::array<int64_t, kSlots> m1Asked(const std::array<int32_t, kSlots>& m2, int32_t r1, int32_t l2) {
  const int64_t quotient = div32(l2, r1), offset = div32(kP1Dividend, r1);
  std::array<int64_t, kSlots> asked{};
  for (int b = 0; b < kSlots; ++b) asked[b] = m2[b] * quotient + offset;
  return asked;
}

// The m2 slots whose asked m1 is `m1`, as bits.
unsigned slotsAsking(const std::array<int64_t, kSlots>& asked, int32_t m1) {
  unsigned bits = 0;
  for (int b = 0; b < kSlots; ++b) bits |= unsigned{asked[b] == m1} << b;
  return bits;
}

}  // namespace

ClosedFormSearch::ClosedFormSearch(const ObjectValues& object)
    : ClosedFormSearch(object.range(RangeId::kR1), object.range(RangeId::kR2),
                       object.range(RangeId::kL1), object.range(RangeId::kL2)) {}

ClosedFormSearch::ClosedFormSearch(const Range& r1, const Range& r2, const Range& l1,
                                   const Range& l2)
    : r1_(r1), r2_(r2), l1_(l1), l2_(l2) {
  for (int s = 0; s < kSlots; ++s) {
    m1_[s] = static_cast<int32_t>(m1TableValue(r1[s]));
    m2_[s] = static_cast<int32_t>(m2TableValue(l2[s]));
  }
  for (int i = 0; i < kSlots; ++i) {
    for (int l = 0; l < kSlots; ++l) {
      first_[i * kSlots + l] = static_cast<uint32_t>(choices_.size());
      const std::array<int64_t, kSlots> asked = m1Asked(m2_, r1[i], l2[l]);
      // Each m2 slot's r2 window, found when a choice first needs it.
      std::array<int, kSlots> r2Slots;
      r2Slots.fill(-1);
      for (int a = 0; a < kSlots; ++a) {
        unsigned bs = slotsAsking(asked, m1_[a]);
        if (bs == 0) continue;
        const uint16_t l1Slots = l1SlotsFor(r1[i], l2[l], m1_[a]);
        if (l1Slots == 0) continue;
        for (; bs != 0; bs &= bs - 1) {
          const int b = std::countr_zero(bs);
          if (r2Slots[b] < 0) {
            // dvchk = m2 x l2 + r1 - r2 within [kDvchkLowest, kDvchkHighest].
            const int64_t centre = int64_t{m2_[b]} * l2[l] + r1[i];
            r2Slots[b] = slotsWithin(r2, centre - kDvchkHighest, centre - kDvchkLowest);
          }
          if (r2Slots[b] == 0) continue;
          choices_.push_back(
              {static_cast<uint16_t>(a * kSlots + b), l1Slots, static_cast<uint16_t>(r2Slots[b])});
          accepted_ += static_cast<uint64_t>(std::popcount(l1Slots)) *
                       static_cast<uint64_t>(std::popcount(static_cast<unsigned>(r2Slots[b])));
        }
      }
    }
  }
  first_[kSlots * kSlots] = static_cast<uint32_t>(choices_.size());
}

ObjectValues ClosedFormSearch::values() const {
  ObjectValues object;
  object.range(RangeId::kR1) = r1_;
  object.range(RangeId::kR2) = r2_;
  object.range(RangeId::kL1) = l1_;
  object.range(RangeId::kL2) = l2_;
  return object;
}

uint16_t ClosedFormSearch::l1SlotsFor(int32_t r1, int32_t l2, int32_t m1) const {
  // p2 = 1: l2 <= l1 + kP2Offset - r1 x m1 <= 2 l2 - 1, or the mirror for l2 < 0.
  const int64_t shift = int64_t{r1} * m1 - static_cast<int64_t>(kP2Offset);
  const int64_t l2Wide = l2;
  return l2 > 0 ? slotsWithin(l1_, l2Wide + shift, 2 * l2Wide - 1 + shift)
                : slotsWithin(l1_, 2 * l2Wide + 1 + shift, l2Wide + shift);
}

void ClosedFormSearch::run(const KernelCallbacks& callbacks) const {
  alignas(64) int32_t products[kBlockLanes];
  for (int i = 0; i < kSlots; ++i) {
    callbacks.r1Started(callbacks.context, i);
    const uint32_t* const first = first_.data() + i * kSlots;
    unsigned r2Used = 0;
    for (uint32_t c = first[0]; c < first[kSlots]; ++c) r2Used |= choices_[c].r2Slots;
    if (r2Used != 0) std::fill(products, products + kBlockLanes, r1_[i]);
    for (int j = 0; j < kSlots; ++j) {
      if ((r2Used >> j) & 1) {
        for (int k = 0; k < kSlots; ++k) {
          for (int l = 0; l < kSlots; ++l) {
            uint64_t lanes[2] = {0, 0};
            for (uint32_t c = first[l]; c < first[l + 1]; ++c) {
              const Choice& choice = choices_[c];
              const uint64_t in = (choice.r2Slots >> j) & (choice.l1Slots >> k) & 1u;
              lanes[choice.lane / 64] |= in << (choice.lane % 64);
            }
            if ((lanes[0] | lanes[1]) != 0) {
              callbacks.accepted(callbacks.context, i, j, k, l, products, lanes);
            }
          }
        }
      }
      callbacks.r2Done(callbacks.context, i, j);
    }
  }
}

SearchFunnel ClosedFormSearch::funnel() const {
  constexpr uint64_t kSlotCount = kSlots;
  SearchFunnel funnel;
  for (int i = 0; i < kSlots; ++i) {
    for (int l = 0; l < kSlots; ++l) {
      const std::array<int64_t, kSlots> asked = m1Asked(m2_, r1_[i], l2_[l]);
      for (int a = 0; a < kSlots; ++a) {
        // p2 does not depend on r2 or m2, p1 not on r2.
        const auto l1Count =
            static_cast<uint64_t>(std::popcount(l1SlotsFor(r1_[i], l2_[l], m1_[a])));
        const auto m2Count = static_cast<uint64_t>(std::popcount(slotsAsking(asked, m1_[a])));
        funnel.p2Passed += l1Count * kSlotCount * kSlotCount;
        funnel.p1Passed += l1Count * m2Count * kSlotCount;
      }
    }
  }
  funnel.dvchkPassed = accepted_;
  return funnel;
}

}  // namespace brevane::search
