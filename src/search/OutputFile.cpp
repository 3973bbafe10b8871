#include "search/OutputFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace brevane::search {

OutputFile::OutputFile(size_t blockSize)
    : blockSize_(std::max(blockSize, kMinBlockSize)),
      buffer_(std::make_unique_for_overwrite<char[]>(blockSize_)) {}

OutputFile::~OutputFile() {
  if (fd_ >= 0) close();
}

bool OutputFile::open(const std::string& path) {
  // The platform would cut a name at a NUL byte and open another file.
  if (path.find('\0') != std::string::npos) return false;
  start(::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666), true);
  return fd_ >= 0;
}

bool OutputFile::openReplacing(const std::string& path) {
  if (path.find('\0') != std::string::npos) return false;
  for (int attempt = 0; attempt < 100; ++attempt) {
    temporary_ = path + ".tmp-" + std::to_string(getpid()) + "-" + std::to_string(attempt);
    fd_ = ::open(temporary_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd_ >= 0 || errno != EEXIST) break;
  }
  if (fd_ < 0) {
    temporary_.clear();
    return false;
  }
  target_ = path;
  start(fd_, true);
  return true;
}

void OutputFile::openStandardOutput() {
  start(STDOUT_FILENO, false);
}

void OutputFile::start(int fd, bool ownsFd) {
  fd_ = fd;
  ownsFd_ = ownsFd;
  mayReserveSpace_ = ownsFd;
  written_ = 0;
  reservedUpTo_ = 0;
  used_ = 0;
  failed_ = false;
}

void OutputFile::append(std::string_view text) {
  while (!text.empty()) {
    size_t room = blockSize_ - used_;
    if (room == 0) {
      flushFullBlock();
      continue;
    }
    size_t piece = text.size() < room ? text.size() : room;
    std::memcpy(buffer_.get() + used_, text.data(), piece);
    used_ += piece;
    text.remove_prefix(piece);
  }
}

void OutputFile::flush() {
  const char* rest = buffer_.get();
  size_t left = failed_ ? 0 : used_;
  while (left > 0) {
    ssize_t written = ::write(fd_, rest, left);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) {
      failed_ = true;
      break;
    }
    rest += written;
    left -= static_cast<size_t>(written);
    written_ += written;
  }
  used_ = 0;
}

void OutputFile::flushFullBlock() {
  if (mayReserveSpace_ && !failed_ && written_ + static_cast<off_t>(used_) > reservedUpTo_) {
    reserveSpaceAhead();
  }
  flush();
}

// Reserving is only a hint: where the file system cannot, the writes go on
// as they would without it.
void OutputFile::reserveSpaceAhead() {
#ifdef FALLOC_FL_KEEP_SIZE
  struct stat status;
  if (reservedUpTo_ == 0 && (fstat(fd_, &status) != 0 || !S_ISREG(status.st_mode))) {
    mayReserveSpace_ = false;
    return;
  }
  const off_t from = std::max(written_, reservedUpTo_);
  const off_t bytes = static_cast<off_t>(std::max(used_, kReserveAheadBytes));
  // KEEP_SIZE: the file's length stays that of what was written. A failed
  // call may still have reserved a part, which close() gives back as well.
  if (fallocate(fd_, FALLOC_FL_KEEP_SIZE, from, bytes) != 0) mayReserveSpace_ = false;
  reservedUpTo_ = from + bytes;
#else
  mayReserveSpace_ = false;
#endif
}

bool OutputFile::close() {
  if (fd_ < 0) return false;
  flush();
  if (reservedUpTo_ > written_) {
    // Gives back the space reserved beyond the end. Where that fails, only
    // unused space is left: the content is whole, so it is no failure.
    [[maybe_unused]] const int ignored = ::ftruncate(fd_, written_);
  }
  if (ownsFd_ && ::close(fd_) != 0) failed_ = true;
  fd_ = -1;
  if (!temporary_.empty()) {
    if (failed_ || std::rename(temporary_.c_str(), target_.c_str()) != 0) {
      failed_ = true;
      ::unlink(temporary_.c_str());
    }
    temporary_.clear();
  }
  return !failed_;
}

}  // namespace brevane::search
