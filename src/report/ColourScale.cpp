/*
 * Turns a share into a colour by interpolating linearly between nine evenly spaced RGB stops.
 */
#include "report/ColourScale.h"

#include <algorithm>
#include <cstdio>
#include <iterator>

namespace brevane::report {

std::string scaleColour(double share) {
  static constexpr unsigned kStops[][3] = {{68, 1, 84},    {71, 45, 123},  {59, 82, 139},
                                           {44, 114, 142}, {33, 145, 140}, {40, 174, 128},
                                           {94, 201, 98},  {173, 220, 48}, {253, 231, 37}};
  constexpr int kLast = static_cast<int>(std::size(kStops)) - 1;
  share = std::clamp(share, 0.0, 1.0) * kLast;
  // Capped so that low + 1 is still a stop: share 1 scales to 8, giving low 7 and t 1, the last
  // colour.
  const int low = std::min(static_cast<int>(share), kLast - 1);
  const double t = share - low;
  char colour[8];
  unsigned rgb[3];
  for (int c = 0; c < 3; ++c) {
    // Subtracted as double, since unsigned would wrap where a channel falls; the 0.5 makes the
    // cast round.
    rgb[c] = static_cast<unsigned>(
        kStops[low][c] + t * (static_cast<double>(kStops[low + 1][c]) - kStops[low][c]) + 0.5);
  }
  std::snprintf(colour, sizeof colour, "#%02x%02x%02x", rgb[0], rgb[1], rgb[2]);
  return colour;
}

}  // namespace brevane::report
