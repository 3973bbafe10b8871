// The registry's save and load: the whole registry to and from the saved-state file.

#include <cstdio>
#include <span>
#include <string>
#include <vector>

#include "registry/Controler.h"
#include "state/AtomicFile.h"
#include "state/SavedStateFormat.h"

namespace brevane {

namespace {

// The whole content of the file at `path`; false when it cannot be opened or read.
bool readWholeFile(const char* path, std::string* contents) {
  std::FILE* file = std::fopen(path, "rb");
  if (file == nullptr) return false;
  contents->clear();
  char block[1 << 16];
  size_t got;
  while ((got = std::fread(block, 1, sizeof block, file)) > 0) contents->append(block, got);
  bool readFine = std::ferror(file) == 0;
  std::fclose(file);
  return readFine;
}

}  // namespace

int Controler::saveState() {
  std::span<const AppData> stored(items.data(), static_cast<size_t>(count));
  return replaceFileAtomically(kSavedStateFileName, formatSavedState(stored)) ? 1 : -1;
}

int Controler::loadState() {
  std::string text;
  std::vector<AppData> objects;
  if (!readWholeFile(kSavedStateFileName, &text) || !parseSavedState(text, &objects)) return -1;
  replaceContents(objects);
  return 1;
}

}  // namespace brevane
