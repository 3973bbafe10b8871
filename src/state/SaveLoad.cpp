// The registry's save and load: the whole registry to and from the saved-state file.

#include <span>
#include <string>
#include <vector>

#include "io/OutputFile.h"
#include "registry/Controler.h"
#include "state/SavedStateFile.h"
#include "state/SavedStateFormat.h"

namespace brevane {

int Controler::saveState() {
  std::span<const AppData> stored(items.data(), static_cast<size_t>(count));
  // Every object is in this one file: it goes to disk before it replaces the old one.
  ReplaceOptions options;
  options.durable = true;
  if (!replaceFileWith(kSavedStateFileName, formatSavedState(stored), options)) return -1;
  savedRevision_ = revision_;
  return 1;
}

int Controler::loadState() {
  std::vector<AppData> objects;
  std::string reason;
  if (!readSavedStateFile(kSavedStateFileName, &objects, &reason)) return -1;
  replaceContents(std::move(objects));
  savedRevision_ = revision_;
  return 1;
}

}  // namespace brevane
