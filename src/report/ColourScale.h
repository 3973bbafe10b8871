// The colour scale of the heat maps.
#pragma once

#include <string>

namespace brevane::report {

/// A colour of a scale that readers with any common colour blindness can
/// order (viridis), for a share from 0 (darkest) to 1, as "#rrggbb".
std::string scaleColour(double share);

}  // namespace brevane::report
