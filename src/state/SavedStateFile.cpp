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
  if (!reader.openRegularFile(path, kMaxSavedStateBytes)) {
    std::string reason = reader.problem();
    // A relative name that is missing: say where it was looked for.
    if (reader.error() == ENOENT && !path.starts_with("/")) {
      std::error_code error;
      reason += " (in " + std::filesystem::current_path(error).string() + ")";
    }
    return Status::failed(reader.error(), std::move(reason));
  }
  SavedStateScanner scanner(visitor, reader.openedSize());
  for (std::string_view block; !(block = reader.next()).empty();) scanner.feed(block);
  if (!reader.problem().empty()) return Status::failed(reader.error(), reader.problem());
  std::string reason;
  if (!scanner.finish(&reason)) return Status::refused(std::move(reason));
  return {};
}

}  // namespace brevane
