// Reading files: whole, or in blocks as they come. Every file the program
// reads goes through here.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "platform/Status.h"

namespace brevane {

// FileReader hands out a file, a pipe or standard input block by block.
//
//   FileReader reader;
//   if (Status opened = reader.open(path); !opened.ok()) ... why ...
//   for (std::string_view block; !(block = reader.next()).empty();) ... use block ...
//   if (!reader.status().ok()) ... the read failed part way ...
class FileReader {
 public:
  /// The bytes read at a time: few enough to stay in the caches while they
  /// are scanned, and to keep a reader's memory small.
  static constexpr size_t kBlockSize = size_t{1} << 18;

  FileReader() = default;
  ~FileReader();
  FileReader(const FileReader&) = delete;
  FileReader& operator=(const FileReader&) = delete;

  /// Opens `path` for reading; a failure when it cannot be.
  Status open(const std::string& path);
  /// Opens the regular file at `path` for reading, if it holds at most
  /// `limit` bytes; a failure when it cannot be opened, or a refusal when it
  /// is not a regular file (a FIFO would block, a device need not end) or is
  /// larger. A file that grows past `limit` while it is read ends the
  /// reading there, with status() refusing it.
  Status openRegularFile(const std::string& path, size_t limit);
  /// The size of the file that openRegularFile opened, when it was opened.
  size_t openedSize() const { return openedSize_; }
  /// Reads up to `size` bytes of the file that openRegularFile opened, from
  /// `offset`, into `into`, on any thread, several at once. Answers the
  /// bytes read (0 at the end of the file), or -1. A reader read so is not
  /// read with next() afterwards: on Windows this moves its position.
  long long readAt(size_t offset, char* into, size_t size) const;
  /// Reads the process's standard input, which stays open.
  void openStandardInput();
  /// The next block, valid until the next call; empty at the end of the
  /// input and after a failure.
  std::string_view next();
  /// Why the file could not be opened or read to its end; ok when nothing
  /// went wrong.
  const Status& status() const { return status_; }

 private:
  int fd_ = -1;
  bool ownsFd_ = false;
  Status status_;
  size_t limit_ = static_cast<size_t>(-1);
  size_t bytesRead_ = 0;
  size_t openedSize_ = 0;
  std::unique_ptr<char[]> block_;
};

/// Reads the whole regular file at `path` into `contents`, if it holds at
/// most `limit` bytes. A failure (`contents` empty) when it cannot be opened
/// or read, is not a regular file (a FIFO would block, a device need not
/// end) or is larger.
Status readWholeFile(const std::string& path, size_t limit, std::string* contents);

}  // namespace brevane
