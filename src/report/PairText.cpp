/*
 * Turns the results of moving two ranges at once into sentences, a terminal map and CSV.
 * pairSentence is the shared wording: the advice, the map's last line, the nearest text and the
 * CSV's note for a pair not found go through it, so they agree. pairSweepText and pairSweepCsv
 * read the rows of a sweep already made, while one overload of pairAdvice runs a search itself.
 * Nothing here changes the object; the advice only spells out a command that would save the
 * result.
 */
#include "report/PairText.h"

#include <algorithm>
#include <cctype>
#include <optional>

#include "data/NumberText.h"
#include "data/TextRules.h"
#include "report/ChangeText.h"
#include "search/RangeShifts.h"
#include "search/SearchArithmetic.h"

namespace brevane::report {

namespace {

using search::NearestPair;
using search::PairRange;
using search::PairRow;

std::string label(RangeId range) {
  return std::string(labelOf(range));
}

int magnitude(int value) {
  return value < 0 ? -value : value;
}

// Only a count of exactly 1 is singular, so 0 reads as "0 lines, 0 distinct".
std::string linesText(uint64_t accepted, uint64_t distinct) {
  return withThousands(accepted) + (accepted == 1 ? " line, " : " lines, ") +
         withThousands(distinct) + " distinct";
}

// The sign is dropped: a step of -5 reads as "steps of 5".
std::string stepsText(int64_t step) {
  return "steps of " + withThousands(static_cast<uint64_t>(step < 0 ? -step : step));
}

// "r1", as --ranges takes it.
std::string optionWord(RangeId range) {
  std::string word = label(range);
  // The cast to unsigned char is needed because std::tolower is undefined for a negative char.
  for (char& c : word) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return word;
}

// The command that saves the pair: --ranges alone where it takes each
// range's own step as `best` does (slot 1 less slot 0), --by where that
// step is 0 or below.
std::string savingCommand(const AppData& object, const search::RangesPair& best,
                          std::string_view stateFile) {
  // The object's name and the state file go through shellWord because the command is meant to be
  // pasted into a shell.
  std::string command = "brevane nearest " + shellWord(object.getName()) + " --ranges " +
                        optionWord(best.a.range) + "," + optionWord(best.b.range);
  if (!stateFile.empty()) command += " -s " + shellWord(stateFile);
  const auto own = [&](const PairRange& range) {
    return search::rangeStep(object.values().range(range.range)) == range.step;
  };
  // One differing step is enough to write both, in the order of --ranges: with steps 5 and 1,
  // where only the second is not its range's own, this adds --by 5,1.
  if (!own(best.a) || !own(best.b)) {
    command += " --by " + std::to_string(best.a.step) + "," + std::to_string(best.b.step);
  }
  // NEW is left for the person to replace with a name.
  return command + " --into NEW";
}

// One range of a pair as the sentence names it: "R1 by -3", or "R1 as it
// is" where the pair leaves it ("R1 by 0" reads as a move).
std::string moved(RangeId range, int64_t shift) {
  return shift == 0 ? label(range) + " as it is" : label(range) + " by " + signedText(shift);
}

// Right-aligned in `width` characters.
std::string column(const std::string& text, size_t width) {
  // Text that is too long is returned whole rather than cut, so a wide value pushes its line to
  // the right but loses no digit.
  return text.size() >= width ? text : std::string(width - text.size(), ' ') + text;
}

// A cell of the map: its distinct lines, shortened to stay in its column.
std::string cellText(const PairRow& row) {
  // An empty count, a pair that is not possible, has to be caught before the count is read; it
  // differs from a count of 0, which is shown as a dot.
  if (!row.counts.accepted) return "x";
  if (*row.counts.accepted == 0) return ".";
  const uint64_t distinct = row.counts.distinct.value_or(0);
  if (distinct < 1000) return std::to_string(distinct);
  // Whole division cuts rather than rounds: 1,999 shows as 1k and 2,500,000 as 2M.
  if (distinct < 1000000) return std::to_string(distinct / 1000) + "k";
  return std::to_string(distinct / 1000000) + "M";
}

}  // namespace

// The shifts are amounts added to the ranges, while i and j count steps: shiftA -3 with i -1, and
// shiftB 0 with j 0, reads "R1 by -3 with L1 as it is (1 + 0 steps)". The steps argument matters
// only when no pair was found, as the limit that was tried.
std::string pairSentence(PairRange a, PairRange b, const NearestPair& pair, int steps) {
  switch (pair.kind) {
    case NearestPair::kObject:
      return "the object balances as it is: " + linesText(pair.accepted, pair.distinct);
    case NearestPair::kNearest:
      return moved(a.range, pair.shiftA) + " with " + moved(b.range, pair.shiftB) + " (" +
             std::to_string(magnitude(pair.i)) + " + " + std::to_string(magnitude(pair.j)) +
             " steps) balances: " + linesText(pair.accepted, pair.distinct);
    case NearestPair::kNone:
      break;
  }
  return search::noPairText(a.range, b.range, steps);
}

// An object that already balances gets an empty string, as there is nothing to advise. The pair in
// best should come from a search within kPairAdviceSteps, since the text names that limit when
// none was found.
std::string pairAdvice(const AppData& object, const search::RangesPair& best,
                       std::string_view stateFile) {
  const std::string head = "two ranges at once: ";
  switch (best.pair.kind) {
    case NearestPair::kObject:
      return {};
    case NearestPair::kNearest:
      return head + pairSentence(best.a, best.b, best.pair, kPairAdviceSteps) + " (" +
             savingCommand(object, best, stateFile) + " saves it)";
    case NearestPair::kNone:
      break;
  }
  return head + "no pair of ranges within " +
         withThousands(static_cast<uint64_t>(kPairAdviceSteps)) + " steps each balances";
}

// Searches all pairs of ranges first; a caller that already holds the best pair can use the other
// overload and spare that work.
std::string pairAdvice(const AppData& object, std::string_view stateFile) {
  return pairAdvice(object, search::bestPairOfAllRanges(object.values(), kPairAdviceSteps),
                    stateFile);
}

// rows must hold (2 * steps + 1) squared entries, a's steps outermost and b's within, both from
// -steps up. With steps 2 that is 25 rows, the first for (-2, -2) and the object itself at index
// 12.
std::string pairSweepText(const AppData& object, PairRange a, PairRange b, int steps,
                          const std::vector<PairRow>& rows) {
  std::string text = nameText(object.getName()) + ": the distinct lines accepted with " +
                     label(a.range) + " and " + label(b.range) +
                     " moved, the others as they are\n\n";
  constexpr size_t kCell = 5;
  // The corner is 9 wide like the row labels below, so that the headings stand over their cells.
  text += column(label(a.range) + " \\ " + label(b.range), 9);
  for (int j = -steps; j <= steps; ++j) text += column(signedText(j), kCell);
  text += "\n";
  std::optional<PairRow> best;
  size_t at = 0;
  for (int i = -steps; i <= steps; ++i) {
    text += column(signedText(i), 9);
    // at runs on across the lines and is never reset, which is what ties each cell to its entry in
    // rows.
    for (int j = -steps; j <= steps; ++j, ++at) {
      const PairRow& row = rows[at];
      const std::string cell = cellText(row);
      text += column(i == 0 && j == 0 ? "[" + cell + "]" : cell, kCell);
      // Leaves out both the cells that are not possible and those that accepted nothing; among the
      // others betterPair decides.
      if (row.counts.accepted.value_or(0) > 0 && (!best || search::betterPair(row, *best))) {
        best = row;
      }
    }
    text += "\n";
  }
  text += "rows: " + label(a.range) + " by " + stepsText(a.step) + "; columns: " + label(b.range) +
          " by " + stepsText(b.step) + "\n";
  text +=
      "a cell: its distinct lines (k thousands, M millions), . none accepted,\n"
      "x not possible, [ ] the object\n";
  // Why the cells marked x are not possible, each reason once.
  std::vector<std::string> notes;
  for (const PairRow& row : rows) {
    // Many cells can share one reason, so the notes are gathered in the order they first appear
    // and repeats are passed over.
    if (!row.counts.note.empty() &&
        std::find(notes.begin(), notes.end(), row.counts.note) == notes.end()) {
      notes.push_back(row.counts.note);
    }
  }
  for (const std::string& note : notes) text += "x: " + note + "\n";
  // Zeros are looked for in the object's stored values, before any move, and only in the two
  // ranges of the map.
  for (const PairRange& range : {a, b}) {
    const std::string zeros = zeroSlotsNote(object.values().range(range.range), range.range);
    if (!zeros.empty()) text += zeros + "\n";
  }
  // Where no cell accepted a line, a default NearestPair is passed on in place of a found one.
  const NearestPair pair = best ? search::pairOf(*best) : NearestPair{};
  text += "fewest steps in the map: " + pairSentence(a, b, pair, steps) + "\n";
  return text;
}

// Numbers are written without thousands separators, whose commas would split the fields. A missing
// count leaves its field empty, which keeps it apart from a 0.
std::string pairSweepCsv(PairRange a, PairRange b, const std::vector<PairRow>& rows) {
  std::string csv = "range_a,shift_a,range_b,shift_b,accepted,distinct,note\n";
  for (const PairRow& row : rows) {
    csv += label(a.range) + "," + std::to_string(row.shiftA) + "," + label(b.range) + "," +
           std::to_string(row.shiftB) + "," +
           (row.counts.accepted ? std::to_string(*row.counts.accepted) : std::string()) + "," +
           (row.counts.distinct ? std::to_string(*row.counts.distinct) : std::string()) + "," +
           csvField(row.counts.note) + "\n";
  }
  return csv;
}

// accepted belongs to the object as it stands; the count for the moved pair comes from pair and
// appears in the sentence.
std::string nearestPairText(const AppData& object, uint64_t accepted, PairRange a, PairRange b,
                            const NearestPair& pair, int steps) {
  return nameText(object.getName()) + ": " + withThousands(accepted) + " of " +
         withThousands(search::kCombinations) + " combinations accepted\n" +
         pairSentence(a, b, pair, steps) + "\n";
}

// Writes a header and a single row of eight fields for each kind. A found pair fills the numbers
// and leaves the note empty; for kNone the five commas skip both shifts and both counts, and the
// sentence becomes the note.
std::string nearestPairCsv(PairRange a, PairRange b, const NearestPair& pair, int steps) {
  std::string csv = "range_a,range_b,kind,shift_a,shift_b,accepted,distinct,note\n" +
                    label(a.range) + "," + label(b.range) + ",";
  switch (pair.kind) {
    case NearestPair::kNearest:
    case NearestPair::kObject:
      csv += std::string(pair.kind == NearestPair::kNearest ? "nearest" : "object") + "," +
             std::to_string(pair.shiftA) + "," + std::to_string(pair.shiftB) + "," +
             std::to_string(pair.accepted) + "," + std::to_string(pair.distinct) + ",\n";
      break;
    case NearestPair::kNone:
      csv += "none,,,,," + csvField(pairSentence(a, b, pair, steps)) + "\n";
      break;
  }
  return csv;
}

}  // namespace brevane::report
