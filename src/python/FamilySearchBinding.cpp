// brevane.search_all and brevane.count_all: a family's searches in one call,
// on a crew of threads with the GIL released, as `brevane search --all`
// runs them. A member that cannot be searched is marked and passed over;
// the others are still answered.

#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/Crew.h"
#include "platform/System.h"
#include "python/Bindings.h"
#include "python/NumpyArrays.h"
#include "registry/AppData.h"
#include "search/AcceptedLineFormat.h"
#include "search/BudgetSearch.h"

namespace brevane::python {

namespace {

// The members of a family, held for a call that lets the GIL go: the list
// keeps the Python objects alive, the pointers are what the crew reads.
struct Members {
  py::list held;
  std::vector<const AppData*> objects;
};

Members membersFrom(py::handle family, const char* call) {
  Members members;
  if (!py::isinstance<py::iterable>(family)) {
    raiseValueError(std::string(call) + " takes a sequence of brevane.Object, not " +
                    py::repr(family).cast<std::string>());
  }
  for (py::handle item : py::reinterpret_borrow<py::iterable>(family)) {
    if (!py::isinstance<AppData>(item)) {
      raiseValueError(std::string(call) + " takes brevane.Object items; item " +
                      std::to_string(members.objects.size()) + " is " +
                      py::repr(item).cast<std::string>());
    }
    members.held.append(item);
    members.objects.push_back(&item.cast<const AppData&>());
  }
  // The member field is 32 bits wide.
  if (members.objects.size() > static_cast<size_t>(std::numeric_limits<int32_t>::max())) {
    raiseValueError(std::string(call) + " takes at most 2147483647 members");
  }
  return members;
}

// The crew's size: the processors the process may run on, as the command
// line's family commands take, or `jobs`.
unsigned threadsFrom(std::optional<int64_t> jobs) {
  if (!jobs) return crewThreads();
  if (*jobs < 1 || *jobs > 1024) {
    raiseValueError("jobs must be from 1 to 1024, not " + std::to_string(*jobs));
  }
  return static_cast<unsigned>(*jobs);
}

// The members a piece of the crew's work takes: a member's count takes a
// few microseconds, about what taking a piece costs when every thread asks.
constexpr size_t kMembersAPiece = 64;

// Runs work(n, thread) for every member n below `count` on the crew, in
// pieces of consecutive members.
template <typename Work>
void forEachMember(Crew& crew, size_t count, const Work& work) {
  crew.run((count + kMembersAPiece - 1) / kMembersAPiece, [&](size_t piece, unsigned thread) {
    const size_t end = std::min(count, (piece + 1) * kMembersAPiece);
    for (size_t n = piece * kMembersAPiece; n < end; ++n) work(n, thread);
  });
}

// What each member's search accepts, counted on the crew; nullopt for a
// member that cannot be searched (a 0 in R1 or L2).
std::vector<std::optional<uint64_t>> countMembers(const std::vector<const AppData*>& members,
                                                  Crew& crew) {
  std::vector<std::optional<uint64_t>> counts(members.size());
  forEachMember(crew, members.size(), [&](size_t n, unsigned) {
    if (members[n]->canCalculate()) {
      counts[n] = search::acceptedCount(members[n]->values()).value_or(0);
    }
  });
  return counts;
}

// One row of search_all: the member's index, then its accepted line.
struct MemberRow {
  int32_t member;
  search::AcceptedRow line;
};
static_assert(sizeof(MemberRow) == 10 * sizeof(int32_t));

constexpr const char* kSearchAllDoc = R"(search_all(objects, jobs=None) -> numpy.ndarray

The accepted lines of every member of `objects` (a sequence of
brevane.Object), in the order of `brevane search --all --csv`: the members
in their order, each one's lines in the order of its search. A structured
array of the fields member (the member's index in `objects`), then r1, r2,
L1, L2, p1, p2, dvchk, m1, m2 (32-bit integers), as search() gives them.

The members are searched on `jobs` threads (when None, one for each
processor the process may run on) with the GIL released. A member that
cannot be searched (a 0 in R1 or L2) has no rows, as the command line skips
it; count_all() marks it.

  >>> family = [brevane.load()[0], brevane.Object("flat", [1] * 11, [1] * 11,
  ...                                             [1] * 11, [1] * 11)]
  >>> lines = brevane.search_all(family)
  >>> lines["member"].tolist(), lines["r2"].tolist()
  ([0, 0, 0, 0], [300000, 300000, 400000, 400000])
)";

constexpr const char* kCountAllDoc = R"(count_all(objects, jobs=None) -> numpy.ndarray

How many lines each member of `objects` accepts, as count() answers it, in
the members' order: a structured array of the fields accepted (64-bit) and
searched (bool). A member that cannot be searched (a 0 in R1 or L2) is
marked, accepted -1 and searched False, as `brevane search --all` skips it;
the others are counted. On `jobs` threads (when None, one for each
processor the process may run on) with the GIL released.

