// What `brevane sweep` and `brevane nearest` write: the accepted counts with
// one range moved (search/RangeShifts.h), and how far each range must or may
// move, as text for a person or as CSV.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "registry/AppData.h"
#include "search/RangeShifts.h"

namespace brevane::report {

/// One range's sweep: which range, the step its shifts are made of, the rows.
struct RangeSweep {
  RangeId range;
  int64_t step;
  std::vector<search::SweepRow> rows;
};

/// "R2's 9 slots that hold 0 move too": said once per range that a shift
/// moves with slots holding 0; empty when it holds none.
std::string zeroSlotsNote(const Range& range, RangeId id);

/// What a copy moved by `shift` holds where `range` held 0: "L1's slots
/// 3..11 held 0 and now hold -16291"; empty when no slot held 0 or nothing
/// moved.
std::string movedZerosText(const Range& range, RangeId id, int64_t shift);

/// "L1: accepts from -1 to +3 steps of 1,000, most (4 distinct) from 0 to +2", or
/// "L1: accepts nothing from -10 to +10 steps of 1,000".
std::string sweepSummary(const RangeSweep& sweep);

/// The text form: a small table per range, the row of the object itself
/// marked, and its summary line.
std::string sweepText(const AppData& object, const std::vector<RangeSweep>& sweeps);

/// The CSV form: "range,shift,accepted,distinct,note", a row per range and
/// shift; where the shift is not possible the counts are empty and the note
/// says why, else the note is empty.
std::string sweepCsv(const std::vector<RangeSweep>& sweeps);

/// One range's answer of nearest.
struct RangeNearest {
  RangeId range;
  search::NearestShift shift;
};

/// One line for one range: "L1 may move from -1,791 to +3,709 and still
/// balance", "L1 must move by +1,250 to balance: ...", or why none does.
std::string nearestLine(const AppData& object, const RangeNearest& nearest);

/// The text form: what the object accepts, then a line per range.
std::string nearestText(const AppData& object, uint64_t accepted,
                        const std::vector<RangeNearest>& answers);

/// The CSV form: "range,kind,low,high,accepted,distinct,note", a row per
/// range; the note says why for kind none, and is empty otherwise.
std::string nearestCsv(const std::vector<RangeNearest>& answers);

}  // namespace brevane::report
