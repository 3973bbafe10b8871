// Two ranges of an object moved at once, from Python: the map of counts that
// `brevane sweep --ranges` writes and the nearest pair of `brevane nearest
// --ranges`, with the same fields as their CSV columns, and the pair saved
// as a new object through the session that brevane.save() uses.

#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "data/NameRule.h"
#include "python/Bindings.h"
#include "python/NumpyArrays.h"
#include "registry/AppData.h"
#include "search/PairShifts.h"
#include "search/RangeShifts.h"
#include "state/SavedStateFormat.h"

namespace brevane::python {

namespace {

// The limits in this text are set elsewhere: the default of 10 in the py::arg list and the top of
// 100 in the call of requireSteps. Changing one means changing the text as well.
constexpr const char* kSweepPairDoc =
    R"(sweep_pair(a, b, steps=10, by=None) -> numpy.ndarray

What the search accepts with two ranges moved at once, range `a` by i times
its step and `b` by j times its step, i and j from -steps to +steps, the
other ranges as they are, as `brevane sweep NAME --ranges A,B --csv`: a
structured array of the fields range_a, shift_a, range_b, shift_b,
accepted, distinct (the accepted lines that differ in their values) and
note, one row per pair of shifts, i ascending, then j. Where the shift is
not possible, accepted and distinct are -1, as in sweep(), and note says
why ("R1 would hold 0", "L1 would leave 32 bits"); note is "" elsewhere.
`a` and `b` name two different ranges ("r1", "r2", "l1", "l2"); the steps
are the ranges' own (slot 1 less slot 0), or `by`, a pair (A's, B's); steps
from 1 to 100.

  >>> demo = brevane.load()[0]
  >>> demo.sweep_pair("r1", "l1", steps=1)[["shift_a", "shift_b", "accepted", "note"]].tolist()
  [(-1, -1000, -1, 'R1 would hold 0'), (-1, 0, -1, 'R1 would hold 0'), (-1, 1000, -1, 'R1 would hold 0'), (0, -1000, 2, ''), (0, 0, 4, ''), (0, 1000, 4, ''), (1, -1000, 2, ''), (1, 0, 4, ''), (1, 1000, 4, '')]
)";

// As above, the default of 100 steps and the top of 1000 are repeated from bindPairAnswers, and
// the default path from kSavedStateFileName.
constexpr const char* kNearestPairDoc =
    R"(nearest_pair(a, b, steps=100, by=None, into=None, path="BrevaneSystemSavedState.csv") -> NearestPair

Of all pairs of shifts of ranges `a` and `b` (`a` by i of its steps, `b` by
j of its steps, |i| and |j| at most `steps`, from 1 to 1000), the one that
balances with the fewest steps |i| + |j|, as `brevane nearest NAME --ranges
A,B --csv`; ties go to the most distinct lines, then to the smaller |i|,
then to positive i, then to positive j. A brevane.NearestPair with the
fields range_a, range_b, kind, shift_a, shift_b, accepted, distinct and
note: kind "nearest"; "object" when the object balances as it is (shifts 0,
its own counts); "none" when no pair within `steps` balances (shifts and
counts None, note saying so). Steps and `by` as in sweep_pair().

With `into`, the object with both ranges moved (unmoved, for kind
"object") is also saved as a new object of that name to the saved-state
file at `path` (a missing file is an empty one): under the lock on the
file's folder, as save() takes it, from the read to the write, so that a
`brevane new` or `set` meanwhile runs before it or after it and is kept.
Raises ValueError when no pair balances, when `into` breaks the name rule
or names a stored object, and what save() raises when the file cannot be
read or written.

  >>> site = brevane.Object("site", brevane.fill(5, 15), brevane.fill(100000, 600000, 50000),
  ...                       brevane.fill(400000, 410000, 1000), brevane.fill(2000, 7000, 500))
  >>> site.nearest_pair("r1", "l1")
  NearestPair(range_a='R1', range_b='L1', kind='nearest', shift_a=-3, shift_b=40000, accepted=8, distinct=8, note='')
  >>> site.nearest_pair("r2", "l1").note
  'no pair of R2 and L1 within 100 steps each balances'
)";

