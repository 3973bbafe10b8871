// brevane.Object and brevane.fill: an object's values from Python, checked
// as the program checks them, and read back as tuples.

#include <pybind11/eval.h>
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

#include "data/NameRule.h"
#include "data/Range.h"
#include "python/Bindings.h"
#include "registry/AppData.h"

namespace brevane::python {

namespace {

// The Python form of a text for a message: repr().
std::string reprOf(py::handle value) {
  return py::repr(value).cast<std::string>();
}

// One signed 32-bit integer from `value`, which may be any integer Python
// knows (int, bool, NumPy's); `what` names it in the message otherwise.
int32_t int32From(py::handle value, const std::string& what) {
  PyObject* index = PyNumber_Index(value.ptr());
  if (index == nullptr) {
    PyErr_Clear();
    raiseValueError(what + " is " + reprOf(value) + ", not an integer");
  }
  const py::object whole = py::reinterpret_steal<py::object>(index);
  int overflow = 0;
  const long long number = PyLong_AsLongLongAndOverflow(whole.ptr(), &overflow);
  if (overflow != 0 || number < std::numeric_limits<int32_t>::min() ||
      number > std::numeric_limits<int32_t>::max()) {
    raiseValueError(what + " is " + reprOf(whole) +
                    ", outside the signed 32-bit integers (-2147483648..2147483647)");
  }
  return static_cast<int32_t>(number);
}

// The items of `values`, a sequence of exactly `count` of them; not a text,
// nor bytes of one (b"12345678901" is a sequence of eleven integers too).
py::sequence sequenceFrom(py::handle values, const std::string& what, Py_ssize_t count,
                          const char* holds) {
  if (PyUnicode_Check(values.ptr()) || PyBytes_Check(values.ptr()) ||
      PyByteArray_Check(values.ptr()) || !PySequence_Check(values.ptr())) {
    raiseValueError(what + " must be a sequence of " + std::to_string(count) + " " + holds +
                    ", not " + reprOf(values));
  }
  const py::sequence items = py::reinterpret_borrow<py::sequence>(values);
  const Py_ssize_t size = PySequence_Size(values.ptr());
  if (size != count) {
    raiseValueError(what + " holds " + std::to_string(size) + " values; it must hold " +
                    std::to_string(count) + " " + holds);
  }
  return items;
}

// The eleven values of the range named `label` ("r1").
Range rangeFrom(py::handle values, const std::string& label) {
  const py::sequence items = sequenceFrom(values, label, kSlots, "integers");
  Range range{};
  for (int slot = 0; slot < kSlots; ++slot) {
    range[static_cast<size_t>(slot)] =
        int32From(items[static_cast<size_t>(slot)], label + "[" + std::to_string(slot) + "]");
  }
  return range;
}

py::tuple tupleOf(const Range& range) {
  py::tuple values(kSlots);
  for (size_t slot = 0; slot < range.size(); ++slot) values[slot] = range[slot];
  return values;
}

// The volume figures as Python reads them: (left, right, gross).
py::tuple volumesOf(const AppData& o) {
  return py::make_tuple(o.getDeltaV3(), o.getDeltaV1(), o.getDeltaV2());
}

// Whether a name is being given, and so must meet the name rule, or is
// kept from an object (one loaded from a saved state may hold any name but a
// line feed, which no saved state holds).
enum class NameOrigin { kGiven, kKept };

// The object of these values, or the ValueError that says which is wrong.
AppData objectFrom(const py::str& text, py::handle r1, py::handle r2, py::handle l1, py::handle l2,
                   py::handle volumes, const std::string& direction, NameOrigin origin) {
  const std::string name = bytesOf(text);
  if (origin == NameOrigin::kGiven ? !isAcceptedName(name) : name.find('\n') != std::string::npos) {
    raiseValueError("name " + reprOf(text) + ": " + kNameRule);
  }
  AppData object(name);
  const py::handle ranges[] = {r1, r2, l1, l2};
  for (const RangeInfo& info : kRanges) {
    const Range range = rangeFrom(ranges[indexOf(info.id)], pythonName(info.id));
    std::copy(range.begin(), range.end(), object.getData(indicatorOf(info.id)));
  }
  const py::sequence figures = sequenceFrom(volumes, "volumes", 3, "integers (left, right, gross)");
  object.setData(kVolumes, int32From(figures[0], "volumes[0] (left)"),
                 int32From(figures[1], "volumes[1] (right)"),
                 int32From(figures[2], "volumes[2] (gross)"));
  if (object.setDirection(direction) != 1) {
    raiseValueError("direction must be 'r' or 'l' (the downdrift side), not " +
                    reprOf(py::str(direction)));
  }
  return object;
}

// What the fill of `start` to `end` by `step` left undone, in words; empty
// when it stored all eleven and the range covers no more.
std::string fillWarning(int32_t start, int32_t end, int32_t step, int stored) {
  const std::string call = "fill(" + std::to_string(start) + ", " + std::to_string(end) + ", " +
                           std::to_string(step) + ")";
  if (stored == 0) {
    return call + " stores no value: its start is above its end, so all eleven slots hold 0";
  }
  if (stored < kSlots) {
    const std::string slots =
        stored + 1 == kSlots ? "slot 10 holds" : "slots " + std::to_string(stored) + "..10 hold";
    return call + " stores " + std::to_string(stored) + (stored == 1 ? " value: " : " values: ") +
           slots + " 0; the search takes all eleven (a step of 0 fills all eleven with one value)";
  }
  if (step > 0) {
    const int64_t covers = (int64_t{end} - start) / step + 1;
    if (covers > kSlots) {
      return call + " stores 11 values, " + std::to_string(start) + ".." +
             std::to_string(int64_t{start} + int64_t{step} * (kSlots - 1)) + "; the range covers " +
             std::to_string(covers);
    }
  }
  return "";
}

constexpr const char* kObjectDoc =
    R"(One named data object: the downdrift side, four ranges of eleven values
(R1, R2, L1, L2) and three volume figures, as the program keeps it.

Object(name, r1, r2, l1, l2, volumes=(0, 0, 0), direction="r")

