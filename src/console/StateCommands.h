#pragma once

#include <optional>

#include "console/Flow.h"
#include "io/Console.h"
#include "io/FileIdentity.h"
#include "registry/Controler.h"

namespace brevane {

// SavedStateWatch is what this run knows of the saved-state file: the file as
// it was when this run last loaded or saved it, so that a save can tell a
// person at a terminal that it would replace objects this run never saw.
struct SavedStateWatch {
  std::optional<FileIdentity> lastSeen;

  /// True when the file is missing, or is as this run last loaded or saved it.
  bool knowsTheFile() const;
};

/// The "s" command: saves every object; says so only when the save failed,
/// and at a terminal says what was saved or why it was not.
Flow runSaveCommand(Console& console, Controler& registry, SavedStateWatch* watch = nullptr);

/// The "ld" command: replaces the registry's contents with the saved objects;
/// at a terminal says how many, or why it could not.
Flow runLoadCommand(Console& console, Controler& registry, SavedStateWatch* watch = nullptr);

/// How many objects the saved-state file holds, when it is a whole saved state.
std::optional<size_t> savedObjectCount();

/// "N objects", "1 object".
std::string objectCount(size_t count);

}  // namespace brevane
