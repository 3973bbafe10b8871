#pragma once

#include "console/Flow.h"
#include "io/Console.h"
#include "registry/Controler.h"

namespace brevane {

/// The "s" command: saves every object; says so only when the save failed.
Flow runSaveCommand(Console& console, Controler& registry);

/// The "ld" command: replaces the registry's contents with the saved objects.
Flow runLoadCommand(Console& console, Controler& registry);

}  // namespace brevane
