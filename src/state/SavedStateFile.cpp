#include "state/SavedStateFile.h"

#include <cerrno>
#include <filesystem>

#include "io/FileReader.h"
#include "io/OutputFile.h"
#include "state/SavedStateFormat.h"

namespace brevane {

bool scanSavedStateFile(const std::string& path, SavedStateScanner::Visitor& visitor,
                        std::string* reason) {
  FileReader reader;
  if (!reader.openRegularFile(path, kMaxSavedStateBytes)) {
    *reason = reader.problem();
    // A relative name that is missing: say where it was looked for.
    if (reader.error() == ENOENT && !path.starts_with("/")) {
      std::error_code error;
      *reason += " (in " + std::filesystem::current_path(error).string() + ")";
    }
    return false;
  }
  SavedStateScanner scanner(visitor, reader.openedSize());
  for (std::string_view block; !(block = reader.next()).empty();) scanner.feed(block);
  if (!reader.problem().empty()) {
    *reason = reader.problem();
    return false;
  }
  return scanner.finish(reason);
}

bool readSavedStateFile(const std::string& path, std::vector<AppData>* objects,
                        std::string* reason) {
  objects->clear();
  KeepEveryRecord keep(objects);
  if (!scanSavedStateFile(path, keep, reason)) {
    objects->clear();
    return false;
  }
  return true;
}

bool writeSavedStateFile(const std::string& path, std::span<const AppData> objects,
                         const ReplaceOptions& options, int* error) {
  OutputFile file;
  bool written = file.open(path, options);
  if (written) {
    writeSavedState(objects, [&file](std::string_view piece) { file.append(piece); });
    written = file.close();
  }
  if (error != nullptr) *error = file.error();
  return written;
}

}  // namespace brevane