  >>> family = [brevane.load()[0], brevane.Object("zero", [0] * 11, [1] * 11,
  ...                                             [1] * 11, [1] * 11)]
  >>> brevane.count_all(family).tolist()
  [(4, True), (-1, False)]
)";

}  // namespace

void bindFamilySearch(py::module_& module) {
  module.def(
      "count_all",
      [](py::object family, std::optional<int64_t> jobs) {
        const Members members = membersFrom(family, "count_all");
        const unsigned threads = threadsFrom(jobs);
        std::vector<std::optional<uint64_t>> counts;
        {
          py::gil_scoped_release released;
          Crew crew(threads);
          counts = countMembers(members.objects, crew);
        }
        // Packed records, as NumPy makes them of the same fields: a member
        // takes 9 bytes, its count and then its mark.
        py::array answer(dtypeOf({{"accepted", "<i8"}, {"searched", "?"}}),
                         std::vector<py::ssize_t>{static_cast<py::ssize_t>(counts.size())});
        const size_t width = static_cast<size_t>(answer.itemsize());
        auto* const records = static_cast<std::byte*>(answer.mutable_data());
        for (size_t n = 0; n < counts.size(); ++n) {
          const int64_t accepted = counts[n] ? static_cast<int64_t>(*counts[n]) : -1;
          std::memcpy(records + n * width, &accepted, sizeof accepted);
          records[n * width + sizeof accepted] = std::byte{counts[n].has_value()};
        }
        return answer;
      },
      py::arg("objects"), py::arg("jobs") = py::none(), kCountAllDoc);

  module.def(
      "search_all",
      [](py::object family, std::optional<int64_t> jobs) {
        const Members members = membersFrom(family, "search_all");
        const unsigned threads = threadsFrom(jobs);
        const size_t count = members.objects.size();
        std::unique_ptr<MemberRow[]> rows;
        uint64_t total = 0;
        {
          py::gil_scoped_release released;
          Crew crew(threads);
          const std::vector<std::optional<uint64_t>> counts = countMembers(members.objects, crew);
          // Each member's rows start where the members before it end.
          std::vector<uint64_t> starts(count);
          for (size_t n = 0; n < count; ++n) {
            starts[n] = total;
            total += counts[n].value_or(0);
          }
          rows = std::make_unique_for_overwrite<MemberRow[]>(total);
          adviseHugePages(rows.get(), total * sizeof(MemberRow));
          // A thread's lines before they take their member's index, kept
          // from one member to the next.
          struct Scratch {
            std::unique_ptr<search::AcceptedRow[]> lines;
            uint64_t room = 0;
          };
          std::vector<Scratch> scratches(threads);
          forEachMember(crew, count, [&](size_t n, unsigned thread) {
            const uint64_t accepted = counts[n].value_or(0);
            if (accepted == 0) return;
            Scratch& scratch = scratches[thread];
            if (scratch.room < accepted) {
              scratch.lines = std::make_unique_for_overwrite<search::AcceptedRow[]>(accepted);
              scratch.room = accepted;
            }
            search::searchRows(members.objects[n]->values(), {scratch.lines.get(), accepted});
            MemberRow* const out = rows.get() + starts[n];
            for (uint64_t k = 0; k < accepted; ++k) {
              out[k] = {static_cast<int32_t>(n), scratch.lines[k]};
            }
          });
        }
        return arrayOwning(std::move(rows), total, acceptedRowDtype({{"member", "<i4"}}));
      },
      py::arg("objects"), py::arg("jobs") = py::none(), kSearchAllDoc);
}

}  // namespace brevane::python
