#include "registry/OutputOptions.h"

#include <string_view>
#include <utility>

#include "platform/FileReader.h"
#include "state/SavedStateFormat.h"
#include "state/SavedStateScanner.h"

namespace brevane {

bool isSavedStateFile(const std::string& path) {
  const std::string_view line = kSavedStateFirstLine;
  // Opened once for both tests, whatever its size: the first line alone
  // tells a saved state too large to load. A file this writer cannot read is
  // judged by the other rules alone.
  FileReader reader;
  if (!reader.openRegularFile(path, static_cast<size_t>(-1)).ok()) return false;
  std::string_view block = reader.next();
  // An empty file loads as no objects: there is nothing in it to keep.
  if (block.empty()) return false;
  // A saved state cut short, which the reader refuses, is still one to keep.
  if (block.size() > line.size() && block.starts_with(line) &&
      (block[line.size()] == '\n' || block[line.size()] == '\r')) {
    return true;
  }
  // Else the reader itself judges, reading no record's values and stopping
  // at the first line that no saved state holds.
  if (reader.openedSize() > kMaxSavedStateBytes) return false;
  class NoRecords : public SavedStateScanner::Visitor {
   public:
    bool wants(size_t, std::string_view) override { return false; }
  } nothing;
  SavedStateScanner scanner(nothing, reader.openedSize());
  size_t fed = 0;
  for (; !block.empty(); block = reader.next()) {
    // One that grows past the limit while it is read is not loaded either.
    fed += block.size();
    if (fed > kMaxSavedStateBytes) return false;
    scanner.feed(block);
  }
  return reader.status().ok() && scanner.finish().ok();
}

ReplaceOptions outputFileOptions(std::vector<std::string> protectedFiles) {
  ReplaceOptions options;
  options.protectedFiles = std::move(protectedFiles);
  options.protectedFiles.insert(options.protectedFiles.begin(), kSavedStateFileName);
  options.protectedReason = "it is the saved-state file";
  options.protectedContent = isSavedStateFile;
  options.protectedContentReason = "it is a saved-state file";
  return options;
}

}  // namespace brevane
