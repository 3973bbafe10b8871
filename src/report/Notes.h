// The notes that tell a person what an answer did: what a fill kept, where a
// search's divisors hold 0, which stored name was meant, and what an object
// holds beyond its value table. The console shows them at a terminal and the
// command line on standard error, in the same words. Each answers the note's
// text, or the empty text when there is nothing to say.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "data/TextRules.h"
#include "registry/AppData.h"
#include "registry/Controler.h"
#include "registry/NearestCandidate.h"

namespace brevane {

/// "N objects", "1 object".
std::string objectCount(size_t count);

/// After a fill of `object`'s range `range` from `low` to `high` by
/// `step`: "note: R1 holds 1..11 (11 values); the range 1..100 by 1 covers
/// 100" when the fill kept fewer values than the range covers, "note: R1 is
/// unchanged: its low value 50 is above its high value 10" when it stored
/// none.
std::string fillNote(const AppData& object, RangeId range, int32_t low, int32_t high, int32_t step);

/// After a fill of `object`'s range `range` that stored `stored` values
/// (1 to 10) into an object that had values before: "note: R2 slots 3..11
/// keep 200000..600000 from before; the search takes all eleven" (the first
/// and the last kept value). Empty when the fill reached every slot. For a
/// new object (`hadValues` false), whose other slots hold 0: "note: R2 slots
/// 2..11 hold 0; the search takes all eleven (a step of 0 fills all eleven
/// with one value)".
std::string keptSlotsNote(const AppData& object, RangeId range, int stored, bool hadValues = true);

/// "R1 holds 0 in 10 of its 11 values" for `range`, or the empty text when
/// it holds no 0.
std::string zerosIn(const AppData& object, RangeId range);

/// "note: R1 holds 0 in 10 of its 11 values; a search needs no 0 in R1 or L2"
/// for `range` (R1 or L2) when it holds a 0.
std::string zeroNote(const AppData& object, RangeId range);

/// The notes of both divisors, R1 and L2, one a line.
std::string zeroNotes(const AppData& object);

/// "note: no object is named NAME", with "; did you mean OTHER?" for the
/// stored name nearest to it (NearestCandidate's, within kNameSlipEdits);
/// empty when an object has the name.
std::string missingNameNote(const Controler& registry, const std::string& name);

/// After a search of `object` that accepted nothing: up to three notes
/// "note: r1 11 and L2 4501 balance with L1 in 449,209..453,709 and r2 in
/// 244,837..644,835" and "note: brevane solve NAME lists all", or the one
/// note of why no L1 and r2 can balance. `object` must have no 0 in R1 or L2.
std::string balanceNotes(const AppData& object);

/// After a search that accepted nothing, the smallest shift of one range
/// that balances: "note: moving L1 by +1,250 would balance (brevane nearest
/// NAME)"; empty when no range has one. `object` has no 0 in R1 or L2.
std::string nearestNote(const AppData& object);

/// "; did you mean OTHER?" for the name of `stored` nearest to `typed`
/// (NearestCandidate's), escaped for a terminal; empty when there is none.
template <typename Names>
std::string didYouMean(const std::string& typed, const Names& stored) {
  const std::string meant = nearestCandidate(typed, stored, kNameSlipEdits);
  return meant.empty() ? "" : "; did you mean " + nameText(meant) + "?";
}

/// "note: downdrift r; left 250, right -40, gross 7".
std::string objectNote(const AppData& object);

}  // namespace brevane
