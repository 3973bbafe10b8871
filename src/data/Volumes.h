// The three volume figures of a data object, stored and shown but never used
// by the search.
#pragma once

#include <cstdint>
#include <string>

namespace brevane {

/// The volumes as the create dialogue asks for them: ?Vleft, ?Vright, ?Vgross.
/// The saved record holds them as right, gross, left (its deltaV1, deltaV2,
/// deltaV3).
struct Volumes {
  int32_t left = 0;
  int32_t right = 0;
  int32_t gross = 0;

  bool operator==(const Volumes&) const = default;
};

/// "left 250, right -40, gross 7": the volumes as every listing shows them.
std::string volumesText(const Volumes& volumes);

}  // namespace brevane
