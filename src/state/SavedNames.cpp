#include "state/SavedNames.h"

#include <algorithm>
#include <cstring>

namespace brevane {

namespace {
// A chunk holds some thousands of names; a longer name gets a chunk of its own.
constexpr size_t kChunkBytes = size_t{64} << 10;
}  // namespace

SavedNames::Place SavedNames::Chunks::keep(std::string_view name) {
  if (name.size() > room) {
    const size_t bytes = std::max(kChunkBytes, name.size());
    made.push_back(std::make_unique_for_overwrite<char[]>(bytes));
    free = made.back().get();
    room = bytes;
  }
  // An empty name may have no chunk to point into: it is empty wherever it points.
  const Place kept{free, name.size()};
  if (!name.empty()) std::memcpy(free, name.data(), name.size());
  free += name.size();
  room -= name.size();
  return kept;
}

std::span<std::byte> SavedNames::reserve(size_t names) {
  if (names > room_) {
    auto more = std::make_unique_for_overwrite<Place[]>(names);
    std::copy(places_.get(), places_.get() + count_, more.get());
    places_ = std::move(more);
    room_ = names;
  }
  return {reinterpret_cast<std::byte*>(places_.get()), room_ * sizeof(Place)};
}

void SavedNames::push_back(std::string_view name) {
  if (count_ == room_) reserve(std::max<size_t>(16, 2 * room_));
  if (chunks_.empty()) chunks_.emplace_back();
  places_[count_++] = chunks_.front().keep(name);
}

void SavedNames::resize(size_t names, unsigned threads) {
  reserve(names);
  if (chunks_.size() < threads) chunks_.resize(threads);
  count_ = names;
}

void SavedNames::place(size_t n, unsigned thread, std::string_view name) {
  places_[n] = chunks_[thread].keep(name);
}

void SavedNames::clear() {
  chunks_.clear();
  count_ = 0;
}

}  // namespace brevane
