#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "registry/Controler.h"

namespace brevane {

/// The full answers that could complete `typed` at `prompt`: the commands at
/// the main prompt, the options at the view's and the edit-values prompts,
/// the stored objects' names at the name prompts of "v", "r" and "cl", and
/// file and folder names (relative to the working directory) at the file-name
/// prompts. Sorted, without repeats; none at any other prompt.
std::vector<std::string> completionsFor(std::string_view prompt, std::string_view typed,
                                        const Controler& registry);

}  // namespace brevane
