#include "io/FileWindow.h"

namespace brevane {

// A file mapped on Windows cannot be replaced or removed until it is
// unmapped, and a session keeps its saved state replaceable: files are read.
bool FileWindow::map(int, size_t, size_t) {
  return false;
}

bool FileWindow::wasCut() const {
  return false;
}

void FileWindow::unmap() {}

}  // namespace brevane
