#include "platform/OutputFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace brevane {

OutputFile::OutputFile(size_t blockSize)
    : blockSize_(std::max(blockSize, kMinBlockSize)),
      buffer_(std::make_unique_for_overwrite<char[]>(blockSize_)) {}

OutputFile::~OutputFile() {
  // A file left unclosed was not finished: the old one stays.
  if (fd_ >= 0) {
    abandon();
    close();
  }
}

Status OutputFile::open(const std::string& path, const ReplaceOptions& options) {
  Status opened = replacement_.open(path, options);
  if (opened.ok()) start(replacement_.fd(), replacement_.ownsRegularFile());
  return opened;
}

void OutputFile::openStandardOutput() {
  start(STDOUT_FILENO, false);
}

void OutputFile::openInMemory(std::string* into) {
  start(-1, false);
  memory_ = into;
}

void OutputFile::start(int fd, bool mayReserveSpace) {
  fd_ = fd;
  mayReserveSpace_ = mayReserveSpace;
  written_ = 0;
  reservedUpTo_ = 0;
  used_ = 0;
  failed_ = false;
  error_ = 0;
}

void OutputFile::append(std::string_view text) {
  if (text.size() >= blockSize_ / 2) {
    // A large piece goes out as it stands, after what is buffered: copying
    // it through the buffer would cost as much as writing it.
    if (used_ > 0) flushFullBlock();
    writeAhead(text.data(), text.size());
    return;
  }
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

void OutputFile::writeAll(const char* rest, size_t left) {
  if (failed_) return;
  if (memory_ != nullptr) {
    memory_->append(rest, left);
    written_ += static_cast<off_t>(left);
    return;
  }
  while (left > 0) {
    ssize_t written = ::write(fd_, rest, left);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) {
      failed_ = true;
      // A write that takes nothing and says nothing: the device is full.
      error_ = written < 0 ? errno : ENOSPC;
      break;
    }
    rest += written;
    left -= static_cast<size_t>(written);
    written_ += written;
  }
  if (fd_ == replacement_.fd()) replacement_.written(written_);
}

void OutputFile::flush() {
  writeAll(buffer_.get(), used_);
  used_ = 0;
}

void OutputFile::flushFullBlock() {
  writeAhead(buffer_.get(), used_);
  used_ = 0;
}

void OutputFile::writeAhead(const char* bytes, size_t size) {
  if (mayReserveSpace_ && !failed_ && written_ + static_cast<off_t>(size) > reservedUpTo_) {
    reserveSpaceAhead(size);
  }
  writeAll(bytes, size);
}

// Reserving is only a hint: where the file system cannot, the writes go on
// as they would without it.
void OutputFile::reserveSpaceAhead(size_t next) {
#ifdef FALLOC_FL_KEEP_SIZE
  struct stat status;
  if (reservedUpTo_ == 0 && (fstat(fd_, &status) != 0 || !S_ISREG(status.st_mode))) {
    mayReserveSpace_ = false;
    return;
  }
  const off_t from = std::max(written_, reservedUpTo_);
  const off_t bytes = static_cast<off_t>(std::max(next, kReserveAheadBytes));
  // KEEP_SIZE: the file's length stays that of what was written. A failed
  // call may still have reserved a part, which close() gives back as well.
  if (fallocate(fd_, FALLOC_FL_KEEP_SIZE, from, bytes) != 0) mayReserveSpace_ = false;
  reservedUpTo_ = from + bytes;
#else
  (void)next;
  mayReserveSpace_ = false;
#endif
}

Status OutputFile::close() {
  if (memory_ != nullptr) {
    flush();
    memory_ = nullptr;
    return Status();
  }
  if (fd_ < 0) return Status::failed(EBADF);
  flush();
  if (reservedUpTo_ > written_) {
    // Gives back the space reserved beyond the end. Where that fails, only
    // unused space is left: the content is whole, so it is no failure.
    [[maybe_unused]] const int ignored = ::ftruncate(fd_, written_);
  }
  fd_ = -1;
  // Standard output stays open, and is the caller's to judge.
  if (replacement_.fd() < 0) return failed_ ? Status::failed(error_) : Status();
  if (failed_) {
    replacement_.discard();
    return Status::failed(error_);
  }
  Status committed = replacement_.commit();
  failed_ = !committed.ok();
  return committed;
}

Status replaceFileWith(const std::string& path, std::string_view contents,
                       const ReplaceOptions& options) {
  OutputFile file;
  if (Status opened = file.open(path, options); !opened.ok()) return opened;
  file.append(contents);
  return file.close();
}

}  // namespace brevane
