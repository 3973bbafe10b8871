#include "io/FileReader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace brevane {

FileReader::FileReader() : block_(std::make_unique_for_overwrite<char[]>(kBlockSize)) {}

FileReader::~FileReader() {
  if (ownsFd_) ::close(fd_);
}

bool FileReader::open(const std::string& path) {
  if (path.find('\0') != std::string::npos) {
    error_ = ENOENT;
    return false;
  }
  fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  error_ = fd_ < 0 ? errno : 0;
  ownsFd_ = fd_ >= 0;
  return fd_ >= 0;
}

void FileReader::openStandardInput() {
  fd_ = STDIN_FILENO;
  ownsFd_ = false;
  error_ = 0;
}

std::string_view FileReader::next() {
  if (fd_ < 0 || error_ != 0) return {};
  for (;;) {
    const ssize_t got = ::read(fd_, block_.get(), kBlockSize);
    if (got >= 0) return {block_.get(), static_cast<size_t>(got)};
    if (errno != EINTR) {
      error_ = errno;
      return {};
    }
  }
}

bool readWholeFile(const std::string& path, size_t limit, std::string* contents,
                   std::string* reason, int* error) {
  contents->clear();
  int ignored = 0;
  if (error == nullptr) error = &ignored;
  *error = 0;
  const std::string tooLarge = "larger than " + std::to_string(limit >> 20) + " MiB";
  // Not blocking: a FIFO is refused below instead of waiting for a writer.
  int fd = path.find('\0') == std::string::npos
               ? ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC)
               : (errno = ENOENT, -1);
  if (fd < 0) {
    *error = errno;
    *reason = std::strerror(errno);
    return false;
  }
  struct stat info {};
  bool fine = false;
  if (fstat(fd, &info) != 0) {
    *error = errno;
    *reason = std::strerror(errno);
  } else if (!S_ISREG(info.st_mode)) {
    *reason = "not a regular file";
  } else if (static_cast<uint64_t>(info.st_size) > limit) {
    *reason = tooLarge;
  } else {
    fine = true;
    contents->reserve(static_cast<size_t>(info.st_size));
    // The size may change while the file is read; the limit holds all the same.
    char block[1 << 16];
    for (;;) {
      const ssize_t got = ::read(fd, block, sizeof block);
      if (got < 0 && errno == EINTR) continue;
      if (got < 0) {
        *error = errno;
        *reason = std::strerror(errno);
        fine = false;
        break;
      }
      if (got == 0) break;
      if (contents->size() + static_cast<size_t>(got) > limit) {
        *reason = tooLarge;
        fine = false;
        break;
      }
      contents->append(block, static_cast<size_t>(got));
    }
  }
  ::close(fd);
  if (!fine) contents->clear();
  return fine;
}

}  // namespace brevane
