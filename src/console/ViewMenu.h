#pragma once

#include "console/Console.h"
#include "console/Flow.h"
#include "registry/Controler.h"

namespace brevane {

/// The "v" command: opens the first object of the typed name and runs the
/// view loop (rename, edit values, print, calculate) until "b".
Flow runViewMenu(Console& console, Controler& registry);

}  // namespace brevane
