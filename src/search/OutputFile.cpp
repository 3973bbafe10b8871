#include "search/OutputFile.h"

#include <fcntl.h>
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
  fd_ = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  ownsFd_ = true;
  used_ = 0;
  failed_ = false;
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
  ownsFd_ = true;
  used_ = 0;
  failed_ = false;
  return true;
}

void OutputFile::openStandardOutput() {
  fd_ = STDOUT_FILENO;
  ownsFd_ = false;
  used_ = 0;
  failed_ = false;
}

void OutputFile::append(std::string_view text) {
  while (!text.empty()) {
    size_t room = blockSize_ - used_;
    if (room == 0) {
      flush();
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
  }
  used_ = 0;
}

bool OutputFile::close() {
  if (fd_ < 0) return false;
  flush();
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
