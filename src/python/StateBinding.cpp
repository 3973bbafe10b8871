// brevane.load and brevane.save: the saved-state file through the program's
// own session, so that Python takes the folder's lock as the program does,
// reads with its reader and writes the same bytes with its writer.

#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <string>
#include <vector>

#include "platform/Status.h"
#include "python/Bindings.h"
#include "registry/AppData.h"
#include "registry/Controler.h"
#include "registry/Session.h"
#include "state/SavedStateFormat.h"

namespace brevane::python {

namespace {

constexpr const char* kLoadDoc = R"(load(path="BrevaneSystemSavedState.csv") -> list[Object]

Every object of the saved-state file at `path`, in the file's order, read as
the program reads it (a link is followed to its file) under the lock on the
file's folder, so that no program's save is read half done.

Raises FileNotFoundError (an OSError) when there is no such file, another
OSError with its errno when the file cannot be read, and brevane.StateError
when it is not a whole saved state, with the program's reason and the line:

  brevane.StateError: cannot load state.csv: line 3 holds no count of objects

  >>> [obj.name for obj in brevane.load()]
  ['demo']
)";

constexpr const char* kSaveDoc = R"(save(objects, path="BrevaneSystemSavedState.csv") -> None

Replaces the saved-state file at `path` with `objects` (any iterable of
brevane.Object), in their order, byte for byte as the program saves them:
whole and durably, or not at all, the old file kept. The save holds the lock
on the file's folder, so a `brevane new` or `set` in the same folder runs
before it or after it and is never half overwritten; a change it made before
the save is replaced, as a save from the console replaces it.

Raises OSError with its errno when the file cannot be written (the old file
stays as it was), and brevane.StateError when the program would refuse the
save (more than 1,000,000 objects, a file over 256 MiB, a target that is not
a saved state's place).
)";

}  // namespace

void bindState(py::module_& module) {
  module.def(
      "load",
      [](const std::string& path) {
        Controler registry;
        Status loaded;
        {
          // Another program may hold the lock for long: Python's other
          // threads run meanwhile.
          py::gil_scoped_release released;
          Session session(registry, path);
          loaded = session.load();
        }
        if (!loaded.ok()) raiseFileError("cannot load", path, loaded);
        std::vector<AppData> objects;
        objects.reserve(static_cast<size_t>(registry.getCount()));
        for (int slot = 0; slot < registry.getCount(); ++slot) {
          objects.push_back(registry.copyOf(slot));
        }
        return objects;
      },
      py::arg("path") = std::string(kSavedStateFileName), kLoadDoc);

  module.def(
      "save",
      [](py::iterable objects, const std::string& path) {
        Controler::Storage storage;
        for (py::handle item : objects) {
          if (!py::isinstance<AppData>(item)) {
            raiseValueError("save takes brevane.Object items, not " +
                            py::repr(item).cast<std::string>());
          }
          storage.push_back(item.cast<const AppData&>());
        }
        Status saved;
        {
          py::gil_scoped_release released;
          Controler registry;
          registry.replaceContents(std::move(storage));
          Session session(registry, path);
          saved = session.save();
        }
        if (!saved.ok()) raiseFileError("could not save", path, saved);
      },
      py::arg("objects"), py::arg("path") = std::string(kSavedStateFileName), kSaveDoc);
}

}  // namespace brevane::python
