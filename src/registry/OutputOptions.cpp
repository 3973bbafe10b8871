#include "registry/OutputOptions.h"

#include <unistd.h>

#include <string_view>
#include <utility>

#include "platform/System.h"
#include "state/SavedStateFile.h"
#include "state/SavedStateFormat.h"

namespace brevane {

namespace {

// True when the reader would load the file at `path` as a saved state,
// judged by the reader itself: it reads no record's values, and stops at the
// first line that no saved state holds.
bool loadsAsASavedState(const std::string& path) {
  class NoRecords : public SavedStateScanner::Visitor {
   public:
    bool wants(size_t, std::string_view) override { return false; }
  } nothing;
  return scanSavedStateFile(path, nothing).ok();
}

}  // namespace

bool isSavedStateFile(const std::string& path) {
  const std::string_view line = kSavedStateFirstLine;
  const int fd = openForReading(path, true);
  // A file this writer cannot read is judged by the other rules alone.
  if (fd < 0) return false;
  std::string start(line.size() + 1, '\0');
  size_t held = 0;
  while (held < start.size()) {
    const long long got = readFileAt(fd, held, start.data() + held, start.size() - held);
    if (got <= 0) break;
    held += static_cast<size_t>(got);
  }
  ::close(fd);
  // An empty file loads as no objects: there is nothing in it to keep.
  if (held == 0) return false;
  // A saved state cut short, which the reader refuses, is still one to keep.
  const bool header = held == start.size() && start.compare(0, line.size(), line) == 0 &&
                      (start.back() == '\n' || start.back() == '\r');
  return header || loadsAsASavedState(path);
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
