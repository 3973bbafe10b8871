#include "console/FillAnswers.h"

#include <string>

#include "io/TextRules.h"

namespace brevane {

std::optional<FillAnswers> askFill(Console& console, const FillPrompts& prompts) {
  std::optional<std::string> first = console.ask(prompts.first);
  if (!first) return std::nullopt;
  std::optional<std::string> second = console.ask(prompts.second);
  if (!second) return std::nullopt;
  std::optional<std::string> third = console.ask(prompts.third);
  if (!third) return std::nullopt;
  // An empty increment stands for the text "1".
  const int32_t interval =
      prompts.emptyThirdMeansOne && third->empty() ? 1 : integerFromText(*third);
  return FillAnswers{prompts.indicator, integerFromText(*first), integerFromText(*second),
                     interval};
}

}  // namespace brevane
