/*
 * Writes the three volume figures as labelled decimal numbers, without a line end.
 */
#include "data/Volumes.h"

#include <string>

namespace brevane {

std::string volumesText(const Volumes& volumes) {
  return "left " + std::to_string(volumes.left) + ", right " + std::to_string(volumes.right) +
         ", gross " + std::to_string(volumes.gross);
}

}  // namespace brevane
