#include "search/ClosedFormSearch.h"

#include <algorithm>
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

// The L1 window of (r1, L2, m1), where p2 = 1: l2 <= l1 + kP2Offset - r1 x m1
// <= 2 l2 - 1, or the mirror for l2 < 0.
std::pair<int64_t, int64_t> l1Window(int32_t r1, int32_t l2, int64_t m1) {
  const int64_t shift = r1 * m1 - static_cast<int64_t>(kP2Offset);
  const int64_t wide = l2;
  return l2 > 0 ? std::pair{wide + shift, 2 * wide - 1 + shift}
                : std::pair{2 * wide + 1 + shift, wide + shift};
}

// The r2 window of (r1, L2, m2), where dvchk = m2 x l2 + r1 - r2 lies within
// [kDvchkLowest, kDvchkHighest].
std::pair<int64_t, int64_t> r2Window(int32_t r1, int32_t l2, int64_t m2) {
  const int64_t centre = m2 * l2 + r1;
  return {centre - kDvchkHighest, centre - kDvchkLowest};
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

// Each slot's first slot of the same value.
std::array<int, kSlots> firstSlots(const Range& values) {
  std::array<int, kSlots> first{};
  for (int s = 0; s < kSlots; ++s) {
    first[s] =
        static_cast<int>(std::find(values.begin(), values.end(), values[s]) - values.begin());
  }
  return first;
}

// A value and how many slots hold it.
struct Counted {
  int64_t value;
  uint64_t slots;
};

// The distinct values of `values`, each with its number of slots.
std::vector<Counted> counted(const std::array<int32_t, kSlots>& values) {
  std::vector<Counted> distinct;
  for (const int32_t value : values) {
    auto found = std::find_if(distinct.begin(), distinct.end(),
                              [value](const Counted& c) { return c.value == value; });
    if (found == distinct.end()) {
      distinct.push_back({value, 1});
    } else {
      ++found->slots;
    }
  }
  return distinct;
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
  // A repeated (r1, l2) repeats the lanes of its first occurrence.
  const std::array<int, kSlots> firstR1 = firstSlots(r1), firstL2 = firstSlots(l2);
  std::array<uint64_t, kSlots * kSlots> acceptedOf{};
  lanesOf_.fill(-1);
  Lanes lanes;
  for (int i = 0; i < kSlots; ++i) {
    for (int l = 0; l < kSlots; ++l) {
      const int at = i * kSlots + l, first = firstR1[i] * kSlots + firstL2[l];
      if (first != at) {
        lanesOf_[at] = lanesOf_[first];
        acceptedOf[at] = acceptedOf[first];
      } else if (findLanes(i, l, &lanes, &acceptedOf[at])) {
        lanesOf_[at] = static_cast<int16_t>(lanes_.size());
        lanes_.push_back(lanes);
      }
      accepted_ += acceptedOf[at];
    }
  }
}

bool ClosedFormSearch::findLanes(int i, int l, Lanes* lanes, uint64_t* accepted) const {
  const int32_t r1 = r1_[i], l2 = l2_[l];
  const std::array<int64_t, kSlots> asked = m1Asked(m2_, r1, l2);
  *lanes = {};
  *accepted = 0;
  // Each m2 slot's r2 slots, found when a choice first needs them, and the
  // lanes of its column.
  std::array<int, kSlots> r2Slots;
  r2Slots.fill(-1);
  uint64_t column[kSlots][2] = {};
  for (int a = 0; a < kSlots; ++a) {
    unsigned bs = slotsAsking(asked, m1_[a]);
    if (bs == 0) continue;
    const auto [low, high] = l1Window(r1, l2, m1_[a]);
    const unsigned l1Slots = slotsWithin(l1_, low, high);
    if (l1Slots == 0) continue;
    uint64_t row[2] = {0, 0};
    for (; bs != 0; bs &= bs - 1) {
      const int b = std::countr_zero(bs);
      if (r2Slots[b] < 0) {
        const auto [from, to] = r2Window(r1, l2, m2_[b]);
        r2Slots[b] = slotsWithin(r2_, from, to);
      }
      if (r2Slots[b] == 0) continue;
      const int lane = a * kSlots + b;
      row[lane / 64] |= uint64_t{1} << (lane % 64);
      column[b][lane / 64] |= uint64_t{1} << (lane % 64);
      *accepted += static_cast<uint64_t>(std::popcount(l1Slots)) *
                   static_cast<uint64_t>(std::popcount(static_cast<unsigned>(r2Slots[b])));
    }
    for (unsigned ks = l1Slots; ks != 0; ks &= ks - 1) {
      const int k = std::countr_zero(ks);
      lanes->byL1[k][0] |= row[0];
      lanes->byL1[k][1] |= row[1];
    }
  }
  for (int b = 0; b < kSlots; ++b) {
    if (r2Slots[b] <= 0) continue;
    for (unsigned js = static_cast<unsigned>(r2Slots[b]); js != 0; js &= js - 1) {
      const int j = std::countr_zero(js);
      lanes->byR2[j][0] |= column[b][0];
      lanes->byR2[j][1] |= column[b][1];
    }
  }
  return *accepted != 0;
}

namespace {

// The accepted lines of `object`, each distinct value of a range once with
// its number of slots when `bySlots`, or once alone when not.
uint64_t countLines(const ObjectValues& object, bool bySlots) {
  const Range& r1 = object.range(RangeId::kR1);
  const Range& r2 = object.range(RangeId::kR2);
  const Range& l1 = object.range(RangeId::kL1);
  const Range& l2 = object.range(RangeId::kL2);
  std::array<int32_t, kSlots> m1Table{}, m2Table{};
  for (int s = 0; s < kSlots; ++s) {
    m1Table[s] = static_cast<int32_t>(m1TableValue(r1[s]));
    m2Table[s] = static_cast<int32_t>(m2TableValue(l2[s]));
  }
  const std::vector<Counted> r1s = counted(r1), l2s = counted(l2);
  const std::vector<Counted> m1s = counted(m1Table), m2s = counted(m2Table);
  const std::vector<Counted> l1s = counted(l1), r2s = counted(r2);
  const auto weight = [bySlots](const Counted& c) { return bySlots ? c.slots : uint64_t{1}; };
  const auto within = [&](const std::vector<Counted>& values, std::pair<int64_t, int64_t> window) {
    uint64_t n = 0;
    for (const Counted& c : values) {
      if (c.value >= window.first && c.value <= window.second) n += weight(c);
    }
    return n;
  };
  uint64_t total = 0;
  for (const Counted& r1Value : r1s) {
    const auto r1Of = static_cast<int32_t>(r1Value.value);
    const int64_t offset = div32(kP1Dividend, r1Of);
    for (const Counted& l2Value : l2s) {
      const auto l2Of = static_cast<int32_t>(l2Value.value);
      const int64_t quotient = div32(l2Of, r1Of);
      for (const Counted& m2Value : m2s) {
        // At most one distinct m1 is the one asked.
        const int64_t asked = m2Value.value * quotient + offset;
        const auto m1Value = std::find_if(m1s.begin(), m1s.end(),
                                          [asked](const Counted& c) { return c.value == asked; });
        if (m1Value == m1s.end()) continue;
        const uint64_t l1Count = within(l1s, l1Window(r1Of, l2Of, m1Value->value));
        if (l1Count == 0) continue;
        const uint64_t r2Count = within(r2s, r2Window(r1Of, l2Of, m2Value.value));
        total += weight(r1Value) * weight(l2Value) * weight(*m1Value) * weight(m2Value) * l1Count *
                 r2Count;
      }
    }
  }
  return total;
}

}  // namespace

uint64_t ClosedFormSearch::count(const ObjectValues& object) {
  return countLines(object, true);
}

uint64_t ClosedFormSearch::distinctCount(const ObjectValues& object) {
  return countLines(object, false);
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
  const auto [low, high] = l1Window(r1, l2, m1);
  return slotsWithin(l1_, low, high);
}

void ClosedFormSearch::run(const KernelCallbacks& callbacks) const {
  alignas(64) int32_t products[kBlockLanes];
  for (int i = 0; i < kSlots; ++i) {
    callbacks.r1Started(callbacks.context, i);
    const int16_t* const of = lanesOf_.data() + i * kSlots;
    const bool any = std::any_of(of, of + kSlots, [](int16_t n) { return n >= 0; });
    if (any) std::fill(products, products + kBlockLanes, r1_[i]);
    for (int j = 0; j < kSlots; ++j) {
      for (int k = 0; any && k < kSlots; ++k) {
        for (int l = 0; l < kSlots; ++l) {
          if (of[l] < 0) continue;
          const Lanes& lanes = lanes_[static_cast<size_t>(of[l])];
          const uint64_t accepted[2] = {lanes.byL1[k][0] & lanes.byR2[j][0],
                                        lanes.byL1[k][1] & lanes.byR2[j][1]};
          if ((accepted[0] | accepted[1]) != 0) {
            callbacks.accepted(callbacks.context, i, j, k, l, products, accepted);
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
