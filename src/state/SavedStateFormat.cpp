/*
 * Builds the pieces of a saved-state file and reads a whole text back by one pass through
 * SavedStateScanner. formatRecordBody writes the lines after a name, recordBlock joins them to the
 * name, and RecordBodies reuses them while neighbouring records hold equal values.
 */
#include "state/SavedStateFormat.h"

#include <algorithm>
#include <charconv>
#include <utility>

#include "data/TextRules.h"
#include "state/SavedStateScanner.h"

namespace brevane {

namespace {

// Takes at most 12 bytes: "-2147483648" and its line feed.
char* formatNumberLine(int32_t value, char* out) {
  out = writeInteger(value, out);
  *out++ = '\n';
  return out;
}

}  // namespace

std::string savedStateHeader(size_t count) {
  return std::string(kSavedStateFirstLine) + "\n\n" + std::to_string(count) + "\n";
}

char* formatRecordBody(const ObjectValues& object, char* out) {
  out = formatValueTable(object, out);
  // The record holds the volumes as right, gross, left.
  out = formatNumberLine(object.volumes.right, out);
  out = formatNumberLine(object.volumes.gross, out);
  out = formatNumberLine(object.volumes.left, out);
  *out++ = static_cast<char>(object.direction);
  // The first line feed ends the direction's line.
  static constexpr std::string_view kClosingLines = "\n11\n 200000\n\n";
  return std::copy(kClosingLines.begin(), kClosingLines.end(), out);
}

std::string recordBlock(const ObjectValues& object) {
  char body[kLongestRecordBody];
  // The body ends in two line feeds; dropping one removes only the empty line.
  const char* end = formatRecordBody(object, body) - 1;
  return object.name + std::string(nameLineEnd(object)) +
         std::string(static_cast<const char*>(body), end);
}

std::string_view RecordBodies::of(const ObjectValues& object) {
  // Without made_, a first object equal to the default last_ would get unwritten text.
  if (!made_ || !sameBodyValues(object, last_)) {
    size_ = static_cast<size_t>(formatRecordBody(object, text_) - text_);
    // Only the values matter here: the name, of any length, is not copied.
    last_.ranges = object.ranges;
    last_.volumes = object.volumes;
    last_.direction = object.direction;
    made_ = true;
  }
  return {text_, size_};
}

Status scanSavedState(std::string_view text, SavedStateScanner::Visitor& visitor) {
  SavedStateScanner scanner(visitor, text.size());
  scanner.feed(text);
  return scanner.finish();
}

}  // namespace brevane
