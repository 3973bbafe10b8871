#pragma once

#include <optional>
#include <string>

#include "console/Console.h"
#include "console/Flow.h"
#include "registry/Controler.h"

namespace brevane {

/// The "cl" command: asks for an object's name and an output file, waits for
/// Enter, and runs the budget search on that object.
Flow runCalculateCommand(Console& console, Controler& registry);

/// Asks for the output file name and waits for Enter; the typed file name,
/// or nullopt when the input ended.
std::optional<std::string> askSearchFileAndStart(Console& console);

/// What both search commands say when calculateData refused or failed:
/// a zero divisor (-1) or an output file that could not be written; else "".
std::string searchRefusalMessage(int result, const std::string& fileName);

/// Runs the search of the object in `slot` into `fileName` and reports it:
/// the refusal messages, and at a terminal the summary note.
Flow calculateAndReport(Console& console, Controler& registry, int slot,
                        const std::string& fileName);

}  // namespace brevane
