// brevane.compare: a family's comparison rows, made on the crew without the
// GIL, as `brevane compare --csv` gives them.
#include <pybind11/stl.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/ComparisonWords.h"
#include "platform/Crew.h"
#include "python/Bindings.h"
#include "registry/FamilyComparison.h"

namespace brevane::python {

namespace {

constexpr const char* kCompareDoc = R"(compare(objects, jobs=None) -> list[Compared]

A family's comparison, as `brevane compare --all --csv` gives it: one
brevane.Compared a member, in the order of `objects`, each compared with the
first. Its fields are the CSV's columns before the ranges' (each member's
ranges are its own r1, r2, l1 and l2): name, differs, accepted, distinct,
stops_at, windows, and l1_to_balance_low, l1_to_balance_high,
r2_to_balance_low and r2_to_balance_high, the shifts of L1 and of R2 over
which a member that accepts lines still does, or for one that accepts none
the nearest shift that makes it, low and high alike. A member that cannot be
searched (a 0 in R1 or L2) has stops_at "not searched: R1 and L2 must hold
no 0" and None for the counts and shifts, as a shift that nothing balances
has; the others are compared all the same. The members are searched on
`jobs` threads (when None, as many as the CPUs the process may run on),
without the GIL.

  >>> brevane.compare(brevane.load())[0]
  Compared(name='demo', differs='(the first)', accepted=4, distinct=4, stops_at='accepts', windows=1, l1_to_balance_low=-1791, l1_to_balance_high=3709, r2_to_balance_low=-155163, r2_to_balance_high=644835)
  >>> import pandas
  >>> pandas.DataFrame(brevane.compare(brevane.load())).columns.tolist()[:6]
  ['name', 'differs', 'accepted', 'distinct', 'stops_at', 'windows']
)";

// The fields of a Compared: the comparison's columns, space-separated.
std::string comparedFields() {
  std::string fields;
  for (const std::string_view column : kComparisonColumns) {
    // The separator goes before each name but the first, giving "name differs accepted" with no
    // blank at either end.
    fields.append(fields.empty() ? "" : " ").append(column);
  }
  return fields;
}

// A shift's ends, or None twice where no shift balances.
void appendShift(py::list& fields, const search::NearestShift& shift) {
  // Two values are appended in either case, so that the columns after them keep their places.
  const bool none = shift.kind == search::NearestShift::kNone;
  fields.append(none ? py::none() : py::cast(shift.low));
  fields.append(none ? py::none() : py::cast(shift.high));
}

}  // namespace

void bindFamily(py::module_& module) {
  // The type is made once at the import and captured below, so rows from different calls have the
  // same type.
  const py::object comparedType =
      namedTupleType(module, "Compared", comparedFields(),
                     "One member's comparison row: " + comparedFields() + ".");
  module.def(
      "compare",
      [comparedType](const std::vector<AppData>& members, std::optional<int> jobs) {
        // Checked before the cast to unsigned, which would turn -1 into 4294967295 threads.
        if (jobs && *jobs < 1) raiseValueError("jobs must be 1 or more");
        // One entry a member, at the member's own index, as comparisonRows() gets both lists side
        // by side.
        std::vector<std::string> refusals;
        for (const AppData& member : members) refusals.push_back(searchRefusal(member));
        std::vector<ComparisonRow> rows;
        std::vector<std::string> differs;
        {
          // The members can be read without the GIL because pybind11 converted the Python list
          // into a vector of copies, which Python code cannot reach.
          py::gil_scoped_release released;
          const unsigned threads = jobs ? static_cast<unsigned>(*jobs) : crewThreads();
          rows = comparisonRows(members, refusals, {.shifts = true, .threads = threads});
          // front() is read only inside the loop, so an empty family never gets to it. The first
          // member is compared with itself, and n == 0 marks it as the first.
          for (size_t n = 0; n < members.size(); ++n) {
            differs.push_back(differsWords(members.front().values(), members[n].values(), n == 0));
          }
        }
        py::list answers;
        // A row names its member by index, and the name and the differing words are both looked up
        // through it, so they belong together whatever the order of the rows.
        for (const ComparisonRow& row : rows) {
          py::list fields;
          // A name's bytes need not be UTF-8, so it goes through textOf() and not a plain
          // conversion, which could fail.
          fields.append(textOf(members[row.member].getName()));
          fields.append(differs[row.member]);
          // Both branches must fill the fields in the order of kComparisonColumns. A member that
          // was not searched has five values set, up to its refusal under stops_at, and None fills
          // the columns left, from windows on.
          if (!row.searched()) {
            fields.append(py::none());
            fields.append(py::none());
            fields.append(notSearchedWords(row.refusal));
            while (fields.size() < kComparisonColumns.size()) fields.append(py::none());
          } else {
            fields.append(row.summary.accepted);
            fields.append(row.summary.distinct);
            fields.append(std::string(stopWord(row.stop)));
            fields.append(row.windows);
            // Each range adds its low and high ends, so the order of kShiftedRanges must match
            // that of the shift columns.
            for (const RangeId range : kShiftedRanges) appendShift(fields, row.shiftOf(range));
          }
          // The list is unpacked into positional arguments, and a named tuple raises TypeError
          // unless it gets exactly one value a field.
          answers.append(comparedType(*py::tuple(fields)));
        }
        return answers;
      },
      py::arg("objects"), py::arg("jobs") = py::none(), kCompareDoc);
}

}  // namespace brevane::python
