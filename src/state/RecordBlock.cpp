// An object's record block in the saved-state file.

#include <string>

#include "data/AppData.h"
#include "state/SavedStateFormat.h"

namespace brevane {

std::string AppData::printInfo() const {
  // The record without the empty line that ends it in the file.
  char body[kLongestRecordBody];
  const char* end = formatRecordBody(*this, body) - 1;
  return recordNameLine(*this) + std::string(static_cast<const char*>(body), end);
}

}  // namespace brevane
