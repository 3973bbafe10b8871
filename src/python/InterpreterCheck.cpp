// The module's first step, before anything is bound: an interpreter of the
// version it was built for, and NumPy, which every answer is made of. Where
// either is missing, the ImportError says which interpreter and NumPy the
// module was built with and what installs what is missing, where Python
// alone would say "initialization failed".

#include <pybind11/pybind11.h>

#include <cstring>
#include <string>

#include "python/Bindings.h"

namespace brevane::python {

namespace {

std::string text(const py::handle& value) {
  return py::str(value).cast<std::string>();
}

// What makes NumPy importable here.
std::string installCommand(const py::module_& sys, const std::string& executable) {
  const std::string pip = executable + " -m pip install 'numpy>=" BREVANE_NUMPY_VERSION "'";
  if (text(sys.attr("prefix")) != text(sys.attr("base_prefix"))) {
    return "install it into this virtual environment (" + pip +
           "), or make the environment with --system-site-packages to use Debian's "
           "python3-numpy";
  }
  const py::object realpath = py::module_::import("os.path").attr("realpath");
  if (text(realpath(executable)) == text(realpath(BREVANE_BUILT_FOR_PYTHON))) {
    return "install it: sudo apt-get install python3-numpy";
  }
  return "run the module with " BREVANE_BUILT_FOR_PYTHON
         ", or install NumPy for this "
         "interpreter: " +
         pip;
}

}  // namespace

bool interpreterFits() {
  // This interpreter's own version, read without a call that depends on it.
  const char* running = Py_GetVersion();
  const char* built = PYBIND11_TOSTRING(PY_MAJOR_VERSION) "." PYBIND11_TOSTRING(PY_MINOR_VERSION);
  const size_t length = std::strlen(built);
  if (std::strncmp(running, built, length) != 0 ||
      (running[length] >= '0' && running[length] <= '9')) {
    PyObject* executable = PySys_GetObject("executable");
    const char* path = executable != nullptr ? PyUnicode_AsUTF8(executable) : nullptr;
    PyErr_Clear();
    const std::string message = std::string("brevane was built for " BREVANE_BUILT_FOR_PYTHON
                                            " (Python " PY_VERSION "), not for ") +
                                (path != nullptr ? path : "this interpreter") + " (Python " +
                                std::string(running, std::strcspn(running, " ")) +
                                "): run it with " BREVANE_BUILT_FOR_PYTHON
                                ", or build it for this one (cmake -DPython_EXECUTABLE=" +
                                (path != nullptr ? path : "PYTHON") + ")";
    PyErr_SetString(PyExc_ImportError, message.c_str());
    return false;
  }
  try {
    py::module_::import("numpy");
    return true;
  } catch (py::error_already_set& failed) {
    try {
      const py::module_ sys = py::module_::import("sys");
      const std::string executable = text(sys.attr("executable"));
      const std::string version = text(sys.attr("version").attr("split")()[py::int_(0)]);
      const std::string message = "brevane needs NumPy, which " + executable + " (Python " +
                                  version + ") cannot import (" + text(failed.value()) +
                                  "); the module was built for " BREVANE_BUILT_FOR_PYTHON
                                  " (Python " PY_VERSION ") with NumPy " BREVANE_NUMPY_VERSION
                                  ": " +
                                  installCommand(sys, executable);
      // The NumPy failure stays behind it as its cause.
      py::raise_from(failed, PyExc_ImportError, message.c_str());
    } catch (py::error_already_set& also) {
      also.restore();
    }
    return false;
  }
}

}  // namespace brevane::python
