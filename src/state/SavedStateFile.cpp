#include "state/SavedStateFile.h"

#include "io/FileReader.h"
#include "state/SavedStateFormat.h"

namespace brevane {

bool readSavedStateFile(const std::string& path, std::vector<AppData>* objects,
                        std::string* reason) {
  objects->clear();
  std::string text;
  if (!readWholeFile(path, kMaxSavedStateBytes, &text, reason)) return false;
  if (!parseSavedState(text, objects)) {
    *reason = "not a whole saved-state file (incomplete, or over 1,000,000 records)";
    return false;
  }
  return true;
}

}  // namespace brevane
