// brevane.load and brevane.save: the saved-state file through the program's
// own session, so that Python takes the folder's lock as the program does,
// reads with its reader and writes the same bytes with its writer.

#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <chrono>
#include <string>
#include <vector>

#include "platform/FolderLock.h"
#include "platform/Status.h"
#include "platform/System.h"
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
file's folder, so that no program's save is read half done. While another
program holds it, load() says so on sys.stderr ("brevane: waiting for
FOLDER, locked by another brevane") and waits; Ctrl-C ends the wait with
KeyboardInterrupt.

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
the save is replaced, as a save from the console replaces it. It waits for
the lock as load() does, and Ctrl-C ends that wait with KeyboardInterrupt,
the file untouched.

Raises OSError with its errno when the file cannot be written (the old file
stays as it was), and brevane.StateError when the program would refuse the
save (more than 1,000,000 objects, a file over 256 MiB, a target that is not
a saved state's place).
)";

// How load() and save() wait for the folder's lock: a line on sys.stderr
// as the command line words it (at a terminal after a second, elsewhere at
// once), and Ctrl-C ends the wait: Python's signal handlers run every few
// milliseconds meanwhile, and the exception one raises (KeyboardInterrupt)
// stays pending on this thread for the caller to raise once the wait is over.
LockWaitNotice pythonWaitNotice() {
  LockWaitNotice notice;
  notice.after = std::chrono::milliseconds(isTerminal(2) ? 1000 : 0);
  notice.say = [](const std::string& folder) {
    py::gil_scoped_acquire held;
    try {
      const py::object stderr_ = py::module_::import("sys").attr("stderr");
      stderr_.attr("write")(textOf("brevane: " + lockWaitText(folder) + "\n"));
      stderr_.attr("flush")();
    } catch (py::error_already_set&) {
      // No stream to write to (closed, or None): the wait goes on unsaid.
    }
  };
  notice.stopped = [] {
    py::gil_scoped_acquire held;
    return PyErr_CheckSignals() != 0;
  };
  return notice;
}

}  // namespace

void saveAdded(const AppData& added, const std::string& path) {
  Status done;
  const char* failed = "cannot load";
  bool taken = false;
  {
    py::gil_scoped_release released;
    Controler registry;
    Session session(registry, path);
    session.sayWhileWaiting(pythonWaitNotice());
    // From the read to the write, no other program changes the file.
    done = session.hold();
    if (done.ok() && session.fileExists()) done = session.load();
    taken = done.ok() && registry.slotOf(added.getName()) >= 0;
    if (done.ok() && !taken) {
      registry.addData(added.values());
      failed = "could not save";
      done = session.save();
    }
  }
  if (PyErr_Occurred() != nullptr) raisePending();
  if (!done.ok()) raiseFileError(failed, path, done);
  if (taken) {
    raiseValueError("an object named " + py::repr(textOf(added.getName())).cast<std::string>() +
                    " exists in " + path);
  }
}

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
          session.sayWhileWaiting(pythonWaitNotice());
          loaded = session.load();
        }
        if (PyErr_Occurred() != nullptr) raisePending();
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
        ChangeOutcome saved;
        {
          py::gil_scoped_release released;
          Controler registry;
          Session session(registry, path);
          session.sayWhileWaiting(pythonWaitNotice());
          // The file is replaced whatever it holds: it is not read.
          saved = session.change(ChangeFrom::kRegistry, [&storage](Controler& objects) {
            objects.replaceContents(std::move(storage));
            return Status();
          });
        }
        if (PyErr_Occurred() != nullptr) raisePending();
        if (!saved.ok()) raiseFileError("could not save", path, saved.status);
      },
      py::arg("objects"), py::arg("path") = std::string(kSavedStateFileName), kSaveDoc);
}

}  // namespace brevane::python
