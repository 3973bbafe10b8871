/*
 * Gives a direction's letter as a reference to a string that lasts until exit.
 */
#include "data/Direction.h"

#include <string>

namespace brevane {

const std::string& directionText(Direction direction) {
  static const std::string right = "r";
  static const std::string left = "l";
  return direction == Direction::kLeft ? left : right;
}

}  // namespace brevane
