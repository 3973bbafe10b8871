#pragma once

#include <sys/types.h>

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "platform/FileReplacement.h"
#include "platform/Status.h"

namespace brevane {

// OutputFile writes one file anew in large blocks, through a FileReplacement:
// the file named takes the new content only when every write reached it, and
// keeps its old content otherwise. It remembers whether every write
// succeeded, so that its caller can tell the truth.
// Once a file grows past one block, its space is reserved some blocks ahead
// of the writes, which then cost the file system far less; close() gives back
// what was reserved beyond the end.
//
//   OutputFile file;
//   if (Status opened = file.open(path); !opened.ok()) ... nothing changed ...
//   file.append(heading);
//   char* out = file.reserve(longestLine);
//   file.commit(out + formatLine(out));
//   if (!file.close().ok()) ... a write failed: the old file is as it was ...
class OutputFile {
 public:
  static constexpr size_t kDefaultBlockSize = size_t{1} << 20;
  /// The smallest block.
  static constexpr size_t kMinBlockSize = 256;
  /// How far ahead of the writes a growing file's space is reserved.
  static constexpr size_t kReserveAheadBytes = size_t{4} << 20;

  /// A closed file whose writes go out in blocks of `blockSize` bytes
  /// (at least kMinBlockSize).
  explicit OutputFile(size_t blockSize = kDefaultBlockSize);
  ~OutputFile();
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  /// Starts replacing the file `path` names (see FileReplacement); a
  /// failure when nothing could be opened.
  Status open(const std::string& path, const ReplaceOptions& options = {});
  /// Writes to the process's standard output, which close() leaves open.
  void openStandardOutput();
  /// Writes to the end of `*into`, in memory, until close(): a piece of a
  /// larger output made apart from it.
  void openInMemory(std::string* into);
  /// Appends `text` to the file, splitting it across blocks as needed; a
  /// piece of half a block or more is written as it stands.
  void append(std::string_view text);
  /// The most bytes that one reserve() may ask for.
  size_t blockSize() const { return blockSize_; }
  /// Room for `bytes` (at most the block size) at the end of the buffer.
  char* reserve(size_t bytes) {
    if (blockSize_ - used_ < bytes) flushFullBlock();
    return buffer_.get() + used_;
  }
  /// Takes the bytes written after the last reserve, up to `end`.
  void commit(const char* end) { used_ = static_cast<size_t>(end - buffer_.get()); }
  /// Marks the output as failed: close() then leaves the old file as it was.
  void abandon() { failed_ = true; }
  /// Writes what is buffered, puts the file in place and closes; ok when
  /// every write succeeded, else the first failure (an error of 0 after
  /// abandon()).
  Status close();

 private:
  // Starts writing to `fd`, an empty file unless it is standard output.
  void start(int fd, bool mayReserveSpace);
  void flush();
  // Flushes a block after which more will follow, reserving space first.
  void flushFullBlock();
  // Writes `size` bytes after which more will follow, reserving space first.
  void writeAhead(const char* bytes, size_t size);
  // Writes `size` bytes, unless a write failed before.
  void writeAll(const char* bytes, size_t size);
  // Reserves the file's space from the end of what was reserved or written,
  // for at least the `next` bytes to be written.
  void reserveSpaceAhead(size_t next);

  FileReplacement replacement_;
  int fd_ = -1;
  // Space is reserved only in a regular file of our own; never in standard
  // output, which may be appended to or shared, nor in a device.
  bool mayReserveSpace_ = false;
  off_t written_ = 0;       // bytes that reached the file
  off_t reservedUpTo_ = 0;  // the end of the space reserved so far
  size_t blockSize_;
  std::unique_ptr<char[]> buffer_;  // left uninitialised: only written bytes are read
  size_t used_ = 0;
  bool failed_ = false;
  int error_ = 0;                  // the errno of the first failure
  std::string* memory_ = nullptr;  // where the bytes go instead, in memory
};

/// Replaces the file `path` names with `contents`, all or nothing; a
/// failure when the old file is as it was.
Status replaceFileWith(const std::string& path, std::string_view contents,
                       const ReplaceOptions& options);

}  // namespace brevane
