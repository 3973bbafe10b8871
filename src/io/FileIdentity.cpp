/*
 * Finds which file a path leads to. identityOf lets stat follow symbolic links, while
 * finalTargetOf follows them one by one to learn the last name, which need not exist.
 */
#include "io/FileIdentity.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace brevane {

std::optional<FileIdentity> identityOf(const std::string& path) {
  struct stat info {};
  // c_str() would end at an embedded NUL, and stat would look at another path.
  if (path.find('\0') != std::string::npos || stat(path.c_str(), &info) != 0) return std::nullopt;
  return FileIdentity{info.st_dev, info.st_ino, info.st_size, info.st_mtim};
}

std::optional<std::string> finalTargetOf(std::string path) {
  for (int hops = 0; hops < 40; ++hops) {
    struct stat info {};
    if (lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return path;
    // One byte more than the reported size, so a result that fills the buffer shows that the
    // target was cut off.
    std::string link(static_cast<size_t>(info.st_size > 0 ? info.st_size : 255) + 1, '\0');
    ssize_t length = readlink(path.c_str(), link.data(), link.size());
    if (length <= 0 || static_cast<size_t>(length) >= link.size()) {
      if (length >= 0) errno = ENAMETOOLONG;
      return std::nullopt;
    }
    link.resize(static_cast<size_t>(length));
    // A relative target counts from the link's own folder: /a/b pointing to c gives /a/c.
    path = link.front() == '/' ? link : folderOf(path) + "/" + link;
  }
  errno = ELOOP;
  return std::nullopt;
}

std::string folderOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

bool sameExistingFile(const std::string& a, const std::string& b) {
  const std::optional<FileIdentity> first = identityOf(a);
  const std::optional<FileIdentity> second = identityOf(b);
  return first && second && first->sameFileAs(*second);
}

}  // namespace brevane
