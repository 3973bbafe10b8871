// Reading files: whole, or in blocks as they come. Every file the program
// reads goes through here; nothing is mapped into memory, so a file that
// shrinks while it is read gives a shorter read, never a fault.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

namespace brevane {

// FileReader hands out a file, a pipe or standard input block by block.
//
//   FileReader reader;
//   if (!reader.open(path)) ... reader.error() says why ...
//   for (std::string_view block; !(block = reader.next()).empty();) ... use block ...
//   if (reader.error() != 0) ... the read failed part way ...
class FileReader {
 public:
  static constexpr size_t kBlockSize = size_t{1} << 18;

  FileReader();
  ~FileReader();
  FileReader(const FileReader&) = delete;
  FileReader& operator=(const FileReader&) = delete;

  /// Opens `path` for reading; false, with error() set, when it cannot be.
  bool open(const std::string& path);
  /// Opens the regular file at `path` for reading, if it holds at most
  /// `limit` bytes; false, with problem() saying why, when it cannot be
  /// opened, is not a regular file (a FIFO would block, a device need not
  /// end) or is larger. A file that grows past `limit` while it is read
  /// ends the reading there, with problem() set.
  bool openRegularFile(const std::string& path, size_t limit);
  /// The size of the file that openRegularFile opened, when it was opened.
  size_t openedSize() const { return openedSize_; }
  /// Reads the process's standard input, which stays open.
  void openStandardInput();
  /// The next block, valid until the next call; empty at the end of the
  /// input and after a failure.
  std::string_view next();
  /// The errno of the failure, 0 when there was none.
  int error() const { return error_; }
  /// Why the file could not be opened or read to its end, in words; empty
  /// when nothing went wrong.
  const std::string& problem() const { return problem_; }

 private:
  void failWith(int error);

  int fd_ = -1;
  bool ownsFd_ = false;
  int error_ = 0;
  std::string problem_;
  size_t limit_ = static_cast<size_t>(-1);
  size_t bytesRead_ = 0;
  size_t openedSize_ = 0;
  std::unique_ptr<char[]> block_;
};

/// Reads the whole regular file at `path` into `contents`, if it holds at
/// most `limit` bytes. False, with `reason` saying why in words, when it
/// cannot be opened or read, is not a regular file (a FIFO would block, a
/// device need not end) or is larger; `error`, when given, is then the errno
/// of a failed call, or 0.
bool readWholeFile(const std::string& path, size_t limit, std::string* contents,
                   std::string* reason, int* error = nullptr);

}  // namespace brevane
