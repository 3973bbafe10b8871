// What an object answers from Python: its search's accepted lines as a NumPy
// structured array over the engine's own buffer, their count, the balance
// windows, and the sweep and nearest shifts of its ranges. Each runs without
// the GIL, so that threads search many objects at once.

#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/System.h"
#include "python/Bindings.h"
#include "python/NumpyArrays.h"
#include "registry/AppData.h"
#include "search/AcceptedLineFormat.h"
#include "search/BalanceWindows.h"
#include "search/BudgetSearch.h"
#include "search/RangeShifts.h"

namespace brevane::python {

namespace {

// The ranges named by `range` ("r1", "R2", ...), or all four for None.
std::vector<RangeId> rangesFrom(const std::optional<std::string>& range) {
  // This order is also the order of the rows and answers that sweep() and nearest() give for None.
  if (!range) return {RangeId::kR1, RangeId::kR2, RangeId::kL1, RangeId::kL2};
  return {rangeNamed(*range)};
}

// Whether search() asks for huge pages for its array: on, but for the
// bench that measures what they pay (brevane._huge_pages).
std::atomic<bool> hugePagesForArrays = true;

constexpr const char* kSearchDoc = R"(search() -> numpy.ndarray

The object's budget search: every accepted line, in the order and with the
values of `brevane search NAME --csv`, as a structured array of the fields
r1, r2, L1, L2, p1, p2, dvchk, m1, m2 (32-bit integers). The array's memory
is the search's own buffer, handed over without a copy (its base is the
capsule that frees it); `pandas.DataFrame(obj.search())` makes a frame of it.

Raises ValueError when R1 or L2 holds a 0 (the search divides by them).
The search releases the GIL: threads search many objects at once.

  >>> demo = brevane.load()[0]
  >>> lines = demo.search()
  >>> lines["r2"].tolist(), lines["dvchk"].tolist()
  ([300000, 300000, 400000, 400000], [-34430, -34430, -134430, -134430])
  >>> type(lines.base).__name__
  'PyCapsule'
)";

constexpr const char* kCountDoc = R"(count() -> int

How many lines the object's search accepts, counted without keeping them:
the count `brevane search` reports. Raises ValueError as search() does.

  >>> brevane.load()[0].count()
  4
)";

constexpr const char* kSolveDoc = R"(solve() -> numpy.ndarray

The balance windows, as `brevane solve NAME --csv` lists them: for each
choice of r1, L2, m1 and m2 that can balance, the windows of L1 and r2 in
which the search accepts it, as a structured array of the fields r1, L2, m1,
m2, L1_low, L1_high, r2_low, r2_high (32-bit integers, both ends inclusive).
An object no choice of which balances gives an empty array.

  >>> brevane.load()[0].solve().tolist()
  [(11, 4501, 49412, 59, 449209, 453709, 244837, 644835)]
)";

// In the example the step is 1000, the distance between neighbouring shifts, and steps=2 gives
// five rows, k from -2 to +2.
constexpr const char* kSweepDoc = R"(sweep(range=None, steps=10, by=None) -> numpy.ndarray

What the search accepts with one range moved by k times a step, k from
-steps to +steps, the others as they are, as `brevane sweep NAME --csv`:
a structured array of the fields range ("R1" .. "L2"), k, shift, accepted,
distinct (the accepted lines that differ in their values) and note. Where
the shift is not possible, accepted and distinct are -1 and note says why
("R1 would hold 0", "L1 would leave 32 bits"); note is "" elsewhere. `range` names one ("r1", "r2", "l1", "l2"),
all four when None; the step is the range's own (slot 1 less slot 0), or
`by`; steps from 1 to 1000.

  >>> brevane.load()[0].sweep("l1", steps=2)[["shift", "accepted", "distinct"]].tolist()
  [(-2000, 0, 0), (-1000, 2, 2), (0, 4, 4), (1000, 4, 4), (2000, 4, 4)]
)";

// The example agrees with those of search() and solve(): the largest accepted r2, 400000, moved by
// -155163 is 244837, the r2_low of the balance window. One unit further down and that value falls
// outside the window.
constexpr const char* kNearestDoc = R"(nearest(range=None) -> list[Nearest]

How far each range must move for the search to accept a line, or may move
and still accept one, as `brevane nearest NAME --csv`: one brevane.Nearest
per range (all four when `range` is None), with its kind ("nearest",
"margin" or "none"), low and high (the shift, or the margin's ends; None for
"none"), accepted and distinct (the count there and its lines that differ;
None for "none"), and why (the reason, for "none").
Exact over every shift for L1 and R2; for R1 and L2 within 1,000 of their
steps.

  >>> brevane.load()[0].nearest("r2")
  [Nearest(range='R2', kind='margin', low=-155163, high=644835, accepted=4, distinct=4, why='')]
)";

}  // namespace

