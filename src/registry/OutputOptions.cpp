#include "registry/OutputOptions.h"

#include <utility>

#include "state/SavedStateFormat.h"

namespace brevane {

ReplaceOptions outputFileOptions(std::vector<std::string> protectedFiles) {
  ReplaceOptions options;
  options.protectedFiles = std::move(protectedFiles);
  options.protectedFiles.insert(options.protectedFiles.begin(), kSavedStateFileName);
  options.protectedReason = "it is the saved-state file";
  options.protectedFirstLine = kSavedStateFirstLine;
  options.protectedFirstLineReason = "it is a saved-state file";
  return options;
}

}  // namespace brevane
