/*
 * Reads a file's identity with stat, which follows links, and walks a path's symbolic links by
 * hand, so that a missing target still gives a name.
 */
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/FileIdentity.h"

namespace brevane {

std::optional<FileIdentity> identityOf(const std::string& path) {
  struct stat info {};
  if (path.find('\0') != std::string::npos || stat(path.c_str(), &info) != 0) return std::nullopt;
  return FileIdentity{info.st_dev, info.st_ino, info.st_size, info.st_mtim.tv_sec,
                      info.st_mtim.tv_nsec};
}

std::optional<std::string> finalTargetOf(std::string path) {
  for (int hops = 0; hops < 40; ++hops) {
    struct stat info {};
    if (lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return path;
    // One byte beyond the reported size: a link that fills the buffer may have been cut short, and
    // is refused.
    std::string link(static_cast<size_t>(info.st_size > 0 ? info.st_size : 255) + 1, '\0');
    ssize_t length = readlink(path.c_str(), link.data(), link.size());
    if (length <= 0 || static_cast<size_t>(length) >= link.size()) {
      if (length >= 0) errno = ENAMETOOLONG;
      return std::nullopt;
    }
    link.resize(static_cast<size_t>(length));
    // A relative link starts from its own folder: "a/b" linking to "c" becomes "a/c".
    path = link.front() == '/' ? link : folderOf(path) + "/" + link;
  }
  errno = ELOOP;
  return std::nullopt;
}

}  // namespace brevane
