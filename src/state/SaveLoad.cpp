// The registry's save and load: the whole registry to and from the saved-state file.

#include <cerrno>
#include <cstring>
#include <span>
#include <string>
#include <vector>

#include "registry/Controler.h"
#include "state/SavedStateFile.h"
#include "state/SavedStateFormat.h"

namespace brevane {

int Controler::saveState() {
  std::span<const AppData> stored(items.data(), static_cast<size_t>(count));
  // Every object is in this one file: it goes to disk before it replaces the old one.
  ReplaceOptions options;
  options.durable = true;
  int error = 0;
  if (!writeSavedStateFile(kSavedStateFileName, stored, options, &error)) {
    fileProblem_ = std::strerror(error != 0 ? error : EIO);
    return -1;
  }
  savedRevision_ = revision_;
  return 1;
}

int Controler::loadState() {
  std::vector<AppData> objects;
  if (!readSavedStateFile(kSavedStateFileName, &objects, &fileProblem_)) return -1;
  replaceContents(std::move(objects));
  savedRevision_ = revision_;
  return 1;
}

}  // namespace brevane
