/*
 * Words short notes about an object's stored ranges, a name that is not found and the ways an
 * object could balance. The functions keep no state and change nothing; most return an empty
 * string as the sign that no note is due, which callers can test. The two notes on fills read the
 * slots back from the object, so they must be called after the fill has been stored.
 */
#include "report/Notes.h"

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

#include "data/NumberText.h"
#include "data/TextRules.h"
#include "search/BalanceWindows.h"
#include "search/RangeShifts.h"

namespace brevane {

std::string objectCount(size_t count) {
  return std::to_string(count) + (count == 1 ? " object" : " objects");
}

std::string fillNote(const AppData& object, RangeId range, int32_t low, int32_t high,
                     int32_t step) {
  const Range& values = object.values().range(range);
  const std::string name(labelOf(range));
  // Tested before the step, so a reversed range is reported whatever its step is.
  if (low > high) {
    return "note: " + name + " is unchanged: its low value " + std::to_string(low) +
           " is above its high value " + std::to_string(high);
  }
  // A step of 0 or below repeats or descends: its range covers no count.
  if (step <= 0) return "";
  // Widened to 64 bits because high less low can exceed an int32_t. The division drops a last
  // partial step: 1..10 by 4 covers 3 values, 1, 5 and 9.
  const int64_t covers = (int64_t{high} - low) / step + 1;
  const int stored = fillCount(low, high, step);
  if (covers <= stored) return "";
  return "note: " + name + " holds " + std::to_string(values[0]) + ".." +
         std::to_string(values[static_cast<size_t>(stored - 1)]) + " (" + std::to_string(stored) +
         " values); the range " + std::to_string(low) + ".." + std::to_string(high) + " by " +
         std::to_string(step) + " covers " + std::to_string(covers);
}

std::string keptSlotsNote(const AppData& object, RangeId range, int stored, bool hadValues) {
  // With nothing stored, or all eleven slots filled, there is no boundary between new and older
  // values to tell of.
  if (stored <= 0 || stored >= kSlots) return "";
  const Range& values = object.values().range(range);
  // Slots are counted from 1 in the note and from 0 in the array, so after 2 stored values the
  // first kept one is values[2], called slot 3.
  const int32_t first = values[static_cast<size_t>(stored)];
  const int32_t last = values[kSlots - 1];
  const std::string label(labelOf(range));
  const std::string kept =
      first == last ? std::to_string(first) : std::to_string(first) + ".." + std::to_string(last);
  // With 10 values stored only slot 11 is left, which turns the wording to the singular.
  const bool one = stored + 1 == kSlots;
  const std::string slots = one ? " slot 11 " : " slots " + std::to_string(stored + 1) + "..11 ";
  if (!hadValues) {
    // A range of one value throughout holds nothing unlooked-for.
    if (std::all_of(values.begin(), values.end(), [first](int32_t v) { return v == first; })) {
      return "";
    }
    return "note: " + label + slots + (one ? "holds " : "hold ") + kept +
           "; the search takes all eleven (a step of 0 fills all eleven with one value)";
  }
  return "note: " + label + slots + (one ? "keeps " : "keep ") + kept +
         " from before; the search takes all eleven";
}

std::string zerosIn(const AppData& object, RangeId range) {
  const Range& values = object.values().range(range);
  const long zeros = std::count(values.begin(), values.end(), 0);
  if (zeros == 0) return "";
  return std::string(labelOf(range)) + " holds 0 in " + std::to_string(zeros) + " of its 11 values";
}

std::string zeroNote(const AppData& object, RangeId range) {
  const std::string zeros = zerosIn(object, range);
  return zeros.empty() ? "" : "note: " + zeros + "; a search needs no 0 in R1 or L2";
}

std::string zeroNotes(const AppData& object) {
  std::string notes = zeroNote(object, RangeId::kR1);
  const std::string l2 = zeroNote(object, RangeId::kL2);
  // The line break goes in only between two notes, so a single note has none at its end.
  if (!notes.empty() && !l2.empty()) notes += "\n";
  return notes + l2;
}

std::string missingNameNote(const Controler& registry, const std::string& name) {
  // A slot of 0 or above means that the name is stored and no note is needed.
  if (registry.slotOf(name) >= 0) return "";
  NearestCandidate nearest(name, kNameSlipEdits);
  for (int slot = 0; slot < registry.getCount(); ++slot) nearest.consider(registry.nameAt(slot));
  const std::string& meant = nearest.meant();
  return "note: no object is named " + nameText(name) +
         (meant.empty() ? "" : "; did you mean " + nameText(meant) + "?");
}

std::string balanceNotes(const AppData& object) {
  const search::BalanceSolution solution = search::solveBalance(object.values());
  if (solution.windows.empty()) return "note: " + search::noBalanceReason(solution);
  std::string notes;
  // Shows at most three windows, each ending its own line; the closing note follows without a line
  // break, and is added even when fewer than three exist.
  for (size_t n = 0; n < std::min<size_t>(solution.windows.size(), 3); ++n) {
    const search::BalanceWindow& w = solution.windows[n];
    notes += "note: r1 " + std::to_string(w.r1) + " and L2 " + std::to_string(w.l2) +
             " balance with L1 in " + search::windowText(w.l1Low, w.l1High) + " and r2 in " +
             search::windowText(w.r2Low, w.r2High) + "\n";
  }
  return notes + "note: brevane solve " + nameText(object.getName()) + " lists all";
}

std::string nearestNote(const AppData& object) {
  std::optional<std::pair<RangeId, int64_t>> best;
  const auto magnitude = [](int64_t shift) { return shift < 0 ? -shift : shift; };
  for (const RangeInfo& range : kRanges) {
    const search::NearestShift shift = search::nearestShift(object.values(), range.id);
    if (shift.kind != search::NearestShift::kNearest) continue;
    // Compares sizes without sign but keeps the signed shift for the text: +250 beats -300. On a
    // tie the range that comes earlier in kRanges stays.
    if (!best || magnitude(shift.low) < magnitude(best->second)) best = {range.id, shift.low};
  }
  if (!best) return "";
  return "note: moving " + std::string(labelOf(best->first)) + " by " + signedText(best->second) +
         " would balance (brevane nearest " + nameText(object.getName()) + ")";
}

std::string objectNote(const AppData& object) {
  return "note: downdrift " + object.getDirection() + "; " + volumesText(object.values().volumes);
}

}  // namespace brevane
