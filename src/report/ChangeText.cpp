/*
 * Words the results of moving ranges, as text for a person and as CSV. Sweeps go through
 * sweepText, with sweepSummary closing each table, or through sweepCsv; nearest shifts go through
 * nearestText, which writes one nearestLine per range, or through nearestCsv. The summaries rest
 * on runsWhere, which folds neighbouring rows into runs, and runsText, which puts the runs into
 * words. Nothing is searched for or stored here: the functions read finished rows and answers, and
 * the object is needed for its name and its ranges' values.
 */
#include "report/ChangeText.h"

#include <algorithm>
#include <bit>
#include <cstdio>

#include "data/NumberText.h"
#include "data/TextRules.h"
#include "search/SearchArithmetic.h"

namespace brevane::report {

namespace {

std::string label(RangeId range) {
  return std::string(labelOf(range));
}

// A step can be negative; -1,000 and 1,000 both read as "steps of 1,000".
uint64_t magnitude(int64_t value) {
  return value < 0 ? static_cast<uint64_t>(-value) : static_cast<uint64_t>(value);
}

// Right-aligned in `width` characters.
std::string column(const std::string& text, size_t width) {
  // A text wider than its column is kept whole and pushes the row out, so no digit is lost.
  return text.size() >= width ? text : std::string(width - text.size(), ' ') + text;
}

std::string stepsOf(int64_t step) {
  return "steps of " + withThousands(magnitude(step));
}

// The eleven values of `range`, moved by `shift`.
std::string movedValues(const Range& range, int64_t shift) {
  std::string text;
  for (int32_t value : range) {
    if (!text.empty()) text += ", ";
    // Widened to 64 bits before the sum, so that a value near the end of the 32-bit range does not
    // wrap: 2,147,483,000 moved by 1,000 prints 2147484000.
    text += std::to_string(int64_t{value} + shift);
  }
  return text;
}

// Shifts side by side, from the k of the first to the k of the last.
struct ShiftRun {
  int from;
  int to;
};

// The runs of adjacent rows that `holds`, in the rows' order.
template <typename Holds>
std::vector<ShiftRun> runsWhere(const std::vector<search::SweepRow>& rows, Holds holds) {
  std::vector<ShiftRun> runs;
  bool inRun = false;
  for (const search::SweepRow& row : rows) {
    // A row that fails closes the run, and the next one that holds opens another. If k -4, 0, 4
    // and 5 hold, the runs are -4..-4, 0..0 and 4..5. The rows must come in order of k for a run
    // to mean adjacent shifts.
    if (!holds(row)) {
      inRun = false;
    } else if (inRun) {
      runs.back().to = row.k;
    } else {
      runs.push_back({row.k, row.k});
      inRun = true;
    }
  }
  return runs;
}

// "at -4", "from -4 to +4", or the runs one by one: "at -4, 0, and +4 to +5".
std::string runsText(const std::vector<ShiftRun>& runs) {
  const auto runText = [](const ShiftRun& run, const char* between) {
    return run.from == run.to ? signedText(run.from)
                              : signedText(run.from) + between + signedText(run.to);
  };
  // One run of several shifts reads "from"; a lone shift or a list of runs reads "at". The list
  // must not be empty, or the text would end after "at".
  if (runs.size() == 1 && runs.front().from != runs.front().to) {
    return "from " + runText(runs.front(), " to ");
  }
  std::string text = "at ";
  for (size_t n = 0; n < runs.size(); ++n) {
    // Two runs are joined by "and" without a comma; from three on, commas separate them and the
    // last has ", and ".
    if (n > 0) text += runs.size() == 2 ? " and " : n + 1 == runs.size() ? ", and " : ", ";
    text += runText(runs[n], " to ");
  }
  return text;
}

std::string linesText(uint64_t accepted, uint64_t distinct) {
  return withThousands(accepted) + (accepted == 1 ? " line, " : " lines, ") +
         withThousands(distinct) + " distinct";
}

}  // namespace

std::string zeroSlotsNote(const Range& range, RangeId id) {
  // zeroSlots gives a mask with one bit per slot, so the number of set bits is the number of slots
  // holding 0.
  const int zeros = std::popcount(search::zeroSlots(range));
  if (zeros == 0) return {};
  return label(id) + "'s " + std::to_string(zeros) +
         (zeros == 1 ? " slot that holds 0 moves too" : " slots that hold 0 move too");
}

std::string movedZerosText(const Range& range, RangeId id, int64_t shift) {
  const unsigned zeros = search::zeroSlots(range);
  // With a shift of 0 the slots still hold 0, and there is nothing to tell.
  if (zeros == 0 || shift == 0) return {};
  std::vector<ShiftRun> runs;
  for (int s = 0; s < kSlots; ++s) {
    if ((zeros >> s & 1u) == 0) continue;
    // A slot right after the last run lengthens it; a gap starts a new one. Zeros in slots 2 to
    // 10, counted from 0, make the single run 2..10, printed as 3..11.
    if (!runs.empty() && runs.back().to == s - 1) {
      runs.back().to = s;
    } else {
      runs.push_back({s, s});
    }
  }
  std::string slots;
  for (const ShiftRun& run : runs) {
    if (!slots.empty()) slots += ", ";
    // Slots counted from 1, as the command line's notes count them.
    slots += run.from == run.to ? std::to_string(run.from + 1)
                                : std::to_string(run.from + 1) + ".." + std::to_string(run.to + 1);
  }
  // Decided by the number of slots, not of runs: one run of nine slots still takes the plural.
  const bool one = std::popcount(zeros) == 1;
  return label(id) + (one ? "'s slot " : "'s slots ") + slots + " held 0 and now " +
         (one ? "holds " : "hold ") + std::to_string(shift);
}

std::string sweepSummary(const RangeSweep& sweep) {
  const std::vector<search::SweepRow>& rows = sweep.rows;
  const std::string head = label(sweep.range) + ": ";
  // Rows without a count are taken as 0 here, so a shift that is not possible breaks a run just as
  // one that accepts nothing does.
  const std::vector<ShiftRun> accepting =
      runsWhere(rows, [](const search::SweepRow& row) { return row.accepted.value_or(0) > 0; });
  if (accepting.empty()) {
    // Names the first and last k, so the sweep must have at least one row.
    return head + "accepts nothing from " + signedText(rows.front().k) + " to " +
           signedText(rows.back().k) + " " + stepsOf(sweep.step);
  }
  // Judged by the lines that differ: a fill's 0s moved into a window repeat
  // lines without adding any.
  uint64_t most = 0;
  for (const search::SweepRow& row : rows) most = std::max(most, row.distinct.value_or(0));
  // The greatest count may be reached at several separate places, and each is named. A row without
  // a distinct count does not equal any number and stays out.
  const std::vector<ShiftRun> mostRuns =
      runsWhere(rows, [most](const search::SweepRow& row) { return row.distinct == most; });
  // One run reads "from -1 to +3"; shifts apart are named one by one, and the
  // list's commas then want a semicolon before "most".
  const bool oneRun = accepting.size() == 1;
  const std::string where = oneRun ? "from " + signedText(accepting.front().from) + " to " +
                                         signedText(accepting.front().to)
                                   : runsText(accepting);
  // With shifts apart this reads, for example, "accepts at -4 and 0 steps of 1,000; most (4
  // distinct) at 0".
  return head + "accepts " + where + " " + stepsOf(sweep.step) + (oneRun ? ", " : "; ") + "most (" +
         withThousands(most) + " distinct) " + runsText(mostRuns);
}

std::string sweepText(const AppData& object, const std::vector<RangeSweep>& sweeps) {
  std::string text = nameText(object.getName()) +
                     ": the lines accepted with one range moved, the others as "
                     "they are\n";
  for (const RangeSweep& sweep : sweeps) {
    text += '\n';
    text += label(sweep.range) + ", by " + stepsOf(sweep.step) + ":\n";
    // The headings are 6, 15, 15 and 15 characters wide, the widths given to column() below;
    // change both together.
    text += "     k          shift       accepted       distinct\n";
    for (const search::SweepRow& row : sweep.rows) {
      // A shift that is not possible has its reason in place of both counts.
      const std::string counts = row.accepted
                                     ? column(withThousands(*row.accepted), 15) +
                                           column(withThousands(row.distinct.value_or(0)), 15)
                                     : "  not possible: " + row.note;
      text += column(signedText(row.k), 6) + column(signedText(row.shift), 15) + counts +
              (row.k == 0 ? "  (the object)" : "") + "\n";
    }
    text += sweepSummary(sweep) + "\n";
    const std::string zeros = zeroSlotsNote(object.values().range(sweep.range), sweep.range);
    if (!zeros.empty()) text += zeros + "\n";
  }
  return text;
}

std::string sweepCsv(const std::vector<RangeSweep>& sweeps) {
  std::string csv = "range,shift,accepted,distinct,note\n";
  for (const RangeSweep& sweep : sweeps) {
    for (const search::SweepRow& row : sweep.rows) {
      // Numbers are written without thousands separators, whose commas would split the field. The
      // shift is given in the range's units, not as k.
      csv += label(sweep.range) + "," + std::to_string(row.shift) + "," +
             (row.accepted ? std::to_string(*row.accepted) : std::string()) + "," +
             (row.distinct ? std::to_string(*row.distinct) : std::string()) + "," +
             csvField(row.note) + "\n";
    }
  }
  return csv;
}

std::string nearestLine(const AppData& object, const RangeNearest& nearest) {
  const search::NearestShift& shift = nearest.shift;
  const std::string name = label(nearest.range);
  // Said where the answer comes from a scan of steps, as the result then holds for that reach:
  // "(within 100 steps of 1,000)". With no scanned steps the remark is left out.
  const std::string scanned = shift.scannedSteps == 0
                                  ? std::string()
                                  : " (within " +
                                        withThousands(static_cast<uint64_t>(shift.scannedSteps)) +
                                        " " + stepsOf(shift.step) + ")";
  switch (shift.kind) {
    case search::NearestShift::kMargin:
      return name + " may move from " + signedText(shift.low) + " to " + signedText(shift.high) +
             " and still balance" + scanned;
    case search::NearestShift::kNearest: {
      const Range& range = object.values().range(nearest.range);
      const std::string zeros = zeroSlotsNote(range, nearest.range);
      // For a nearest shift, low is the shift itself, and the values listed are the range's own
      // with that shift added.
      return name + " must move by " + signedText(shift.low) + " to balance" + scanned + ": " +
             linesText(shift.accepted, shift.distinct) + ", its values then " +
             movedValues(range, shift.low) + (zeros.empty() ? "" : " (" + zeros + ")");
    }
    case search::NearestShift::kNone:
      break;
  }
  return name + ": no shift balances: " + shift.why;
}

std::string nearestText(const AppData& object, uint64_t accepted,
                        const std::vector<RangeNearest>& answers) {
  std::string text = nameText(object.getName()) + ": " + withThousands(accepted) + " of " +
                     withThousands(search::kCombinations) + " combinations accepted\n";
  for (const RangeNearest& answer : answers) text += nearestLine(object, answer) + "\n";
  return text;
}

std::string nearestCsv(const std::vector<RangeNearest>& answers) {
  std::string csv = "range,kind,low,high,accepted,distinct,note\n";
  for (const RangeNearest& answer : answers) {
    const search::NearestShift& shift = answer.shift;
    csv += label(answer.range) + ",";
    switch (shift.kind) {
      case search::NearestShift::kNearest:
      case search::NearestShift::kMargin:
        csv += std::string(shift.kind == search::NearestShift::kNearest ? "nearest" : "margin") +
               "," + std::to_string(shift.low) + "," + std::to_string(shift.high) + "," +
               std::to_string(shift.accepted) + "," + std::to_string(shift.distinct) + ",\n";
        break;
      case search::NearestShift::kNone:
        // Five commas leave low, high, accepted and distinct empty and put the reason in the
        // seventh field. The other kinds end in a comma for an empty note, so each row has seven
        // fields.
        csv += "none,,,,," + csvField(shift.why) + "\n";
        break;
    }
  }
  return csv;
}

}  // namespace brevane::report
