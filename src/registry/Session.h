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
// A command that reads, changes and writes the file back holds the lock from
// the read to the write, so that no other program changes the file between:
//
//   if (Status held = session.hold(); !held.ok()) ... held.reason() ...
//   session.load(); ... change the objects ...; session.save();
//   // the lock goes with the session, or with release()
#pragma once

#include <cstddef>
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

  Controler& registry_;
  std::string stateFile_;
  std::optional<FolderLock> lock_;
  LockWaitNotice waitNotice_;
  std::optional<FileIdentity> lastSeen_;
};

}  // namespace brevane
