// brevane.compare: a family's comparison rows, made on the crew without the
// GIL, as `brevane compare --csv` gives them.
#include <pybind11/stl.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/Crew.h"
#include "python/Bindings.h"
#include "registry/FamilyComparison.h"

namespace brevane::python {

namespace {

constexpr const char* kCompareDoc = R"(compare(objects, jobs=None) -> list[Compared]

A family's comparison, as `brevane compare --all --csv` gives it: one
brevane.Compared a member, in the order of `objects`, each compared with the
first. Its fields are the CSV's columns: name, differs, accepted, distinct,
stops_at and windows. A member that cannot be searched (a 0 in R1 or L2) has
stops_at "not searched: R1 and L2 must hold no 0" and None for the counts;
the others are compared all the same. The members are searched on `jobs`
threads (when None, as many as the CPUs the process may run on), without
the GIL.

  >>> brevane.compare(brevane.load())[0]
  Compared(name='demo', differs='(the first)', accepted=4, distinct=4, stops_at='accepts', windows=1)
  >>> import pandas
  >>> pandas.DataFrame(brevane.compare(brevane.load())).columns.tolist()
  ['name', 'differs', 'accepted', 'distinct', 'stops_at', 'windows']
)";

}  // namespace

void bindFamily(py::module_& module) {
  const py::object comparedType =
      py::module_::import("collections")
          .attr("namedtuple")("Compared", "name differs accepted distinct stops_at windows");
  comparedType.attr("__module__") = "brevane";
  comparedType.attr("__doc__") =
      "One member's comparison row: name, differs, accepted, distinct, stops_at, windows.";
  module.attr("Compared") = comparedType;
  module.def(
      "compare",
      [comparedType](const std::vector<AppData>& members, std::optional<int> jobs) {
        if (jobs && *jobs < 1) raiseValueError("jobs must be 1 or more");
        std::vector<std::string> refusals;
        std::vector<bool> searched;
        for (const AppData& member : members) {
          refusals.push_back(searchRefusal(member));
          searched.push_back(refusals.back().empty());
        }
        std::vector<ComparisonRow> rows;
        std::vector<std::string> differs;
        {
          py::gil_scoped_release released;
          const unsigned threads = jobs ? static_cast<unsigned>(*jobs) : crewThreads();
          rows = comparisonRows(members, searched, {.threads = threads});
          for (size_t n = 0; n < members.size(); ++n) differs.push_back(differsWords(members, n));
        }
        py::list answers;
        for (size_t n = 0; n < members.size(); ++n) {
          const py::object name = textOf(members[n].getName());
          if (!refusals[n].empty()) {
            answers.append(comparedType(name, differs[n], py::none(), py::none(),
                                        "not searched: " + refusals[n], py::none()));
            continue;
          }
          const ComparisonRow& row = rows[n];
          answers.append(comparedType(name, differs[n], row.summary.accepted, row.summary.distinct,
                                      std::string(stopWord(row.stop)), row.windows));
        }
        return answers;
      },
      py::arg("objects"), py::arg("jobs") = py::none(), kCompareDoc);
}

}  // namespace brevane::python