// The two ranges `a` and `b` name, with their steps: `by`'s, or each
// range's own; ValueError when they cannot be had.
std::pair<search::PairRange, search::PairRange> pairRanges(
    const AppData& object, const std::string& a, const std::string& b,
    const std::optional<std::pair<int64_t, int64_t>>& by) {
  // The step 0 only holds the place: both returns below are reached with each step set to
  // something other than 0.
  search::PairRange first{rangeNamed(a), 0}, second{rangeNamed(b), 0};
  // The parsed ranges are compared, not the texts, so the test does not depend on how a and b were
  // spelled.
  if (first.range == second.range) {
    raiseValueError("a and b must name two different ranges, not '" + a + "' and '" + b + "'");
  }
  if (by) {
    // The steps arrive as 64-bit numbers so that one like 3000000000 reaches this test and is
    // refused, not cut to 32 bits. Negative steps pass; 0 would make every shift the same.
    for (const int64_t step : {by->first, by->second}) {
      if (step == 0 || step < INT32_MIN || step > INT32_MAX) {
        raiseValueError("by must be two 32-bit integers other than 0, not (" +
                        std::to_string(by->first) + ", " + std::to_string(by->second) + ")");
      }
    }
    // The ranges' own steps are not looked at here, so a range whose first two slots are equal can
    // still be moved when `by` is given.
    first.step = by->first;
    second.step = by->second;
    return {first, second};
  }
  // The loop goes over pointers so that the steps land in first and second themselves, not in
  // copies.
  for (search::PairRange* range : {&first, &second}) {
    // A range that starts 100000, 150000 has the step 50000.
    range->step = search::rangeStep(object.values().range(range->range));
    if (range->step == 0) {
      raiseValueError(std::string(labelOf(range->range)) +
                      "'s step (slot 1 less slot 0) is 0: give by");
    }
  }
  return {first, second};
}

// Both ends are allowed. The limit bounds the work, as the pairs grow with the square of steps:
// 100 gives 201 x 201 = 40401 pairs, 1000 gives 2001 x 2001 = 4004001.
void requireSteps(int steps, int most) {
  if (steps < 1 || steps > most) {
    raiseValueError("steps must be from 1 to " + std::to_string(most) + ", not " +
                    std::to_string(steps));
  }
}

}  // namespace

