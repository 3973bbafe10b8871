#include "state/SavedStateFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "state/SavedStateFormat.h"

namespace brevane {

namespace {

// The whole content of the regular file at `path`; false, with the reason,
// when it cannot be had.
bool readWholeFile(const std::string& path, std::string* contents, std::string* reason) {
  int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    *reason = std::strerror(errno);
    return false;
  }
  struct stat info {};
  bool fine = false;
  if (fstat(fd, &info) != 0) {
    *reason = std::strerror(errno);
  } else if (!S_ISREG(info.st_mode)) {
    *reason = "not a regular file";
  } else if (static_cast<uint64_t>(info.st_size) > kMaxSavedStateBytes) {
    *reason = "larger than 256 MiB";
  } else {
    fine = true;
    contents->clear();
    contents->reserve(static_cast<size_t>(info.st_size));
    // The size may change while the file is read; the limit holds all the same.
    char block[1 << 16];
    for (;;) {
      ssize_t got = read(fd, block, sizeof block);
      if (got < 0 && errno == EINTR) continue;
      if (got < 0) {
        *reason = std::strerror(errno);
        fine = false;
        break;
      }
      if (got == 0) break;
      if (contents->size() + static_cast<size_t>(got) > kMaxSavedStateBytes) {
        *reason = "larger than 256 MiB";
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

bool readSavedStateFile(const std::string& path, std::vector<AppData>* objects,
                        std::string* reason) {
  objects->clear();
  std::string text;
  if (!readWholeFile(path, &text, reason)) return false;
  if (!parseSavedState(text, objects)) {
    *reason = "not a whole saved-state file (incomplete, or over 1,000,000 records)";
    return false;
  }
  return true;
}

}  // namespace brevane
