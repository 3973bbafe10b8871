#include "state/SavedStateFormat.h"

#include <algorithm>
#include <charconv>
#include <utility>

#include "state/SavedStateScanner.h"

namespace brevane {

namespace {

char* formatNumberLine(int32_t value, char* out) {
  out = std::to_chars(out, out + 11, value).ptr;
  *out++ = '\n';
  return out;
}

}  // namespace

std::string savedStateHeader(size_t count) {
  return "Brevane Saved State System File  - do not alter!\n\n" + std::to_string(count) + "\n";
}

char* formatRecordBody(const AppData& object, char* out) {
  out = object.formatTable(out);
  out = formatNumberLine(object.getDeltaV1(), out);
  out = formatNumberLine(object.getDeltaV2(), out);
  out = formatNumberLine(object.getDeltaV3(), out);
  // The direction is "r" or "l": setDirection takes nothing else.
  const std::string& direction = object.getDirection();
  out = std::copy_n(direction.begin(), std::min<size_t>(direction.size(), 1), out);
  static constexpr std::string_view kClosingLines = "\n11\n 200000\n\n";
  return std::copy(kClosingLines.begin(), kClosingLines.end(), out);
}

std::string formatSavedState(std::span<const AppData> objects) {
  std::string text = savedStateHeader(objects.size());
  char body[kLongestRecordBody];
  for (const AppData& object : objects) {
    text += object.getName();
    text += nameLineEnd(object);
    text.append(body, formatRecordBody(object, body));
  }
  text += kSavedStateTrailer;
  return text;
}

bool parseSavedState(std::string_view text, std::vector<AppData>* objects, std::string* reason) {
  objects->clear();
  KeepEveryRecord keep(objects);
  SavedStateScanner scanner(keep, text.size());
  scanner.feed(text);
  if (!scanner.finish(reason)) {
    objects->clear();
    return false;
  }
  return true;
}

}  // namespace brevane
