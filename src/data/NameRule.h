// What a name given to an object may hold, for every way of giving one: the
// command line's new, copy, rename and --into, and the Python module.
#pragma once

#include <cstddef>
#include <string_view>

namespace brevane {

/// The longest name in bytes that an object may be given.
inline constexpr size_t kLongestName = 256;

/// The one message for a name the rule refuses.
inline constexpr const char* kNameRule =
    "a name must be 1 to 256 bytes with no control character (no tab, line feed or carriage "
    "return)";

/// True when `name` can be typed back as an argument and listed one a line:
/// not empty, at most kLongestName bytes, and without the control characters
/// (bytes 0 to 31 and 127) that a terminal or a list would not show as they
/// are. Other bytes, UTF-8 or not, are the user's.
///
/// The rule is for a name being given. A name read from a saved state is
/// kept as it is, so that a state written before the rule still loads, lists
/// and can be renamed; the console's dialogue takes every name as typed.
bool isAcceptedName(std::string_view name);

}  // namespace brevane