// Compares the name with each range's label and its Python name, exactly as written. It raises a
// Python exception for an unknown name, so it must be called while the GIL is held;
// raiseValueError does not return, hence no value after the loop.
RangeId rangeNamed(const std::string& name) {
  for (const RangeInfo& info : kRanges) {
    if (name == info.label || name == pythonName(info.id)) return info.id;
  }
  raiseValueError("range must be one of 'r1', 'r2', 'l1', 'l2', not '" + name + "'");
}

// Builds its message with Python objects, so the bindings call it before they release the GIL. It
// throws instead of answering false: the code after a call can rely on R1 and L2 holding no 0.
void requireSearchable(const AppData& object) {
  if (!object.canCalculate()) {
    raiseValueError("cannot search " + py::repr(textOf(object.getName())).cast<std::string>() +
                    ": R1 and L2 must hold no 0 (division by zero)");
  }
}

void bindAnswers(py::module_& module, py::class_<AppData>& object) {
  // pybind11 finds NumPy's C API on first use, in a static whose guard a
  // thread would hold while the import inside lets the GIL go: first used
  // from two threads at once, the two would wait for each other. Found
  // here, at the import, it is found once.
  dtypeOf({{"r1", "<i4"}});
  // The switch is one for the whole process, and search() reads it while it does not hold the GIL,
  // which is why it is atomic.
  module.def(
      "_huge_pages", [](bool on) { hugePagesForArrays = on; }, py::arg("on"),
      "For the bench: whether search() advises huge pages for its arrays (it does).");
  object.def(
      "search",
      [](const AppData& o) {
        requireSearchable(o);
        std::unique_ptr<search::AcceptedRow[]> rows;
        uint64_t count = 0;
        {
          // The guard's block ends before arrayOwning(), which makes Python objects and so needs
          // the GIL back. Nothing inside the block may touch Python.
          py::gil_scoped_release released;
          // One pass: the windows give the count, then the rows.
          const search::ClosedFormSearch engine(o.values());
          count = engine.accepted();
          // The memory is left unwritten, since searchRows() fills it. That also keeps its pages
          // untouched, as adviseHugePages() expects, so the advice has to stay between the
          // allocation and the filling.
          rows = std::make_unique_for_overwrite<search::AcceptedRow[]>(count);
          if (hugePagesForArrays) adviseHugePages(rows.get(), count * sizeof(search::AcceptedRow));
          search::searchRows(engine, {rows.get(), count});
        }
        // Ownership of the buffer passes to the array here, so the rows outlive this call without
        // a copy; until then the unique_ptr frees them if something throws.
        return arrayOwning(std::move(rows), count, acceptedRowDtype());
      },
      kSearchDoc);

  object.def(
      "count",
      [](const AppData& o) {
        requireSearchable(o);
        // Held to the end of the function: the count is a plain integer, and pybind11 makes the
        // Python int from it after the guard has taken the GIL back.
        py::gil_scoped_release released;
        return search::acceptedCount(o.values()).value_or(0);
      },
      kCountDoc);

  object.def(
      "solve",
      [](const AppData& o) {
        requireSearchable(o);
        std::vector<search::BalanceWindow> windows;
        {
          py::gil_scoped_release released;
          windows = search::solveBalance(o.values()).windows;
        }
        // A vector cannot give up its buffer, so the windows are copied into an array that
        // arrayOwning() can take over. The copy writes each record, so none needs clearing first.
        auto records = std::make_unique_for_overwrite<search::BalanceWindow[]>(windows.size());
        std::copy(windows.begin(), windows.end(), records.get());
        // NumPy reads each record as eight 4-byte integers, 32 bytes in all, so padding or a wider
        // field would shift the columns. The check covers the size only: the names below must also
        // follow the order of the struct's members.
        static_assert(sizeof(search::BalanceWindow) == 8 * sizeof(int32_t));
        return arrayOwning(std::move(records), windows.size(),
                           dtypeOf({{"r1", "<i4"},
                                    {"L2", "<i4"},
                                    {"m1", "<i4"},
                                    {"m2", "<i4"},
                                    {"L1_low", "<i4"},
                                    {"L1_high", "<i4"},
                                    {"r2_low", "<i4"},
                                    {"r2_high", "<i4"}}));
      },
      kSolveDoc);

  object.def(
      "sweep",
      [](const AppData& o, std::optional<std::string> range, int steps, std::optional<int64_t> by) {
        requireSearchable(o);
        if (steps < 1 || steps > 1000) {
          raiseValueError("steps must be from 1 to 1000, not " + std::to_string(steps));
        }
        // `by` arrives in 64 bits so that a value such as 3000000000 is refused here in words. A
        // step of 0 would make each k the same shift.
        if (by && (*by == 0 || *by < INT32_MIN || *by > INT32_MAX)) {
          raiseValueError("by must be a 32-bit integer other than 0, not " + std::to_string(*by));
        }
        struct Swept {
          RangeId range;
          std::vector<search::SweepRow> rows;
        };
        std::vector<Swept> sweeps;
        for (const RangeId id : rangesFrom(range)) {
          const int64_t step = by ? *by : search::rangeStep(o.values().range(id));
          // One range with a step of 0 fails the whole call, even when `range` is None and the
          // others could be swept; rows already made are dropped with the exception.
          if (step == 0) {
            raiseValueError(std::string(labelOf(id)) +
                            "'s step (slot 1 less slot 0) is 0: give by");
          }
          // The entry is added first, then its rows are filled without the GIL. The guard lives
          // for one pass of the loop, so the GIL is held again when the next pass may have to
          // raise.
          sweeps.push_back({id, {}});
          py::gil_scoped_release released;
          sweeps.back().rows = search::sweepRange(o.values(), id, step, steps);
        }
        py::list records;
        for (const Swept& sweep : sweeps) {
          for (const search::SweepRow& row : sweep.rows) {
            // An integer column has no None, so a missing count becomes -1, which no real count
            // can be; a count of 0 stays 0.
            const auto marked = [](const std::optional<uint64_t>& count) {
              return count ? static_cast<int64_t>(*count) : int64_t{-1};
            };
            // Each record must be a tuple, in the order of the fields below: NumPy does not take a
            // list as one structured record.
            records.append(py::make_tuple(std::string(labelOf(sweep.range)), row.k, row.shift,
                                          marked(row.accepted), marked(row.distinct), row.note));
          }
        }
        // The shift needs 64 bits: 1000 steps of 2147483647 come to 2147483647000. NumPy cuts a
        // text longer than its field without an error, so a note of more than 32 characters needs
        // a wider one; "L1 would leave 32 bits" has 22.
        return py::module_::import("numpy").attr("array")(records, dtypeOf({{"range", "<U2"},
                                                                            {"k", "<i4"},
                                                                            {"shift", "<i8"},
                                                                            {"accepted", "<i8"},
                                                                            {"distinct", "<i8"},
                                                                            {"note", "<U32"}}));
      },
      py::arg("range") = py::none(), py::arg("steps") = 10, py::arg("by") = py::none(), kSweepDoc);

  // Made once, when the module is bound, and captured by the function below, so that answers from
  // different calls share one type.
  const py::object nearestType = namedTupleType(
      module, "Nearest", "range kind low high accepted distinct why",
      "How far one range must or may move: range, kind (\"nearest\", \"margin\" or \"none\"), "
      "low, high, accepted, distinct, why.");
  object.def(
      "nearest",
      [nearestType](const AppData& o, std::optional<std::string> range) {
        requireSearchable(o);
        const std::vector<RangeId> ranges = rangesFrom(range);
        std::vector<search::NearestShift> shifts;
        {
          py::gil_scoped_release released;
          // The count with nothing moved is the same for each range, so it is taken once and
          // handed to each nearestShift() call.
          const uint64_t accepted = search::acceptedCount(o.values()).value_or(0);
          for (const RangeId id : ranges) {
            shifts.push_back(search::nearestShift(o.values(), id, search::kNearestSteps,
                                                  search::ShiftTest::kClosedForm, accepted));
          }
        }
        py::list answers;
        // The shifts were added in the order of `ranges`, so the same index pairs each with its
        // label.
        for (size_t n = 0; n < ranges.size(); ++n) {
          const search::NearestShift& shift = shifts[n];
          const std::string label(labelOf(ranges[n]));
          // With no shift to tell, the four numbers are None and `why` holds the reason; in the
          // other kinds the numbers are set and `why` is empty.
          if (shift.kind == search::NearestShift::kNone) {
            answers.append(nearestType(label, "none", py::none(), py::none(), py::none(),
                                       py::none(), shift.why));
          } else {
            answers.append(nearestType(
                label, shift.kind == search::NearestShift::kNearest ? "nearest" : "margin",
                shift.low, shift.high, shift.accepted, shift.distinct, ""));
          }
        }
        return answers;
      },
      py::arg("range") = py::none(), kNearestDoc);
}

}  // namespace brevane::python
