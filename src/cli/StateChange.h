// How a command of the command line changes the saved state: through the
// session's one step (lock, load, change, save), with the same notice while
// it waits for the lock and the same words for a step that fails, whichever
// command it is (new, set, copy, rename, rm, nearest --into).
//
//   const std::optional<size_t> saved = changeSavedState(file, ChangeFrom::kSavedState,
//       [&](Controler& objects) {
//         const int slot = objects.slotOf(name);
//         if (slot < 0) return refuseMissing(objects, name, file, err);
//         ... change objects ...
//         return Status();
//       }, err);
//   if (!saved) return kFailed;
//   err << "brevane: changed " << ... << heldText(*saved, file) << "\n";
#pragma once

#include <cstddef>
#include <iosfwd>
#include <optional>
#include <string>

#include "platform/Status.h"
#include "registry/Controler.h"
#include "registry/Session.h"

namespace brevane::cli {

/// Applies `change` to the saved-state file `file` by Session::change,
/// saying on `err` while it waits for the lock; the count of objects the
/// file holds then, or nullopt with the failure said (a refused change has
/// said its own).
std::optional<size_t> changeSavedState(const std::string& file, ChangeFrom from,
                                       const ObjectsChange& change, std::ostream& err);

/// Says "brevane: MESSAGE" on `err`; the refusal of a change, for its reason.
Status refuseChange(std::ostream& err, const std::string& message);
/// The refusal of a change to `name`, which no object of `objects` has:
/// "no object named NAME in FILE", with the name meant.
Status refuseMissing(const Controler& objects, const std::string& name, const std::string& file,
                     std::ostream& err);
/// Nothing when no object of `objects` has `name`; else the refusal of a
/// change that would add it: "an object named NAME exists in FILE".
Status requireFreeName(const Controler& objects, const std::string& name, const std::string& file,
                       std::ostream& err);

/// " (3 objects in FILE)": what the file holds after a change.
std::string heldText(size_t objects, const std::string& file);

}  // namespace brevane::cli
