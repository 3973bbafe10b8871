/*
 * Builds the texts of the console's notes from an object or the registry and leaves the printing
 * to the caller. An empty string means there is nothing to say. The fill and zero notes read the
 * object's ranges as they stand, so they belong after an edit has been stored. The missing-name
 * note walks the registry's slots in order.
 */
#include "console/Notes.h"

#include <algorithm>
#include <cctype>
#include <vector>

namespace brevane {

namespace {

// The range a fill indicator names; L1 for any number but kR1, kR2 and kL2.
RangeId rangeIdOf(int indicator) {
  return rangeOfIndicator(indicator).value_or(RangeId::kL1);
}

const int32_t* rangeOf(const AppData& object, int indicator) {
  return object.values().range(rangeIdOf(indicator)).data();
}

// The name folded for a loose comparison: lower case, blanks dropped.
std::string folded(const std::string& name) {
  std::string out;
  // The characters go through unsigned char because isspace and tolower are undefined for negative
  // values.
  for (unsigned char c : name) {
    if (!std::isspace(c)) out += static_cast<char>(std::tolower(c));
  }
  return out;
}

// The edit distance between `a` and `b`, counted no further than `limit` + 1.
size_t editDistance(const std::string& a, const std::string& b, size_t limit) {
  // Each edit changes the length by at most one, so a length gap above the limit settles the
  // answer without a table. The larger size comes first because unsigned subtraction would wrap.
  if ((a.size() > b.size() ? a.size() - b.size() : b.size() - a.size()) > limit) return limit + 1;
  std::vector<size_t> previous(b.size() + 1), current(b.size() + 1);
  // Row zero: building the first j characters of `b` from nothing takes j insertions.
  for (size_t j = 0; j <= b.size(); ++j) previous[j] = j;
  for (size_t i = 1; i <= a.size(); ++i) {
    current[0] = i;
    for (size_t j = 1; j <= b.size(); ++j) {
      // The cheapest of dropping a character of `a`, adding one of `b`, or matching the two, which
      // costs 1 when they differ.
      current[j] = std::min(
          {previous[j] + 1, current[j - 1] + 1, previous[j - 1] + (a[i - 1] == b[j - 1] ? 0 : 1)});
    }
    // The finished row becomes `previous`, which is why the result is read from there, also when
    // `a` is empty and the loop never runs.
    std::swap(previous, current);
  }
  return previous[b.size()];
}

}  // namespace

std::string rangeName(int indicator) {
  // Any number but the four ranges' is named as L2 has always been.
  return std::string(labelOf(rangeOfIndicator(indicator).value_or(RangeId::kL2)));
}

std::string fillNote(const AppData& object, int indicator, int32_t low, int32_t high,
                     int32_t step) {
  const int32_t* range = rangeOf(object, indicator);
  const std::string name = rangeName(indicator);
  if (low > high) {
    return "note: " + name + " is unchanged: its low value " + std::to_string(low) +
           " is above its high value " + std::to_string(high);
  }
  // A step of 0 or below repeats or descends: its range covers no count.
  if (step <= 0) return "";
  // Widened to 64 bits because high - low can exceed 32. For 100..1300 by 100 this gives 1200 /
  // 100 + 1 = 13, more than eleven slots can hold.
  const int64_t covers = (int64_t{high} - low) / step + 1;
  const int stored = fillCount(low, high, step);
  if (covers <= stored) return "";
  return "note: " + name + " holds " + std::to_string(range[0]) + ".." +
         std::to_string(range[stored - 1]) + " (" + std::to_string(stored) +
         " values); the range " + std::to_string(low) + ".." + std::to_string(high) + " by " +
         std::to_string(step) + " covers " + std::to_string(covers);
}

std::string zerosIn(const AppData& object, int indicator) {
  const int32_t* values = rangeOf(object, indicator);
  const long zeros = std::count(values, values + AppData::kSlots, 0);
  if (zeros == 0) return "";
  return rangeName(indicator) + " holds 0 in " + std::to_string(zeros) + " of its 11 values";
}

std::string zeroNote(const AppData& object, int indicator) {
  const std::string zeros = zerosIn(object, indicator);
  return zeros.empty() ? "" : "note: " + zeros + "; a search needs no 0 in R1 or L2";
}

std::string zeroNotes(const AppData& object) {
  std::string notes = zeroNote(object, kR1);
  const std::string l2 = zeroNote(object, kL2);
  // The line break goes in only between two notes, so a single one stands without a blank line.
  if (!notes.empty() && !l2.empty()) notes += "\n";
  return notes + l2;
}

std::string missingNameNote(const Controler& registry, const std::string& name) {
  if (registry.slotOf(name) >= 0) return "";
  std::string note = "note: no object is named " + name;
  const std::string loose = folded(name);
  for (int slot = 0; slot < registry.getCount(); ++slot) {
    const std::string stored = registry.copyOf(slot).getName();
    // Folding lets "Pier 1" match "pier1"; otherwise up to two edits between the unfolded names
    // are accepted. The lowest matching slot wins, even if a later name is closer.
    if (folded(stored) == loose || editDistance(stored, name, 2) <= 2) {
      return note + "; did you mean " + stored + "?";
    }
  }
  return note;
}

std::string objectNote(const AppData& object) {
  return "note: downdrift " + object.getDirection() + "; " + volumesText(object.values().volumes);
}

}  // namespace brevane