  name       1 to 256 bytes with no control character (no tab, line feed
             or carriage return); a name read from a file that is not
             UTF-8 holds surrogates (surrogateescape), which give its
             bytes back
  r1 .. l2   each a sequence of eleven integers (a list, a tuple, a NumPy
             array, or what brevane.fill makes), each signed 32-bit
  volumes    (left, right, gross), three signed 32-bit integers; stored
             with the object, not used by the search
  direction  "r" or "l", the downdrift side

A wrong value raises ValueError naming the range and the slot, e.g.
"r1[3] is 2147483648, outside the signed 32-bit integers". The attributes
name, direction, r1, r2, l1, l2 and volumes read the values back (the ranges
and the volumes as tuples); an object does not change once made, and
obj.replace(r1=..., name=...) makes a new one with the fields named
replaced. Objects pickle, so they pass to multiprocessing and
concurrent.futures process pools, and compare equal after the trip.

  >>> pier = brevane.Object("pier", brevane.fill(1, 11, 1),
  ...                       brevane.fill(300000, 400000, 100000),
  ...                       brevane.fill(450000, 451000, 1000),
  ...                       brevane.fill(1, 5001, 500), direction="l")
  >>> pier.count()
  4
  >>> pier.replace(name="pier2", r2=brevane.fill(200000, 300000, 100000)).count()
  2
)";

constexpr const char* kReplaceDoc =
    R"(replace(*, name=None, r1=None, r2=None, l1=None, l2=None, volumes=None, direction=None) -> Object

A new object with the fields named replaced and the others this one's,
checked as Object() checks them; this object stays as it is.

  >>> demo = brevane.load()[0]
  >>> wide = demo.replace(name="wide", r2=brevane.fill(240000, 640000, 40000))
  >>> wide.name, wide.count(), demo.count()
  ('wide', 20, 4)
)";

constexpr const char* kFillDoc = R"(fill(start, end, step=1) -> tuple[int, ...]

