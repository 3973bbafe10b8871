#include "console/FillAnswers.h"

#include <string>

#include "data/TextRules.h"

namespace brevane {

namespace {

// The answer as a number, with a note when it is not written plainly.
int32_t readNumber(Console& console, const std::string& answer) {
  const int32_t value = integerFromText(answer);
  if (console.takesNotes() && !answer.empty() && !isCleanInteger(answer)) {
    console.note("note: read \"" + visibleText(answer) + "\" as " + std::to_string(value));
  }
  return value;
}

}  // namespace

std::optional<FillAnswers> askFill(Console& console, const FillPrompts& prompts) {
  std::optional<std::string> first = console.ask(prompts.first);
  if (!first) return std::nullopt;
  const int32_t min = readNumber(console, *first);
  std::optional<std::string> second = console.ask(prompts.second);
  if (!second) return std::nullopt;
  const int32_t max = readNumber(console, *second);
  std::optional<std::string> third = console.ask(prompts.third);
  if (!third) return std::nullopt;
  // An empty increment stands for the text "1".
  const int32_t interval =
      prompts.emptyThirdMeansOne && third->empty() ? 1 : readNumber(console, *third);
  return FillAnswers{prompts.indicator, min, max, interval};
}

}  // namespace brevane
