// The downdrift side of a shoreline: right or left, written "r" or "l".
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace brevane {

enum class Direction : char { kRight = 'r', kLeft = 'l' };

/// The direction that `text` names: exactly "r" or "l".
constexpr std::optional<Direction> directionFrom(std::string_view text) {
  if (text == "r") return Direction::kRight;
  if (text == "l") return Direction::kLeft;
  return std::nullopt;
}

/// "r" or "l".
const std::string& directionText(Direction direction);

}  // namespace brevane
