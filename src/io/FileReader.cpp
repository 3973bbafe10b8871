#include "io/FileReader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace brevane {

namespace {

std::string largerThan(size_t limit) {
  return "larger than " + std::to_string(limit >> 20) + " MiB";
}

}  // namespace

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
  if (fd_ < 0) failWith(errno);
  ownsFd_ = fd_ >= 0;
  return fd_ >= 0;
}

void FileReader::openStandardInput() {
  fd_ = STDIN_FILENO;
  ownsFd_ = false;
  error_ = 0;
#ifdef F_SETPIPE_SZ
  // A pipe holds 64 KiB, so reader and writer take turns in small steps.
  // A pipe of 1 MiB, the most that any user may ask for by default, lets the
  // writer run ahead; where that is refused, the pipe works as it was.
  struct stat info {};
  if (fstat(fd_, &info) == 0 && S_ISFIFO(info.st_mode)) fcntl(fd_, F_SETPIPE_SZ, 1 << 20);
#endif
}

bool FileReader::openRegularFile(const std::string& path, size_t limit) {
  limit_ = limit;
  // Not blocking: a FIFO is refused below instead of waiting for a writer.
  fd_ = path.find('\0') == std::string::npos
            ? ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC)
            : (errno = ENOENT, -1);
  if (fd_ < 0) {
    failWith(errno);
    return false;
  }
  ownsFd_ = true;
  struct stat info {};
  if (fstat(fd_, &info) != 0) {
    failWith(errno);
  } else if (!S_ISREG(info.st_mode)) {
    problem_ = "not a regular file";
  } else if (static_cast<uint64_t>(info.st_size) > limit) {
    problem_ = largerThan(limit);
  } else {
    openedSize_ = static_cast<size_t>(info.st_size);
    return true;
  }
  ::close(fd_);
  fd_ = -1;
  ownsFd_ = false;
  return false;
}

void FileReader::failWith(int error) {
  error_ = error;
  problem_ = std::strerror(error);
}

std::string_view FileReader::next() {
  if (fd_ < 0 || !problem_.empty() || error_ != 0) return {};
  for (;;) {
    const ssize_t got = ::read(fd_, block_.get(), kBlockSize);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      failWith(errno);
      return {};
    }
    // The size may change while the file is read; the limit holds all the same.
    bytesRead_ += static_cast<size_t>(got);
    if (bytesRead_ > limit_) {
      problem_ = largerThan(limit_);
      return {};
    }
    return {block_.get(), static_cast<size_t>(got)};
  }
}

bool readWholeFile(const std::string& path, size_t limit, std::string* contents,
                   std::string* reason, int* error) {
  contents->clear();
  FileReader reader;
  bool fine = reader.openRegularFile(path, limit);
  if (fine) {
    contents->reserve(reader.openedSize());
    for (std::string_view block; !(block = reader.next()).empty();) contents->append(block);
    fine = reader.problem().empty();
  }
  if (error != nullptr) *error = reader.error();
  if (!fine) {
    *reason = reader.problem();
    contents->clear();
  }
  return fine;
}

}  // namespace brevane
