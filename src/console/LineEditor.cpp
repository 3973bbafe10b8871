// What the line editor does in every build: where its history is kept.

#include "console/LineEditor.h"

#include <cstdlib>

namespace brevane {

std::string historyFilePath() {
#ifdef _WIN32
  const char* local = std::getenv("LOCALAPPDATA");
  if (local == nullptr || local[0] == '\0') return "";
  return std::string(local) + "\\brevane\\history";
#endif
  const char* state = std::getenv("XDG_STATE_HOME");
  if (state != nullptr && state[0] == '/') return std::string(state) + "/brevane/history";
  const char* home = std::getenv("HOME");
  if (home == nullptr || home[0] == '\0') return "";
  return std::string(home) + "/.local/state/brevane/history";
}

}  // namespace brevane
