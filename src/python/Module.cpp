// The module `brevane` itself: its doc, its exceptions, and the one place
// where a failure becomes a Python exception.

#include <pybind11/pybind11.h>

#include <optional>
#include <string>

#include "platform/Status.h"
#include "python/Bindings.h"
#include "state/SavedStateScanner.h"

namespace brevane::python {

namespace {

// brevane.StateError, made when the module is imported and kept by it for
// as long as Python runs.
py::handle& stateErrorType() {
  static py::handle type;
  return type;
}

constexpr const char* kModuleDoc =
    R"(Brevane's budget search from Python, over the program's own engine.

  >>> import brevane
  >>> demo = brevane.load()[0]    # the first object of BrevaneSystemSavedState.csv
  >>> lines = demo.search()       # a NumPy structured array over the search's buffer
  >>> len(lines), lines.dtype.names
  (4, ('r1', 'r2', 'L1', 'L2', 'p1', 'p2', 'dvchk', 'm1', 'm2'))

pandas.DataFrame(lines) makes a frame of the lines.

Object(name, r1, r2, l1, l2, volumes=(0, 0, 0), direction="r") makes an
object, obj.replace(r2=...) one with a field replaced; fill(start, end,
step=1) fills a range as the program does. load() and save() read and write
the saved-state file as the program does, under the lock on its folder. An
object answers search(), count(), solve(), sweep() and nearest(), the
commands of the same names; search_all(objects) and count_all(objects)
search a whole family on every core, as `brevane search --all` does, and
compare(objects) gives its comparison rows, as `brevane compare --csv`
does, for pandas.DataFrame. Objects pickle, so they pass to process pools.
)";

constexpr const char* kStateErrorDoc =
    R"(A saved-state file that the program would not read or write.

Attributes: path (the file), line (the line the fault is at, or None when it
is the whole file's) and reason (the program's words, e.g. "line 3 holds no
count of objects"). A subclass of ValueError.
)";

}  // namespace

py::object namedTupleType(py::module_& module, const char* name, const std::string& fields,
                          const std::string& doc) {
  py::object type = py::module_::import("collections").attr("namedtuple")(name, fields);
  type.attr("__module__") = "brevane";
  type.attr("__doc__") = doc;
  module.attr(name) = type;
  return type;
}

py::str textOf(std::string_view bytes) {
  PyObject* text =
      PyUnicode_DecodeUTF8(bytes.data(), static_cast<Py_ssize_t>(bytes.size()), "surrogateescape");
  if (text == nullptr) raisePending();
  return py::reinterpret_steal<py::str>(text);
}

std::string bytesOf(const py::str& text) {
  const py::object bytes = py::reinterpret_steal<py::object>(
      PyUnicode_AsEncodedString(text.ptr(), "utf-8", "surrogateescape"));
  if (!bytes) raisePending();
  return std::string(PyBytes_AS_STRING(bytes.ptr()),
                     static_cast<size_t>(PyBytes_GET_SIZE(bytes.ptr())));
}

void raisePending() {
  throw py::error_already_set();
}

void raiseValueError(const std::string& message) {
  PyErr_SetString(PyExc_ValueError, message.c_str());
  raisePending();
}

void raiseFileError(const std::string& what, const std::string& path, const Status& status) {
  if (!status.isRefusal()) {
    // OSError(errno, words, path) is made the subclass its errno selects:
    // FileNotFoundError, PermissionError, ...
    const py::object error = py::reinterpret_borrow<py::object>(PyExc_OSError)(
        status.error(), textOf(status.reason()), textOf(path));
    PyErr_SetObject(reinterpret_cast<PyObject*>(Py_TYPE(error.ptr())), error.ptr());
    raisePending();
  }
  const py::object error = stateErrorType()(textOf(what + " " + path + ": " + status.reason()));
  error.attr("path") = textOf(path);
  error.attr("reason") = textOf(status.reason());
  const std::optional<size_t> line = refusedLine(status.reason());
  error.attr("line") = line ? py::cast(*line) : py::none();
  PyErr_SetObject(stateErrorType().ptr(), error.ptr());
  raisePending();
}

}  // namespace brevane::python

namespace {

void bindModule(pybind11::module_& module) {
  namespace python = brevane::python;
  // The docs write each signature as Python reads it ("fill(start, end,
  // step)"), where pybind11's would name its own types.
  pybind11::options options;
  options.disable_function_signatures();
  module.doc() = python::kModuleDoc;
  module.attr("__version__") = BREVANE_VERSION;
  const pybind11::object stateError =
      pybind11::reinterpret_steal<pybind11::object>(PyErr_NewExceptionWithDoc(
          "brevane.StateError", python::kStateErrorDoc, PyExc_ValueError, nullptr));
  module.attr("StateError") = stateError;
  python::stateErrorType() = stateError;
  python::bindObjects(module);
  python::bindState(module);
  python::bindFamily(module);
  python::bindFamilySearch(module);
}

}  // namespace

// The module's entry, as pybind11 makes it, but for the interpreter's check
// first: its ImportError is the one Python shows, not wrapped in pybind11's
// "initialization failed".
PYBIND11_PLUGIN_IMPL(brevane) {
  if (!brevane::python::interpreterFits()) return nullptr;
  PYBIND11_ENSURE_INTERNALS_READY
  static pybind11::module_::module_def definition;
  pybind11::module_ module =
      pybind11::module_::create_extension_module("brevane", nullptr, &definition);
  try {
    bindModule(module);
    return module.ptr();
  }
  PYBIND11_CATCH_INIT_EXCEPTIONS
}
