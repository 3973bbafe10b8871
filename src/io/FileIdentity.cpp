#include "io/FileIdentity.h"

#include <sys/stat.h>

namespace brevane {

std::optional<FileIdentity> identityOf(const std::string& path) {
  struct stat info {};
  if (path.find('\0') != std::string::npos || stat(path.c_str(), &info) != 0) return std::nullopt;
  return FileIdentity{info.st_dev, info.st_ino, info.st_size, info.st_mtim};
}

bool sameExistingFile(const std::string& a, const std::string& b) {
  const std::optional<FileIdentity> first = identityOf(a);
  const std::optional<FileIdentity> second = identityOf(b);
  return first && second && first->sameFileAs(*second);
}

}  // namespace brevane
