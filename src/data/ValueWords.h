// An object's values in a few words, for a family's comparison: a range as
// a progression or its first distinct values, and what one member holds that
// another does not.
#pragma once

#include <string>

#include "data/ObjectValues.h"
#include "data/Range.h"

namespace brevane {

/// `range` in a few words: "100000..600000 by 50000", "all 7", a fill that
/// stopped short ("1..5 by 1, then 5"), or its first distinct values.
std::string rangeWords(const Range& range);

/// What `other` holds that `first` does not, in a few words; "the same
/// values" when nothing but the name differs.
std::string differences(const ObjectValues& first, const ObjectValues& other);

}  // namespace brevane
