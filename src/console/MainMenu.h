#pragma once

#include "console/Console.h"
#include "console/Flow.h"
#include "registry/Controler.h"
#include "registry/Session.h"

namespace brevane {

/// Runs the main menu until "q" or the end of input: the banner and menu,
/// one command line, its echo and its handler on every pass. Answers the
/// program's exit status, 0.
int runMainMenu(Console& console, Session& session);
/// The same over a session of `registry` and the saved-state file.
int runMainMenu(Console& console, Controler& registry);

/// The "r" command: removes the first object of the typed name.
Flow runRemoveCommand(Console& console, Controler& registry);

/// The "ls" command: writes every stored name on a line of its own.
Flow runListCommand(Console& console, Controler& registry);

}  // namespace brevane
