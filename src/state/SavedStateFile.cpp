#include "state/SavedStateFile.h"

#include <cerrno>
#include <filesystem>
#include <string>
#include <utility>

#include "io/FileReader.h"
#include "state/SavedStateFormat.h"

namespace brevane {

Status scanSavedStateFile(const std::string& path, SavedStateScanner::Visitor& visitor) {
  FileReader reader;
  if (Status opened = reader.openRegularFile(path, kMaxSavedStateBytes); !opened.ok()) {
    // A relative name that is missing: say where it was looked for.
    if (opened.error() == ENOENT && !path.starts_with("/")) {
      std::error_code error;
      return Status::failed(
          ENOENT, opened.reason() + " (in " + std::filesystem::current_path(error).string() + ")");
    }
    return opened;
  }
  SavedStateScanner scanner(visitor, reader.openedSize());
  for (std::string_view block; !(block = reader.next()).empty();) scanner.feed(block);
  if (!reader.status().ok()) return reader.status();
  return scanner.finish();
}

}  // namespace brevane
