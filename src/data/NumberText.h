// How the program writes a number for a person to read: in groups of three
// digits, and a shift with its sign. The messages, the notes, the page and
// the search's reasons all write their numbers this way.
#pragma once

#include <cstdint>
#include <string>

namespace brevane {

/// 1771561 as "1,771,561".
std::string withThousands(uint64_t number);
/// A value as the windows write it: "449,209", "-1,234".
std::string numberText(int64_t value);
/// A shift as a person reads it: "+1,250", "-791", "0".
std::string signedText(int64_t value);

}  // namespace brevane
