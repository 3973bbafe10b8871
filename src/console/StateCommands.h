// The console's "s" and "ld": the session saves and loads the objects (under
// the saved-state file's folder lock); these say what happened, in the
// contract's words, and at a terminal in a note.
#pragma once

#include "console/Console.h"
#include "console/Flow.h"
#include "registry/Session.h"

namespace brevane {

/// The "s" command: saves every object; says so only when the save failed,
/// and at a terminal says what was saved or why it was not.
Flow runSaveCommand(Console& console, Session& session);

/// The "ld" command: replaces the registry's contents with the saved objects;
/// at a terminal says how many, or why it could not.
Flow runLoadCommand(Console& console, Session& session);

}  // namespace brevane
