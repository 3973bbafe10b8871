#include "search/OutputFile.h"

#include <algorithm>
#include <cstring>

namespace brevane::search {

OutputFile::OutputFile(size_t blockSize)
    : blockSize_(std::max(blockSize, kMinBlockSize)),
      buffer_(std::make_unique_for_overwrite<char[]>(blockSize_)) {}

OutputFile::~OutputFile() {
  if (file_ != nullptr) close();
}

bool OutputFile::open(const std::string& path) {
  // The platform would cut a name at a NUL byte and open another file.
  if (path.find('\0') != std::string::npos) return false;
  file_ = std::fopen(path.c_str(), "w");
  if (file_ == nullptr) return false;
  // Blocks are already large; a second buffer in stdio would only copy them.
  std::setvbuf(file_, nullptr, _IONBF, 0);
  used_ = 0;
  failed_ = false;
  return true;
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
  if (used_ > 0 && !failed_ && std::fwrite(buffer_.get(), 1, used_, file_) != used_) {
    failed_ = true;
  }
  used_ = 0;
}

bool OutputFile::close() {
  if (file_ == nullptr) return false;
  flush();
  if (std::fclose(file_) != 0) failed_ = true;
  file_ = nullptr;
  return !failed_;
}

}  // namespace brevane::search
