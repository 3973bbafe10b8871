// The Python module `brevane`: the contract's objects, the saved state and
// the search's answers for a notebook, over the same libraries as the
// program. Each file binds one part; this header joins them.
//
// Failures come up from the engine as a Status or a refusal in words, as
// everywhere in the program; here, at the edge of Python, they become the
// Python exception that says the same (`raise...` below), which is how a
// Python function fails. Nothing below the module throws.
#pragma once

#include <pybind11/pybind11.h>

#include <string>
#include <string_view>

#include "data/Range.h"
#include "platform/Status.h"
#include "registry/AppData.h"

namespace brevane::python {

namespace py = pybind11;

/// The name Python gives `range` ("r1", "l2"): its command-line option's.
inline std::string pythonName(RangeId range) {
  return std::string(kRanges[indexOf(range)].option.substr(2));
}

/// Whether this interpreter is of the version the module was built for and
/// imports NumPy; when not, the ImportError that says what it lacks against
/// the one the module was built for is set.
bool interpreterFits();
/// Binds `Object` and `fill`.
void bindObjects(py::module_& module);
/// Binds `load`, `save` and `StateError`.
void bindState(py::module_& module);
/// Binds a family's answers: compare and Compared.
void bindFamily(py::module_& module);
/// Binds the answers of an object: search, count, solve, sweep, nearest.
void bindAnswers(py::module_& module, py::class_<AppData>& object);
/// Binds a family's searches: search_all and count_all.
void bindFamilySearch(py::module_& module);
/// Binds the answers of two ranges at once: sweep_pair and nearest_pair.
void bindPairAnswers(py::module_& module, py::class_<AppData>& object);

/// The range Python names `name` ("r1" or "R1"); ValueError for any other.
RangeId rangeNamed(const std::string& name);

/// Adds `added` to the saved-state file at `path` (a missing file being an
/// empty one) under the lock on its folder, through the session that save()
/// uses: read, `added` appended, written whole or not at all. Raises
/// ValueError when an object of its name is stored there, and what save()
/// raises when the file cannot be read or written.
void saveAdded(const AppData& added, const std::string& path);

/// The Python text of bytes from the engine (a name, a message holding one),
/// which need not be UTF-8: decoded with surrogateescape, as Python decodes
/// a file's name, so that bytesOf() gives the same bytes back.
py::str textOf(std::string_view bytes);
/// The bytes of a Python text, encoded as textOf() decodes them.
std::string bytesOf(const py::str& text);

/// A named tuple type `brevane.NAME` with `fields` (blank-separated) and
/// `doc`, made a member of `module`: the type of an answer's rows.
py::object namedTupleType(py::module_& module, const char* name, const std::string& fields,
                          const std::string& doc);

/// Passes on the Python exception that a call of Python's C API has set.
[[noreturn]] void raisePending();
/// Raises ValueError with `message`.
[[noreturn]] void raiseValueError(const std::string& message);
/// Raises the exception of a failed file operation on `path`: OSError (of
/// the subclass its errno selects) for a failed call, StateError for a
/// refusal (a file that is not a whole saved state, a write that would make
/// one no reader takes). `what` begins the message: "cannot load".
[[noreturn]] void raiseFileError(const std::string& what, const std::string& path,
                                 const Status& status);
/// Raises ValueError when `object` cannot be searched (a 0 in R1 or L2), in
/// the program's words.
void requireSearchable(const AppData& object);

}  // namespace brevane::python
