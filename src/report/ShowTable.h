// What `brevane show` writes of an object: its name, direction and volumes,
// then its four ranges and the two tables derived from them, slot by slot.
#pragma once

#include <string>

#include "registry/AppData.h"

namespace brevane::report {

/// The object's lines: "NAME", "downdrift: r", "volumes: ...", then a row of
/// column names and a row a slot, each column right-aligned to its widest
/// text; a table value whose divisor is 0 is "-".
std::string showTable(const AppData& object);

}  // namespace brevane::report
