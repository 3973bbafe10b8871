#include "state/SavedStateScanner.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstring>
#include <utility>

#include "data/TextRules.h"
#include "state/LineScanning.h"
#include "state/SavedStateFormat.h"

namespace brevane {

namespace {

// A record's lines after its name: the table header, the eleven rows, three
// volumes, the direction and three closing lines; the last record of a file
// may lack the closing lines.
constexpr int kBodyLines = static_cast<int>(kRecordLines) - 1;
constexpr int kShortestBodyLines = 16;
constexpr size_t kHeaderLines = kSavedStateHeaderLines;
// How much of a new piece the carried start of a record takes at a time.
constexpr size_t kCarryStep = 4096;

size_t lineFeedsIn(std::string_view text) {
  return static_cast<size_t>(std::count(text.begin(), text.end(), '\n'));
}

const char* lineEndIn(const char* from, const char* end) {
  return static_cast<const char*>(std::memchr(from, '\n', static_cast<size_t>(end - from)));
}

// The line from `begin` to its line feed at `end`, without one carriage
// return before the line feed.
std::string_view lineText(const char* begin, const char* end) {
  if (end != begin && end[-1] == '\r') --end;
  return {begin, static_cast<size_t>(end - begin)};
}

// True when `line` reads as a number: white space, an optional sign, then a
// digit. What follows the digits does not matter ("1abc" reads 1).
bool holdsNumber(std::string_view line) {
  size_t at = 0;
  while (at < line.size() && (line[at] == ' ' || (line[at] >= '\t' && line[at] <= '\r'))) ++at;
  if (at < line.size() && (line[at] == '+' || line[at] == '-')) ++at;
  return at < line.size() && line[at] >= '0' && line[at] <= '9';
}

// Finds the starts of the lines after a record's name, from `body`: line k
// starts at starts[k] and ends one byte before starts[k + 1]. Answers how
// many lines ended before `end`, at most kBodyLines.
int findBodyLines(const char* body, const char* end,
                  std::array<const char*, kBodyLines + 1>* starts) {
  (*starts)[0] = body;
  return findLineStarts(body, end, kBodyLines, starts->data() + 1);
}

// Reads the values of a record's lines after its name into `values`, all
// but the name: each row's first four ";"-separated fields as numbers
// (missing ones are 0), the volumes and the direction ("r" for any text but
// "l"). The bytes up to `readable` may be read.
void readValues(const std::array<const char*, kBodyLines + 1>& starts, const char* readable,
                ObjectValues* values) {
  for (size_t k = 0; k < kSlots; ++k) {
    int32_t row[4];
    readRow(starts[1 + k], starts[2 + k] - 1, readable, row);
    for (size_t column = 0; column < 4; ++column) values->ranges[column][k] = row[column];
  }
  // The record holds the volumes as right, gross, left.
  Volumes& volumes = values->volumes;
  int32_t* const held[3] = {&volumes.right, &volumes.gross, &volumes.left};
  for (int v = 0; v < 3; ++v) {
    readInteger(starts[12 + v], starts[13 + v] - 1, readable, held[v]);
  }
  values->direction =
      directionFrom(lineText(starts[15], starts[16] - 1)).value_or(Direction::kRight);
}

// Reads the values of a record, all but its name, from its lines after the
// name at `body`; the bytes up to `end` may be read and hold those lines.
void readRecordValues(const char* body, const char* end, ObjectValues* values) {
  // Filled by findBodyLines before any use; left uninitialised, as clearing
  // it costs more than reading a record.
  std::array<const char*, kBodyLines + 1> starts;
  findBodyLines(body, end, &starts);
  readValues(starts, end, values);
}

}  // namespace

Status declaredRecords(std::string_view countLine, size_t* count) {
  if (!holdsNumber(countLine)) return Status::refused("line 3 holds no count of objects");
  const int32_t declared = integerFromText(countLine);
  if (declared < 0) {
    return Status::refused("line 3 counts " + std::to_string(declared) + " objects");
  }
  if (declared > kMaxSavedRecords) {
    return Status::refused("line 3 counts " + std::to_string(declared) +
                           " objects, more than 1,000,000");
  }
  *count = static_cast<size_t>(declared);
  return {};
}

const char* readWholeRecord(const char* begin, const char* end, std::string_view* previousBody,
                            ObjectValues* values) {
  const char* const nameEnd = lineEndIn(begin, end);
  if (nameEnd == nullptr) return nullptr;
  const char* const body = nameEnd + 1;
  const char* next = nullptr;
  if (!previousBody->empty() && static_cast<size_t>(end - body) >= previousBody->size() &&
      std::memcmp(body, previousBody->data(), previousBody->size()) == 0) {
    next = body + previousBody->size();
  } else {
    std::array<const char*, kBodyLines + 1> starts;
    if (findBodyLines(body, end, &starts) != kBodyLines) return nullptr;
    readValues(starts, end, values);
    next = starts[kBodyLines];
  }
  values->name.assign(lineText(begin, nameEnd));
  *previousBody = std::string_view(body, static_cast<size_t>(next - body));
  return next;
}

const char* readRecordName(const char* begin, const char* end, ObjectValues* values) {
  const char* const nameEnd = lineEndIn(begin, end);
  if (nameEnd == nullptr) return nullptr;
  int found = 0;
  const char* const next = skipLineFeeds(nameEnd + 1, end, kBodyLines, &found);
  if (found != kBodyLines) return nullptr;
  values->name.assign(lineText(begin, nameEnd));
  return next;
}

SavedStateScanner::SavedStateScanner(Visitor& visitor, size_t textSize)
    : visitor_(visitor), textSize_(textSize) {}

void SavedStateScanner::feed(std::string_view piece) {
  bytesFed_ += piece.size();
  size_t at = 0;
  // The carry holds the start of the header or of a record: complete it from
  // the piece, a little at a time, then read the rest of the piece where it
  // is. The carry is read again only once it holds the line feeds that a
  // whole header or record needs, so that a record of any length is read in
  // time linear in its length.
  while (!failed_ && !carry_.empty() && at < piece.size()) {
    const size_t carried = carry_.size();
    const std::string_view added =
        piece.substr(at, std::min(piece.size() - at, std::max(carried, kCarryStep)));
    carry_.append(added);
    carryLineFeeds_ += lineFeedsIn(added);
    if (carryLineFeeds_ < lineFeedsNeeded()) {
      at += added.size();
      continue;
    }
    const size_t used = scan(carry_, false);
    if (used >= carried) {
      at += used - carried;
      carry_.clear();
      carryLineFeeds_ = 0;
    } else {
      carry_.erase(0, used);
      carryLineFeeds_ = lineFeedsIn(carry_);
      at += added.size();
    }
  }
  if (failed_ || at == piece.size()) return;
  const size_t used = scan(piece.substr(at), false);
  carry_.assign(piece.substr(at + used));
  carryLineFeeds_ = lineFeedsIn(carry_);
}

size_t SavedStateScanner::lineFeedsNeeded() const {
  if (!headerRead_) return kHeaderLines;
  return recordsRead_ < declared_ ? 1 + kBodyLines : 0;
}

Status SavedStateScanner::finish() {
  // The last line needs no line feed, and keeps a carriage return that ends
  // it: give it a line feed that leaves its text as it is.
  size_t addedLineFeeds = 0;
  if (!failed_ && !carry_.empty()) {
    if (carry_.back() != '\n') {
      carry_ += carry_.back() == '\r' ? "\r\n" : "\n";
      addedLineFeeds = 1;
    }
    scan(carry_, true);
    carry_.clear();
    carryLineFeeds_ = 0;
  }
  lineFeeds_ -= std::min(lineFeeds_, addedLineFeeds);
  if (!failed_ && bytesFed_ != 0) {
    if (!headerRead_) {
      fail("it ends before line 3, its count of objects");
    } else if (lineFeeds_ > kMostSavedStateLineFeeds) {
      fail("it holds more lines than 1,000,000 objects take");
    } else if (recordsRead_ < declared_) {
      fail("it ends inside record " + std::to_string(recordsRead_ + 1) + " of " +
           std::to_string(declared_));
    }
  }
  return failed_ ? Status::refused(reason_) : Status();
}

std::optional<size_t> refusedLine(std::string_view reason) {
  // The number after `prefix` in `reason`, where it starts so.
  const auto numberAfter = [reason](std::string_view prefix) -> std::optional<size_t> {
    if (!reason.starts_with(prefix)) return std::nullopt;
    size_t number = 0;
    const char* const begin = reason.data() + prefix.size();
    const auto [end, error] = std::from_chars(begin, reason.data() + reason.size(), number);
    if (error != std::errc() || end == begin) return std::nullopt;
    return number;
  };
  if (const std::optional<size_t> line = numberAfter("line ")) return line;
  if (const std::optional<size_t> line = numberAfter("it ends before line ")) return line;
  if (const std::optional<size_t> record = numberAfter("it ends inside record ")) {
    if (*record == 0) return std::nullopt;
    return kHeaderLines + 1 + kRecordLines * (*record - 1);
  }
  return std::nullopt;
}

void SavedStateScanner::fail(std::string reason) {
  failed_ = true;
  reason_ = std::move(reason);
}

size_t SavedStateScanner::scan(std::string_view text, bool atEnd) {
  const size_t used = scanText(text, atEnd);
  // The text goes when this returns: the body that the next record is
  // compared with is kept.
  if (!previous_.empty() && previous_.data() != previousBody_.data()) {
    previousBody_.assign(previous_);
    previous_ = previousBody_;
  }
  return used;
}

size_t SavedStateScanner::scanText(std::string_view text, bool atEnd) {
  size_t used = 0;
  if (!headerRead_) {
    used = scanHeader(text);
    if (used == 0 || failed_) return used;
  }
  while (recordsRead_ < declared_) {
    const size_t record = scanRecord(text.substr(used), atEnd);
    if (record == 0) return used;
    used += record;
  }
  // After the last record only the line feeds count, against the limit.
  const std::string_view tail = text.substr(used);
  lineFeeds_ += lineFeedsIn(tail);
  return text.size();
}

size_t SavedStateScanner::scanHeader(std::string_view text) {
  const char* const end = text.data() + text.size();
  const char* lineStart = text.data();
  const char* lineEnd = nullptr;
  for (size_t line = 0; line < kHeaderLines; ++line) {
    if (line != 0) lineStart = lineEnd + 1;
    lineEnd = lineEndIn(lineStart, end);
    if (lineEnd == nullptr) return 0;
  }
  headerRead_ = true;
  lineFeeds_ += kHeaderLines;
  if (Status count = declaredRecords(lineText(lineStart, lineEnd), &declared_); !count.ok()) {
    fail(count.reason());
  } else {
    visitor_.declared(std::min(declared_, textSize_ / kShortestRecordBytes + 1));
  }
  return static_cast<size_t>(lineEnd + 1 - text.data());
}

size_t SavedStateScanner::scanRecord(std::string_view text, bool atEnd) {
  const char* const begin = text.data();
  const char* const end = begin + text.size();
  const char* const nameEnd = lineEndIn(begin, end);
  if (nameEnd == nullptr) return 0;
  const char* const body = nameEnd + 1;
  // A body of the same bytes as the last record's that was read holds the
  // same lines and values.
  const bool sameBody = !previous_.empty() && static_cast<size_t>(end - body) >= previous_.size() &&
                        std::memcmp(body, previous_.data(), previous_.size()) == 0;
  int found = kBodyLines;
  const char* bodyEnd = body + previous_.size();
  if (!sameBody) {
    // Only counted: where each line starts matters only to a record whose
    // values are read.
    bodyEnd = skipLineFeeds(body, end, kBodyLines, &found);
    const bool last = atEnd && recordsRead_ + 1 == declared_;
    if (found < (last ? kShortestBodyLines : kBodyLines)) return 0;
  }
  const std::string_view name = lineText(begin, nameEnd);
  if (visitor_.wantsRecord(recordsRead_, name, sameBody)) {
    if (!sameBody || !previousRead_) {
      readRecordValues(body, end, &previousValues_);
      previousRead_ = true;
    }
    previousValues_.name.assign(name);
    visitor_.take(previousValues_);
  } else if (!sameBody) {
    previousRead_ = false;
  }
  if (!sameBody) {
    // Only a whole body can stand for the next record's. It is compared
    // where it stands in the text, and copied only when the text goes.
    previous_ = found == kBodyLines ? std::string_view(body, static_cast<size_t>(bodyEnd - body))
                                    : std::string_view();
  }
  lineFeeds_ += 1 + static_cast<size_t>(found);
  ++recordsRead_;
  return static_cast<size_t>(bodyEnd - begin);
}

}  // namespace brevane
