#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "console/Console.h"
#include "registry/Controler.h"

namespace brevane {

/// The full answers of `kind` that could complete `typed`: the dialogue's
/// words, the stored objects' names, or file and folder names (relative to
/// the working directory; folders end in "/"). Sorted, without repeats; none
/// for a free answer.
std::vector<std::string> completionsFor(const AnswerKind& kind, std::string_view typed,
                                        const Controler& registry);

}  // namespace brevane
