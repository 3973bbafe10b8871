// An object's record block in the saved-state file.

#include <string>

#include "data/AppData.h"

namespace brevane {

std::string AppData::printInfo() const {
  return name + "\n" + printData() + std::to_string(deltaV1) + "\n" + std::to_string(deltaV2) +
         "\n" + std::to_string(deltaV3) + "\n" + direction + "\n" + "11\n 200000\n";
}

}  // namespace brevane