The program's fill rule, as the create dialogue and `brevane new --r1
START:END:STEP` fill a range: start, start + step, ... while the value does
not exceed end, at most eleven values; the slots it does not reach hold 0.
A step left out is 1, as in `--r1 START:END`.
A step of 0 fills all eleven with one value. When it leaves slots at 0 or
the range covers more than eleven values, it says so with a
brevane.FillWarning.

  >>> brevane.fill(1, 11)
  (1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11)
  >>> brevane.fill(300000, 400000, 100000)   # warns: slots 2..10 hold 0
  (300000, 400000, 0, 0, 0, 0, 0, 0, 0, 0, 0)
)";

}  // namespace

void bindObjects(py::module_& module) {
  const py::object userWarning = py::module_::import("builtins").attr("UserWarning");
  const py::object fillWarningType = py::reinterpret_steal<py::object>(PyErr_NewExceptionWithDoc(
      "brevane.FillWarning",
      "brevane.fill left slots at 0, or stored fewer values than the range covers.",
      userWarning.ptr(), nullptr));
  module.attr("FillWarning") = fillWarningType;

  py::class_<AppData> object(module, "Object", kObjectDoc);
  object.def(py::init([](const py::str& text, py::handle r1, py::handle r2, py::handle l1,
                         py::handle l2, py::handle volumes, const std::string& direction) {
               return objectFrom(text, r1, r2, l1, l2, volumes, direction, NameOrigin::kGiven);
             }),
             py::arg("name"), py::arg("r1"), py::arg("r2"), py::arg("l1"), py::arg("l2"),
             py::arg("volumes") = py::make_tuple(0, 0, 0), py::arg("direction") = "r");
  object.def_property_readonly(
      "name", [](const AppData& o) { return textOf(o.getName()); },
      "The object's name (bytes that are not UTF-8 decoded with surrogateescape).");
  object.def_property_readonly("direction", &AppData::getDirection,
                               "The downdrift side: \"r\" or \"l\".");
  for (const RangeInfo& info : kRanges) {
    const RangeId id = info.id;
    object.def_property_readonly(
        pythonName(id).c_str(), [id](const AppData& o) { return tupleOf(o.values().range(id)); },
        (std::string(info.label) + "'s eleven values.").c_str());
  }
  object.def_property_readonly("volumes", &volumesOf,
                               "The three volume figures: (left, right, gross).");
  object.def(
      "__eq__",
      [](const AppData& a, py::object b) -> py::object {
        if (!py::isinstance<AppData>(b))
          return py::reinterpret_borrow<py::object>(Py_NotImplemented);
        return py::bool_(a.values() == b.cast<const AppData&>().values());
      },
      py::is_operator());
  object.attr("__hash__") = py::none();
  object.def("__repr__", [](const AppData& o) {
    std::string text = "brevane.Object(";
    text += reprOf(textOf(o.getName()));
    for (const RangeInfo& info : kRanges) {
      text += ", ";
      text += pythonName(info.id);
      text += '=';
      text += reprOf(tupleOf(o.values().range(info.id)));
    }
    text += ", volumes=";
    text += reprOf(volumesOf(o));
    text += ", direction=";
    text += reprOf(py::str(o.getDirection()));
    text += ')';
    return text;
  });
  object.def(
      "replace",
      [](const AppData& o, std::optional<py::str> name, py::object r1, py::object r2, py::object l1,
         py::object l2, py::object volumes, std::optional<std::string> direction) {
        // A field not given is this object's.
        const py::object given[] = {r1, r2, l1, l2};
        py::object ranges[4];
        for (const RangeInfo& info : kRanges) {
          const size_t n = indexOf(info.id);
          ranges[n] =
              given[n].is_none() ? py::object(tupleOf(o.values().range(info.id))) : given[n];
        }
        return objectFrom(name.value_or(textOf(o.getName())), ranges[0], ranges[1], ranges[2],
                          ranges[3], volumes.is_none() ? volumesOf(o) : volumes,
                          direction.value_or(o.getDirection()),
                          name ? NameOrigin::kGiven : NameOrigin::kKept);
      },
      py::kw_only(), py::arg("name") = py::none(), py::arg("r1") = py::none(),
      py::arg("r2") = py::none(), py::arg("l1") = py::none(), py::arg("l2") = py::none(),
      py::arg("volumes") = py::none(), py::arg("direction") = py::none(), kReplaceDoc);
  // A pickle remakes the object from its values, by every protocol, the
  // name as the name attribute reads it, which turns back into the same
  // bytes whatever the saved state held. It goes through _kept_object, a
  // module function that pickle finds by its name, which keeps the name as
  // replace() keeps one: an object loaded with a name that Object() would
  // refuse still passes to a process pool.
  object.def_static("_kept", [](const py::str& text, py::handle r1, py::handle r2, py::handle l1,
                                py::handle l2, py::handle volumes, const std::string& direction) {
    return objectFrom(text, r1, r2, l1, l2, volumes, direction, NameOrigin::kKept);
  });
  py::exec("def _kept_object(*values):\n    return Object._kept(*values)\n",
           module.attr("__dict__"));
  object.def("__reduce__", [module](const py::object& self) {
    const AppData& o = self.cast<const AppData&>();
    py::tuple arguments(3 + kRanges.size());
    arguments[0] = textOf(o.getName());
    for (const RangeInfo& info : kRanges) {
      arguments[1 + indexOf(info.id)] = tupleOf(o.values().range(info.id));
    }
    arguments[1 + kRanges.size()] = volumesOf(o);
    arguments[2 + kRanges.size()] = o.getDirection();
    return py::make_tuple(module.attr("_kept_object"), arguments);
  });
  bindAnswers(module, object);
  bindPairAnswers(module, object);

  module.def(
      "fill",
      [fillWarningType](py::handle start, py::handle end, py::handle step) {
        const int32_t low = int32From(start, "start");
        const int32_t high = int32From(end, "end");
        const int32_t by = int32From(step, "step");
        Range range{};
        const int stored = fillRange(range, low, high, by);
        if (const std::string warning = fillWarning(low, high, by, stored); !warning.empty()) {
          // Warnings made errors raise here.
          if (PyErr_WarnEx(fillWarningType.ptr(), warning.c_str(), 1) != 0) raisePending();
        }
        return tupleOf(range);
      },
      py::arg("start"), py::arg("end"), py::arg("step") = 1, kFillDoc);
}

}  // namespace brevane::python
