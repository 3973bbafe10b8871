#include "search/CsvConversion.h"

#include <charconv>
#include <cstring>

#include "search/AcceptedLineFormat.h"

namespace brevane::search {

namespace {

// Steps over `label` at `p`; false when the text does not hold it there.
bool skipLabel(const char*& p, const char* end, std::string_view label) {
  if (static_cast<size_t>(end - p) < label.size()) return false;
  if (std::memcmp(p, label.data(), label.size()) != 0) return false;
  p += label.size();
  return true;
}

// Copies the integer at `p`, behind `separator`, to `out`; false when there
// is none, or it lies outside `range`.
bool copyField(const char*& p, const char* end, FieldRange range, std::string_view separator,
               char*& out) {
  int32_t value = 0;
  const std::from_chars_result read = std::from_chars(p, end, value);
  if (read.ec != std::errc() || value < range.lowest || value > range.highest) return false;
  std::memcpy(out, separator.data(), separator.size());
  out += separator.size();
  const size_t length = static_cast<size_t>(read.ptr - p);
  std::memcpy(out, p, length);
  out += length;
  p = read.ptr;
  return true;
}

// The CSV row of one accepted line of the text form (without its line end),
// written to `row`; answers the row's end, or nullptr when `line` is not an
// accepted line. `row` has room for line.size() + 1 bytes.
char* csvRowOf(std::string_view line, char* row) {
  const char* p = line.data();
  const char* end = p + line.size();
  char* out = row;
  const LineLabels& in = kTextLabels;
  const LineLabels& csv = kCsvLabels;
  const bool fine = skipLabel(p, end, in.r1) && copyField(p, end, kRangeValues, csv.r1, out) &&
                    skipLabel(p, end, in.r2) && copyField(p, end, kRangeValues, csv.r2, out) &&
                    skipLabel(p, end, in.l1) && copyField(p, end, kRangeValues, csv.l1, out) &&
                    skipLabel(p, end, in.l2) && copyField(p, end, kRangeValues, csv.l2, out) &&
                    skipLabel(p, end, in.p1) && copyField(p, end, kOneValue, csv.p1, out) &&
                    skipLabel(p, end, in.p2) && copyField(p, end, kOneValue, csv.p2, out) &&
                    skipLabel(p, end, in.dvchk) &&
                    copyField(p, end, kDvchkValues, csv.dvchk, out) && skipLabel(p, end, in.m1) &&
                    copyField(p, end, kM1Values, csv.m1, out) && skipLabel(p, end, in.m2) &&
                    copyField(p, end, kM2Values, csv.m2, out) && p == end;
  if (!fine) return nullptr;
  *out++ = '\n';
  return out;
}

}  // namespace

CsvConverter::CsvConverter(OutputFile& out) : out_(out) {
  out_.append(kCsvHeader);
}

bool CsvConverter::convertLine(std::string_view line) {
  ++lineNumber_;
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  // The heading: two lines that begin with a tab, then an empty line.
  if ((lineNumber_ <= 2 && !line.empty() && line.front() == '\t') ||
      (lineNumber_ == 3 && line.empty())) {
    return true;
  }
  // kMaxLineBytes counts the line feed, which `line` has lost.
  if (line.size() < kMaxLineBytes) {
    char* row = out_.reserve(line.size() + 1);
    if (char* rowEnd = csvRowOf(line, row)) {
      out_.commit(rowEnd);
      return true;
    }
  }
  badLine_ = lineNumber_;
  return false;
}

bool CsvConverter::feed(std::string_view block) {
  while (!block.empty()) {
    const char* lineFeed = static_cast<const char*>(std::memchr(block.data(), '\n', block.size()));
    if (lineFeed == nullptr) {
      partial_.append(block);
      // A heading line holds names of any length, and only its first byte
      // counts; no other line of the form is longer than kMaxLineBytes, so
      // stop before holding all of it.
      if (lineNumber_ < 2 && partial_.front() == '\t') {
        partial_.resize(1);
      } else if (partial_.size() > kMaxLineBytes) {
        badLine_ = lineNumber_ + 1;
        return false;
      }
      return true;
    }
    const size_t length = static_cast<size_t>(lineFeed - block.data());
    bool fine;
    if (partial_.empty()) {
      fine = convertLine(block.substr(0, length));
    } else {
      partial_.append(block.substr(0, length));
      fine = convertLine(partial_);
      partial_.clear();
    }
    if (!fine) return false;
    block.remove_prefix(length + 1);
  }
  return true;
}

bool CsvConverter::finish() {
  if (partial_.empty()) return true;
  const std::string last = std::move(partial_);
  partial_.clear();
  return convertLine(last);
}

}  // namespace brevane::search
