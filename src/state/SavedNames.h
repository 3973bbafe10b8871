// The names of a saved state's records, in order, kept in large chunks of
// text instead of a string each: a list of a million names, most of them
// longer than a string holds without memory of its own, is read without an
// allocation per name. Each thread of a reading copies its names into
// chunks of its own, which never move once made.
//
//   SavedNames names;
//   readSavedStateNames(path, &names);
//   for (size_t n = 0; n < names.size(); ++n) write(names[n]);
#pragma once

#include <cstddef>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

namespace brevane {

class SavedNames {
 public:
  size_t size() const { return count_; }
  /// The name of record `n`.
  std::string_view operator[](size_t n) const { return {places_[n].begin, places_[n].length}; }

  /// Room for `names` names, before any is added; answers the memory their
  /// places take, not yet touched.
  std::span<std::byte> reserve(size_t names);
  /// Adds `name` after the others.
  void push_back(std::string_view name);
  /// Makes the names `names` in all, those not added yet to be placed by
  /// `threads` threads, each before it is read.
  void resize(size_t names, unsigned threads);
  /// Places `name` as name `n`, made by resize, in the chunks of `thread`;
  /// called from several threads at once, each with its own `thread` and
  /// its own names.
  void place(size_t n, unsigned thread, std::string_view name);
  void clear();

 private:
  // Where a name is: trivial, so that room for a million is not filled
  // before the threads fill it.
  struct Place {
    const char* begin;
    size_t length;
  };
  // The chunks that one thread copies names into.
  struct Chunks {
    std::vector<std::unique_ptr<char[]>> made;
    char* free = nullptr;
    size_t room = 0;
    // A copy of `name` in the last chunk, or in a new one.
    Place keep(std::string_view name);
  };

  std::vector<Chunks> chunks_;
  std::unique_ptr<Place[]> places_;
  size_t count_ = 0;
  size_t room_ = 0;
};

}  // namespace brevane
