/*
 * Splits the folder from a path, and compares two names by the identity of their files.
 */
#include "platform/FileIdentity.h"

#include "platform/System.h"

namespace brevane {

std::string folderOf(const std::string& path) {
  const size_t slash = path.find_last_of(kFolderSeparators);
  if (slash == std::string::npos) return ".";
  // "/name" keeps its slash, since cutting there would leave an empty folder; "a/b" gives "a".
  if (slash == 0) return path.substr(0, 1);
#ifdef _WIN32
  // "C:\name": the drive's root, not the drive's current folder "C:".
  if (slash == 2 && path[1] == ':') return path.substr(0, 3);
#endif
  return path.substr(0, slash);
}

bool sameExistingFile(const std::string& a, const std::string& b) {
  const std::optional<FileIdentity> first = identityOf(a);
  const std::optional<FileIdentity> second = identityOf(b);
  // Two missing names are not the same file, even when spelled alike.
  return first && second && first->sameFileAs(*second);
}

}  // namespace brevane
