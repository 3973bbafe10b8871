#include "platform/FileReader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/System.h"

namespace brevane {

namespace {

std::string largerThan(size_t limit) {
  return "larger than " + std::to_string(limit >> 20) + " MiB";
}

}  // namespace

FileReader::~FileReader() {
  if (ownsFd_) ::close(fd_);
}

Status FileReader::open(const std::string& path) {
  if (path.find('\0') != std::string::npos) return status_ = Status::failed(ENOENT);
  fd_ = openForReading(path, false);
  if (fd_ < 0) status_ = Status::failed(errno);
  ownsFd_ = fd_ >= 0;
  return status_;
}

void FileReader::openStandardInput() {
  fd_ = STDIN_FILENO;
  ownsFd_ = false;
  status_ = {};
#ifdef F_SETPIPE_SZ
  // A pipe holds 64 KiB, so reader and writer take turns in small steps.
  // A pipe of 1 MiB, the most that any user may ask for by default, lets the
  // writer run ahead; where that is refused, the pipe works as it was.
  struct stat info {};
  if (fstat(fd_, &info) == 0 && S_ISFIFO(info.st_mode)) fcntl(fd_, F_SETPIPE_SZ, 1 << 20);
#endif
}

Status FileReader::openRegularFile(const std::string& path, size_t limit) {
  limit_ = limit;
  // Not blocking: a FIFO is refused below instead of waiting for a writer.
  fd_ = path.find('\0') == std::string::npos ? openForReading(path, true) : (errno = ENOENT, -1);
  if (fd_ < 0) return status_ = Status::failed(errno);
  ownsFd_ = true;
  OpenedKind kind;
  if (!kindOfOpenFile(fd_, &kind)) {
    status_ = Status::failed(errno);
  } else if (!kind.regular) {
    status_ = Status::refused("not a regular file");
  } else if (kind.size > limit) {
    status_ = Status::refused(largerThan(limit));
  } else {
    openedSize_ = static_cast<size_t>(kind.size);
    return status_;
  }
  ::close(fd_);
  fd_ = -1;
  ownsFd_ = false;
  return status_;
}

long long FileReader::readAt(size_t offset, char* into, size_t size) const {
  if (fd_ < 0) {
    errno = EBADF;
    return -1;
  }
  return readFileAt(fd_, offset, into, size);
}

std::string_view FileReader::next() {
  if (fd_ < 0 || !status_.ok()) return {};
  for (;;) {
    if (!block_) block_ = std::make_unique_for_overwrite<char[]>(kBlockSize);
    const ssize_t got = ::read(fd_, block_.get(), kBlockSize);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      status_ = Status::failed(errno);
      return {};
    }
    // The size may change while the file is read; the limit holds all the same.
    bytesRead_ += static_cast<size_t>(got);
    if (bytesRead_ > limit_) {
      status_ = Status::refused(largerThan(limit_));
      return {};
    }
    return {block_.get(), static_cast<size_t>(got)};
  }
}

Status readWholeFile(const std::string& path, size_t limit, std::string* contents) {
  contents->clear();
  FileReader reader;
  if (reader.openRegularFile(path, limit).ok()) {
    contents->reserve(reader.openedSize());
    for (std::string_view block; !(block = reader.next()).empty();) contents->append(block);
  }
  if (!reader.status().ok()) contents->clear();
  return reader.status();
}

}  // namespace brevane
