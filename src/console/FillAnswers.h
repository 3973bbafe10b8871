#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "console/Console.h"

namespace brevane {

/// The prompts of one three-number question: a range fill or the volumes.
struct FillPrompts {
  int indicator;            ///< setData's FillIndicator: a range or the volumes
  std::string_view first;   ///< answer becomes min
  std::string_view second;  ///< answer becomes max
  std::string_view third;   ///< answer becomes interval
  bool emptyThirdMeansOne;  ///< a range's empty increment means 1
};

/// Three converted answers, ready for setData.
struct FillAnswers {
  int indicator;
  int32_t min;
  int32_t max;
  int32_t interval;
};

/// Asks the three questions of `prompts`; nullopt when the input ended.
std::optional<FillAnswers> askFill(Console& console, const FillPrompts& prompts);

}  // namespace brevane
