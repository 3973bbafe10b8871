// FileWindow shows a stretch of an open regular file in memory, mapped where
// the kernel keeps the file, so that a reader scans it without copying it:
// copying is most of what reading a large saved state costs.
//
// Another program may cut the file short while it is mapped. On POSIX the
// pages past its new end would then kill the process (SIGBUS) when touched;
// here they read as zeros instead, and wasCut() tells, so that the reader
// refuses what it read rather than trusting it.
//
//   FileWindow window;
//   if (!window.map(fd, offset, size)) ... read() the stretch instead ...
//   ... scan window.text() ...
//   if (window.wasCut()) ... refuse what was read ...
//   window.unmap();
//
// Where the platform maps no file (Windows, whose mapped files cannot be
// replaced while mapped), map() answers false and the reader reads.
#pragma once

#include <cstddef>
#include <string_view>

namespace brevane {

class FileWindow {
 public:
  FileWindow() = default;
  ~FileWindow() { unmap(); }
  FileWindow(const FileWindow&) = delete;
  FileWindow& operator=(const FileWindow&) = delete;

  /// Maps `size` bytes of the open file `fd` from `offset`, a multiple of
  /// kAlignment; false when it cannot be mapped (nothing is mapped then).
  bool map(int fd, size_t offset, size_t size);
  /// The mapped bytes; empty when none are.
  std::string_view text() const { return {begin_, size_}; }
  /// True when the file was cut short under the mapped bytes: from the cut
  /// on they read as zeros.
  bool wasCut() const;
  /// Ends the mapping; text() is empty after it.
  void unmap();

  /// What offsets given to map() are multiples of.
  static constexpr size_t kAlignment = size_t{1} << 16;

 private:
  const char* begin_ = nullptr;
  size_t size_ = 0;
  int guard_ = -1;
};

}  // namespace brevane
