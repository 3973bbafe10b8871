#pragma once

#include "console/Console.h"
#include "console/Flow.h"
#include "registry/Controler.h"

namespace brevane {

/// The "c" command: asks for a name and direction, stores the object, then
/// fills its four ranges and volumes from the user's answers.
Flow runCreateDialogue(Console& console, Controler& registry);

}  // namespace brevane
