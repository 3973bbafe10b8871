// What `brevane sweep --ranges` and `brevane nearest --ranges` write: two
// ranges moved at once (search/PairShifts.h), as a map for a person or as
// CSV, and the nearest pair in one sentence; and the advice that points an
// object no single range balances to the best pair of all ranges and the
// command that saves it, which plain `nearest`, `solve` and the console's
// notes give in the same words.
#pragma once

#include <string>
#include <vector>

#include "registry/AppData.h"
#include "search/PairShifts.h"

namespace brevane::report {

/// "R1 by -3 with L1 by +40,000 (3 + 40 steps) balances: 8 lines, 8
/// distinct"; for kObject "the object balances as it is: ...", for kNone
/// "no pair of R1 and L1 within 100 steps each balances".
std::string pairSentence(search::PairRange a, search::PairRange b, const search::NearestPair& pair,
                         int steps);

/// The steps each way within which the advice looks, as nearest --ranges's
/// own default.
inline constexpr int kPairAdviceSteps = 100;

/// "two ranges at once: R1 by -3 with L1 by +40,000 (3 + 40 steps)
/// balances: 8 lines, 8 distinct (brevane nearest site --ranges r1,l1 --into
/// NEW saves it)", `best` being bestPairOfAllRanges's within
/// kPairAdviceSteps, --by added where a range's own step (slot 1 less slot
/// 0) is not the one the pair was found in; "two ranges at once: no pair of
/// ranges within 100 steps each balances" when none does; empty when the
/// object balances. The command is one to paste into a shell (shellWord),
/// with `-s stateFile` when the saved state is not the default one (empty).
std::string pairAdvice(const AppData& object, const search::RangesPair& best,
                       std::string_view stateFile = {});

/// The same, the best pair found here.
std::string pairAdvice(const AppData& object, std::string_view stateFile = {});

/// The map: rows A's shifts, columns B's, each cell its distinct lines ("."
/// where none is accepted, "x" where the shift is not possible), the
/// object's cell in brackets; a legend, the notes of slots that hold 0, and
/// the pair of fewest steps within the map.
std::string pairSweepText(const AppData& object, search::PairRange a, search::PairRange b,
                          int steps, const std::vector<search::PairRow>& rows);

/// "range_a,shift_a,range_b,shift_b,accepted,distinct,note", a row per cell
/// in the rows' order; counts empty and the note saying why where the shift
/// is not possible.
std::string pairSweepCsv(search::PairRange a, search::PairRange b,
                         const std::vector<search::PairRow>& rows);

/// nearest --ranges as text: what the object accepts and the pair's sentence.
std::string nearestPairText(const AppData& object, uint64_t accepted, search::PairRange a,
                            search::PairRange b, const search::NearestPair& pair, int steps);

/// "range_a,range_b,kind,shift_a,shift_b,accepted,distinct,note" and one
/// row: kind nearest, object (shifts 0) or none (shifts and counts empty,
/// the note saying so).
std::string nearestPairCsv(search::PairRange a, search::PairRange b,
                           const search::NearestPair& pair, int steps);

}  // namespace brevane::report
