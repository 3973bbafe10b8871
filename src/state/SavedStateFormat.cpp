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

std::string_view RecordBodies::of(const AppData& object) {
  const bool sameValues =
      made_ && object.getR1() == last_.getR1() && object.getR2() == last_.getR2() &&
      object.getL1() == last_.getL1() && object.getL2() == last_.getL2() &&
      object.getDeltaV1() == last_.getDeltaV1() && object.getDeltaV2() == last_.getDeltaV2() &&
      object.getDeltaV3() == last_.getDeltaV3() && object.getDirection() == last_.getDirection();
  if (!sameValues) {
    size_ = static_cast<size_t>(formatRecordBody(object, text_) - text_);
    // Only the values matter here: the name, of any length, is not copied.
    last_.setR1(object.getR1().data());
    last_.setR2(object.getR2().data());
    last_.setL1(object.getL1().data());
    last_.setL2(object.getL2().data());
    last_.setData(kVolumes, object.getDeltaV3(), object.getDeltaV1(), object.getDeltaV2());
    last_.setDirection(object.getDirection());
    made_ = true;
  }
  return {text_, size_};
}

std::string formatSavedState(std::span<const AppData> objects) {
  std::string text;
  writeSavedState(objects, [&text](std::string_view piece) { text += piece; });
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
