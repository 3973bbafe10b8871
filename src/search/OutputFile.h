#pragma once

#include <sys/types.h>

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

namespace brevane::search {

/// The file a search writes for the name the user gave: "app.csv" for the empty name.
inline std::string outputPathFor(const std::string& fileName) {
  return fileName.empty() ? "app.csv" : fileName;
}

// OutputFile writes one text file in large blocks and remembers whether every
// write reached the file, so that a search can tell its caller the truth.
// Once a file grows past one block, its space is reserved some blocks ahead
// of the writes, which then cost the file system far less; close() gives back
// what was reserved beyond the end.
//
//   OutputFile file;
//   if (!file.open(path)) ... nothing was created ...
//   file.append(heading);
//   char* out = file.reserve(longestLine);
//   file.commit(out + formatLine(out));
//   if (!file.close()) ... a write or the close failed ...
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

  /// Creates or truncates `path`; false when it cannot be opened for writing
  /// or holds a NUL byte (no file of that name can exist).
  bool open(const std::string& path);
  /// Writes to a temporary file beside `path`, which close() renames to
  /// `path` only when every write succeeded, and removes otherwise: `path`
  /// never holds a part of the output. False when it cannot be created.
  bool openReplacing(const std::string& path);
  /// Writes to the process's standard output, which close() leaves open.
  void openStandardOutput();
  /// Appends `text` to the file, splitting it across blocks as needed.
  void append(std::string_view text);
  /// Room for `bytes` (at most the block size) at the end of the buffer.
  char* reserve(size_t bytes) {
    if (blockSize_ - used_ < bytes) flushFullBlock();
    return buffer_.get() + used_;
  }
  /// Takes the bytes written after the last reserve, up to `end`.
  void commit(const char* end) { used_ = static_cast<size_t>(end - buffer_.get()); }
  /// Marks the output as failed: openReplacing's file is then not renamed.
  void abandon() { failed_ = true; }
  /// Writes what is buffered and closes; true when every write succeeded.
  bool close();

 private:
  // Starts writing to `fd`, an empty file unless it is standard output.
  void start(int fd, bool ownsFd);
  void flush();
  // Flushes a block after which more will follow, reserving space first.
  void flushFullBlock();
  // Reserves the file's space from the end of what was reserved or written.
  void reserveSpaceAhead();

  int fd_ = -1;
  bool ownsFd_ = false;
  // Space is reserved only in a regular file of our own; never in standard
  // output, which may be appended to or shared.
  bool mayReserveSpace_ = false;
  off_t written_ = 0;       // bytes that reached the file
  off_t reservedUpTo_ = 0;  // the end of the space reserved so far
  std::string temporary_;   // with openReplacing: the file written, and the
  std::string target_;      // name it is renamed to
  size_t blockSize_;
  std::unique_ptr<char[]> buffer_;  // left uninitialised: only written bytes are read
  size_t used_ = 0;
  bool failed_ = false;
};

}  // namespace brevane::search