// Both methods go the same way: arguments are checked with Python's lock held, the search runs
// without it, and the answer is built once it is held again.
void bindPairAnswers(py::module_& module, py::class_<AppData>& object) {
  object.def(
      "sweep_pair",
      [](const AppData& o, const std::string& a, const std::string& b, int steps,
         std::optional<std::pair<int64_t, int64_t>> by) {
        requireSearchable(o);
        requireSteps(steps, 100);
        const auto [first, second] = pairRanges(o, a, b, by);
        std::vector<search::PairRow> rows;
        {
          // Python's other threads run during the search, so nothing in this block may touch a
          // Python object. The rows are declared outside to outlive it.
          py::gil_scoped_release released;
          rows = search::sweepPair(o.values(), first, second, steps);
        }
        const std::string labelA(labelOf(first.range)), labelB(labelOf(second.range));
        // An integer column has no empty value, so a missing count becomes -1, which no real count
        // can be.
        const auto marked = [](const std::optional<uint64_t>& count) {
          return count ? static_cast<int64_t>(*count) : int64_t{-1};
        };
        // Each record must be a tuple: numpy does not take a list as one row of a structured
        // array.
        py::list records;
        for (const search::PairRow& row : rows) {
          records.append(py::make_tuple(labelA, row.shiftA, labelB, row.shiftB,
                                        marked(row.counts.accepted), marked(row.counts.distinct),
                                        row.counts.note));
        }
        // The fields stand in the order of the tuples above, and the two must change together.
        // numpy cuts a text longer than its field without an error, so a note has to fit 32
        // characters.
        return py::module_::import("numpy").attr("array")(records, dtypeOf({{"range_a", "<U2"},
                                                                            {"shift_a", "<i8"},
                                                                            {"range_b", "<U2"},
                                                                            {"shift_b", "<i8"},
                                                                            {"accepted", "<i8"},
                                                                            {"distinct", "<i8"},
                                                                            {"note", "<U32"}}));
      },
      py::arg("a"), py::arg("b"), py::arg("steps") = 10, py::arg("by") = py::none(), kSweepPairDoc);

  // The type is made once, while the module is set up, and the lambda keeps it, so all answers
  // share one class. Its field order is that of the arguments in both pairType calls below.
  const py::object pairType = namedTupleType(
      module, "NearestPair", "range_a range_b kind shift_a shift_b accepted distinct note",
      "The nearest pair of shifts of two ranges: range_a, range_b, kind (\"nearest\", "
      "\"object\" or \"none\"), shift_a, shift_b, accepted, distinct, note.");
  object.def(
      "nearest_pair",
      [pairType](const AppData& o, const std::string& a, const std::string& b, int steps,
                 std::optional<std::pair<int64_t, int64_t>> by, std::optional<py::str> into,
                 const std::string& path) {
        requireSearchable(o);
        requireSteps(steps, 1000);
        const auto [first, second] = pairRanges(o, a, b, by);
        // The text is taken out of the Python string while the lock is still held. An empty `into`
        // is still a name and goes through the rule below; only None means that nothing is saved.
        const std::optional<std::string> newName =
            into ? std::optional<std::string>(bytesOf(*into)) : std::nullopt;
        // Testing the name before the search lets a bad one fail at once, not after millions of
        // pairs.
        if (newName && !isAcceptedName(*newName)) {
          raiseValueError("into " + py::repr(*into).cast<std::string>() + ": " + kNameRule);
        }
        search::NearestPair pair;
        {
          py::gil_scoped_release released;
          pair = search::nearestPair(o.values(), first, second, steps);
        }
        const std::string labelA(labelOf(first.range)), labelB(labelOf(second.range));
        // Finding no pair is a normal answer as long as nothing was to be saved. With `into` there
        // is no object to store, so the same note becomes a ValueError and the file is not
        // touched.
        if (pair.kind == search::NearestPair::kNone) {
          const std::string note = search::noPairText(first.range, second.range, steps);
          if (newName) {
            raiseValueError(note + " for " + py::repr(textOf(o.getName())).cast<std::string>());
          }
          return pairType(labelA, labelB, "none", py::none(), py::none(), py::none(), py::none(),
                          note);
        }
        if (newName) {
          // The shifts are applied one after the other, each to a different range, so neither
          // undoes the other. The dereferences count on nearestPair answering only shifts that the
          // object can take. In the docstring's example R1 then starts at 2 instead of 5, and L1
          // at 140000 instead of 100000.
          ObjectValues moved = *search::shiftedObject(o.values(), first.range, pair.shiftA);
          moved = *search::shiftedObject(moved, second.range, pair.shiftB);
          // Only the copy is renamed; the caller's object keeps its name and values.
          moved.name = *newName;
          // saveAdded gives up Python's lock itself, so it must be called with the lock held. It
          // raises when the name is taken or the file fails, and then no pair is returned.
          saveAdded(AppData(std::move(moved)), path);
        }
        return pairType(labelA, labelB,
                        pair.kind == search::NearestPair::kObject ? "object" : "nearest",
                        pair.shiftA, pair.shiftB, pair.accepted, pair.distinct, "");
      },
      py::arg("a"), py::arg("b"), py::arg("steps") = 100, py::arg("by") = py::none(),
      py::arg("into") = py::none(), py::arg("path") = std::string(kSavedStateFileName),
      kNearestPairDoc);
}

}  // namespace brevane::python
