#include "state/SavedStateFormat.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <utility>

#include "io/TextRules.h"

namespace brevane {

namespace {

constexpr int kSlots = AppData::kSlots;

// Hands out the lines of a text one by one, each without its line end; a last
// line without a line feed is a line too, and keeps a final carriage return.
class LineCursor {
 public:
  explicit LineCursor(std::string_view text) : rest_(text) {}

  /// The next line in `line`; false once the text is used up.
  bool next(std::string* line) {
    if (rest_.empty()) return false;
    size_t end = rest_.find('\n');
    if (end == std::string_view::npos) {
      line->assign(rest_);
      rest_ = {};
      return true;
    }
    line->assign(rest_.substr(0, end));
    rest_.remove_prefix(end + 1);
    dropCarriageReturn(*line);
    return true;
  }

  /// Reads `n` lines and forgets them; false if the text ended first.
  bool skip(int n) {
    std::string ignored;
    for (int i = 0; i < n; ++i) {
      if (!next(&ignored)) return false;
    }
    return true;
  }

 private:
  std::string_view rest_;
};

// The first four ";"-separated fields of a row line as numbers; missing ones are 0.
// The text after the last ";" is a field only when it is not empty, which
// changes nothing here since an empty field reads as 0 as well.
std::array<int32_t, 4> rowValues(std::string_view row) {
  std::array<int32_t, 4> values{};
  for (int32_t& value : values) {
    size_t end = row.find(';');
    value = integerFromText(row.substr(0, end));
    if (end == std::string_view::npos) break;
    row.remove_prefix(end + 1);
  }
  return values;
}

// Reads one record up to and including its direction line; false if the text
// ended before that.
bool parseRecord(LineCursor& lines, AppData* object) {
  std::string line;
  if (!lines.next(&line)) return false;
  *object = AppData(line);
  if (!lines.skip(1)) return false;
  std::array<AppData::Range, 4> columns{};
  for (int k = 0; k < kSlots; ++k) {
    if (!lines.next(&line)) return false;
    std::array<int32_t, 4> row = rowValues(line);
    for (size_t c = 0; c < columns.size(); ++c) columns[c][k] = row[c];
  }
  object->setR1(columns[0].data());
  object->setR2(columns[1].data());
  object->setL1(columns[2].data());
  object->setL2(columns[3].data());
  std::array<int32_t, 3> volumes{};
  for (int32_t& volume : volumes) {
    if (!lines.next(&line)) return false;
    volume = integerFromText(line);
  }
  // The file holds deltaV1, deltaV2, deltaV3; setData takes V3, V1, V2.
  object->setData(kVolumes, volumes[2], volumes[0], volumes[1]);
  if (!lines.next(&line)) return false;
  object->setDirection(line);
  return true;
}

// True when `line` reads as a number: white space, an optional sign, then a
// digit. What follows the digits does not matter ("1abc" reads 1).
bool holdsNumber(std::string_view line) {
  size_t at = 0;
  while (at < line.size() && (line[at] == ' ' || (line[at] >= '\t' && line[at] <= '\r'))) ++at;
  if (at < line.size() && (line[at] == '+' || line[at] == '-')) ++at;
  return at < line.size() && line[at] >= '0' && line[at] <= '9';
}

}  // namespace

std::string formatSavedState(std::span<const AppData> objects) {
  std::string text = "Brevane Saved State System File  - do not alter!\n\n";
  text += std::to_string(objects.size()) + "\n";
  for (const AppData& object : objects) text += object.printInfo() + "\n";
  text += "4";
  return text;
}

bool parseSavedState(std::string_view text, std::vector<AppData>* objects, std::string* reason) {
  objects->clear();
  std::string ignored;
  if (reason == nullptr) reason = &ignored;
  if (text.empty()) return true;
  LineCursor lines(text);
  std::string countLine;
  if (!lines.skip(2) || !lines.next(&countLine)) {
    *reason = "it ends before line 3, its count of objects";
    return false;
  }
  if (!holdsNumber(countLine)) {
    *reason = "line 3 holds no count of objects";
    return false;
  }
  const int32_t count = integerFromText(countLine);
  if (count < 0) {
    *reason = "line 3 counts " + std::to_string(count) + " objects";
    return false;
  }
  if (count > kMaxSavedRecords) {
    *reason = "line 3 counts " + std::to_string(count) + " objects, more than 1,000,000";
    return false;
  }
  // Every record but the last has twenty lines, and the last at least its
  // first seventeen.
  constexpr int kRecordLines = 20, kShortestRecordLines = 17;
  const size_t lineFeeds = static_cast<size_t>(std::count(text.begin(), text.end(), '\n'));
  if (lineFeeds > 3 + size_t{kRecordLines} * kMaxSavedRecords) {
    *reason = "it holds more lines than 1,000,000 objects take";
    return false;
  }
  objects->reserve(std::min(static_cast<size_t>(count), lineFeeds / kShortestRecordLines + 1));
  for (int32_t r = 0; r < count; ++r) {
    AppData object;
    if (!parseRecord(lines, &object)) {
      objects->clear();
      *reason = "it ends inside record " + std::to_string(r + 1) + " of " + std::to_string(count);
      return false;
    }
    objects->push_back(std::move(object));
    // The "11", " 200000" and empty lines close a record but carry nothing;
    // after the last record they may be missing.
    lines.skip(3);
  }
  return true;
}

}  // namespace brevane
