#include "state/SavedStateFile.h"

#include <cerrno>
#include <filesystem>

#include "io/FileReader.h"
#include "state/SavedStateFormat.h"

namespace brevane {

bool readSavedStateFile(const std::string& path, std::vector<AppData>* objects,
                        std::string* reason) {
  objects->clear();
  std::string text;
  int error = 0;
  if (!readWholeFile(path, kMaxSavedStateBytes, &text, reason, &error)) {
    // A relative name that is missing: say where it was looked for.
    if (error == ENOENT && !path.starts_with("/")) {
      std::error_code error;
      *reason += " (in " + std::filesystem::current_path(error).string() + ")";
    }
    return false;
  }
  return parseSavedState(text, objects, reason);
}

}  // namespace brevane
