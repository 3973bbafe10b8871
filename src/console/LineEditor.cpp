// What the line editor does in every build: where its history is kept.

#include "console/LineEditor.h"

#include <cstdlib>

namespace brevane {

std::string historyFilePath() {
  const char* state = std::getenv("XDG_STATE_HOME");
  if (state != nullptr && state[0] == '/') return std::string(state) + "/brevane/history";
  const char* home = std::getenv("HOME");
  if (home == nullptr || home[0] == '\0') return "";
  return std::string(home) + "/.local/state/brevane/history";
}

}  // namespace brevane
