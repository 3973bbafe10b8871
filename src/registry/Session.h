// Session is what one run of a front end works on: the registry, the
// saved-state file that it loads from and saves to, the lock on that file's
// folder, and the file as this run last loaded or saved it. The console's
// "s" and "ld" and the command line's edits all go through it, so each of
// them locks the file in the same way and none can forget to.
//
// A load or a save on its own takes the lock for its own length:
//
//   Controler registry;
//   Session session(registry);            // BrevaneSystemSavedState.csv
//   Status loaded = session.load();
//   ... change session.registry() ...
//   Status saved = session.save();
//
// Every change of the saved state (a command line's edit, Python's save)
// is one step that holds the lock from the read to the write, so that no
// other program changes the file between:
//
//   const ChangeOutcome outcome = session.change(ChangeFrom::kSavedState,
//       [&](Controler& objects) { ... change them, or refuse: return a Status ... });
//   if (!outcome.ok()) ... outcome.stage, outcome.status ...
//   ... outcome.saved objects are in the file now ...
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <utility>

#include "platform/FileIdentity.h"
#include "platform/FolderLock.h"
#include "platform/Status.h"
#include "registry/Controler.h"
#include "state/SavedStateFormat.h"

namespace brevane {

/// "waiting for FOLDER, locked by another brevane", the folder escaped for a
/// terminal: what every front end says while another holds the lock for long.
std::string lockWaitText(const std::string& folder);

/// What a change of the saved state starts from.
enum class ChangeFrom {
  kSavedState,        // the file's objects; a file that cannot be loaded stops it
  kSavedStateOrNone,  // the same, but a missing file is no object yet
  kRegistry,          // the registry as it is, the file not read: it is replaced
};

/// How Session::change ended: where it stopped and why, or what it saved.
struct ChangeOutcome {
  enum class Stage { kLock, kLoad, kChange, kSave, kSaved };
  Stage stage = Stage::kSaved;
  Status status;     // why it stopped; ok when saved
  size_t saved = 0;  // the objects the file holds, when saved
  bool ok() const { return stage == Stage::kSaved; }
};

/// A change of the registry's objects; a Status that is not ok refuses it,
/// and nothing is saved.
using ObjectsChange = std::function<Status(Controler& objects)>;

class Session {
 public:
  /// A session over `registry` and the saved-state file `stateFile`.
  explicit Session(Controler& registry, std::string stateFile = kSavedStateFileName);
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  Controler& registry() { return registry_; }
  const Controler& registry() const { return registry_; }
  /// The saved-state file, as named.
  const std::string& stateFile() const { return stateFile_; }

  /// Takes the lock on the saved-state file's folder, waiting for it, and
  /// keeps it until release() or the end of the session.
  Status hold();
  /// What to say while another program holds the lock for long.
  void sayWhileWaiting(LockWaitNotice notice) { waitNotice_ = std::move(notice); }
  /// Gives the lock back; nothing when it is not held.
  void release() { lock_.reset(); }

  /// The one step that changes the saved-state file: takes the folder's
  /// lock (saying so when it waits), loads the file as `from` says, applies
  /// `change` to the registry and saves every object, all under the one
  /// lock, given back at the end unless hold() took it before. A refused
  /// change saves nothing.
  ChangeOutcome change(ChangeFrom from, const ObjectsChange& change);

  /// Replaces the registry's contents with the saved objects (the registry
  /// as it was on failure); the registry's fileStatus() says why too.
  Status load();
  /// Writes every object to the saved-state file, whole and durably, or
  /// leaves it as it was.
  Status save();

  /// True when the saved-state file exists (links followed).
  bool fileExists() const { return identityOf(stateFile_).has_value(); }
  /// True when the file is missing, or is as this session last loaded or
  /// saved it: a save replaces nothing that this run has not seen.
  bool knowsTheFile() const;
  /// How many objects the saved-state file holds, when it is a whole saved
  /// state; read without keeping them.
  std::optional<size_t> savedObjectCount() const;

 private:
  // Runs `step` (a load or a save) under the lock, taking it for the step
  // alone when it is not held, and remembers the file as the step left it.
  template <typename Step>
  Status locked(Step step);
  // change()'s load, change and save, the lock held.
  ChangeOutcome changeHeld(ChangeFrom from, const ObjectsChange& change);

  Controler& registry_;
  std::string stateFile_;
  std::optional<FolderLock> lock_;
  LockWaitNotice waitNotice_;
  std::optional<FileIdentity> lastSeen_;
};

}  // namespace brevane
