#include "io/FolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <memory>

namespace brevane {

namespace {

// The folder of the file `file` finally names: its target's, links followed.
std::string folderOf(const std::string& file) {
  std::unique_ptr<char, decltype(&std::free)> resolved(realpath(file.c_str(), nullptr), &std::free);
  // A file that does not exist yet: the folder of the name as given.
  const std::string path = resolved ? std::string(resolved.get()) : file;
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

}  // namespace

FolderLock::~FolderLock() {
  if (fd_ < 0) return;
  // Unlocked outright, not by the close alone: a child process started
  // meanwhile holds a copy of the descriptor, and would keep the lock.
  flock(fd_, LOCK_UN);
  ::close(fd_);
}

Status FolderLock::acquire(const std::string& file) {
  fd_ = ::open(folderOf(file).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd_ < 0) return Status::failed(errno);
  while (flock(fd_, LOCK_EX) != 0) {
    if (errno != EINTR) {
      const int error = errno;
      ::close(fd_);
      fd_ = -1;
      return Status::failed(error);
    }
  }
  return {};
}

}  // namespace brevane
