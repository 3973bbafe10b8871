// An object's record block in the saved-state file.

#include <string>

#include "data/AppData.h"

namespace brevane {

std::string AppData::printInfo() const {
  // A reader takes one carriage return before a line feed as part of the line
  // end, so a name that ends in one gets another to keep it.
  const char* nameEnd = !name.empty() && name.back() == '\r' ? "\r\n" : "\n";
  return name + nameEnd + printData() + std::to_string(deltaV1) + "\n" + std::to_string(deltaV2) +
         "\n" + std::to_string(deltaV3) + "\n" + direction + "\n" + "11\n 200000\n";
}

}  // namespace brevane
