// NumPy arrays over the engine's own memory, for the module's answers: the
// records are made by the engine and handed to NumPy without a copy.
#pragma once

#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>

#include <cstddef>
#include <initializer_list>
#include <memory>
#include <optional>
#include <utility>

namespace brevane::python {

namespace py = pybind11;

/// A NumPy dtype of the named fields, in order, of the formats given.
inline py::dtype dtypeOf(std::initializer_list<std::pair<const char*, const char*>> fields) {
  py::list list;
  for (const auto& [name, format] : fields) list.append(py::make_tuple(name, format));
  return py::dtype::from_args(list);
}

/// The fields of an accepted line, those of `search::AcceptedRow` in its
/// order, as `brevane search NAME --csv` names its columns; `first` (a
/// field of its own, such as the member's index) goes before them.
inline py::dtype acceptedRowDtype(std::optional<std::pair<const char*, const char*>> first = {}) {
  py::list list;
  if (first) list.append(py::make_tuple(first->first, first->second));
  for (const char* name : {"r1", "r2", "L1", "L2", "p1", "p2", "dvchk", "m1", "m2"}) {
    list.append(py::make_tuple(name, "<i4"));
  }
  return py::dtype::from_args(list);
}

/// An array of `count` records of `dtype` over `records`, which it then
/// owns: the memory is freed with the array, through the capsule that is
/// its base.
template <typename Record>
py::array arrayOwning(std::unique_ptr<Record[]> records, size_t count, const py::dtype& dtype) {
  Record* const data = records.get();
  const py::capsule owner(records.release(), [](void* memory) {
    // Back into the owner it left, which frees it.
    std::unique_ptr<Record[]>(static_cast<Record*>(memory)).reset();
  });
  return py::array(dtype, {static_cast<py::ssize_t>(count)},
                   {static_cast<py::ssize_t>(sizeof(Record))}, data, owner);
}

}  // namespace brevane::python
