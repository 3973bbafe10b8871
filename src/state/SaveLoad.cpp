// The registry's save and load: the whole registry to and from the saved-state file.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <span>
#include <string>
#include <vector>

#include "registry/Controler.h"
#include "state/AtomicFile.h"
#include "state/SavedStateFormat.h"

namespace brevane {

namespace {

// The whole content of the regular file at `path`; false when it cannot be
// opened or read, is not a regular file (a FIFO would block, a device need
// not end), or holds more than kMaxSavedStateBytes.
bool readWholeFile(const char* path, std::string* contents) {
  int fd = open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat info {};
  bool fine = fstat(fd, &info) == 0 && S_ISREG(info.st_mode) &&
              static_cast<uint64_t>(info.st_size) <= kMaxSavedStateBytes;
  if (fine) {
    contents->clear();
    contents->reserve(static_cast<size_t>(info.st_size));
    // The size may change while the file is read; the limit holds all the same.
    char block[1 << 16];
    for (;;) {
      ssize_t got = read(fd, block, sizeof block);
      if (got < 0 && errno == EINTR) continue;
      if (got <= 0) {
        fine = got == 0;
        break;
      }
      if (contents->size() + static_cast<size_t>(got) > kMaxSavedStateBytes) {
        fine = false;
        break;
      }
      contents->append(block, static_cast<size_t>(got));
    }
  }
  close(fd);
  return fine;
}

}  // namespace

int Controler::saveState() {
  std::span<const AppData> stored(items.data(), static_cast<size_t>(count));
  if (!replaceFileAtomically(kSavedStateFileName, formatSavedState(stored))) return -1;
  savedRevision_ = revision_;
  return 1;
}

int Controler::loadState() {
  std::vector<AppData> objects;
  {
    std::string text;
    if (!readWholeFile(kSavedStateFileName, &text) || !parseSavedState(text, &objects)) return -1;
  }
  replaceContents(std::move(objects));
  savedRevision_ = revision_;
  return 1;
}

}  // namespace brevane
