/*
 * Joins the three volumes into one line, in left, right, gross order.
 */
#include "data/Volumes.h"

#include <string>

namespace brevane {

std::string volumesText(const Volumes& volumes) {
  return "?Vleft " + std::to_string(volumes.left) + ", ?Vright " + std::to_string(volumes.right) +
         ", ?Vgross " + std::to_string(volumes.gross);
}

}  // namespace brevane
