#include "search/CsvConversion.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <utility>

#include "search/AcceptedLineFormat.h"

namespace brevane::search {

namespace {

// One field of an accepted line: its label in the text form, its separator
// in the CSV form, and the values a search writes there.
struct Field {
  std::string_view label;
  std::string_view separator;
  FieldRange range;
};

constexpr Field kFields[] = {
    {kTextLabels.r1, kCsvLabels.r1, kRangeValues},
    {kTextLabels.r2, kCsvLabels.r2, kRangeValues},
    {kTextLabels.l1, kCsvLabels.l1, kRangeValues},
    {kTextLabels.l2, kCsvLabels.l2, kRangeValues},
    {kTextLabels.p1, kCsvLabels.p1, kOneValue},
    {kTextLabels.p2, kCsvLabels.p2, kOneValue},
    {kTextLabels.dvchk, kCsvLabels.dvchk, kDvchkValues},
    {kTextLabels.m1, kCsvLabels.m1, kM1Values},
    {kTextLabels.m2, kCsvLabels.m2, kM2Values},
};

// Reads field I at `p` (its label, then an integer within its range) and
// writes its CSV separator and number to `out`; false when the text does not
// hold it there. The field is a constant, so its label's compare and copy
// are fixed-size and unrolled.
template <size_t I>
[[gnu::always_inline]] inline bool convertField(const char*& p, const char* end, char*& out) {
  constexpr Field field = kFields[I];
  constexpr size_t kLabel = field.label.size();
  if (static_cast<size_t>(end - p) < kLabel) return false;
  bool same = true;
  for (size_t n = 0; n < kLabel; ++n) same &= p[n] == field.label[n];
  if (!same) return false;
  p += kLabel;
  if constexpr (!field.separator.empty()) {
    for (char c : field.separator) *out++ = c;
  }
  // An optional minus sign and at most ten digits, copied as they stand: the
  // value is the number a search wrote only when it is written as a search
  // writes it and lies in the field's range.
  const bool negative = p != end && *p == '-';
  if (negative) *out++ = *p++;
  const char* digits = p;
  int64_t value = 0;
  while (p != end && *p >= '0' && *p <= '9' && p - digits < 10) {
    value = value * 10 + (*p - '0');
    *out++ = *p++;
  }
  if (p == digits || (p != end && *p >= '0' && *p <= '9')) return false;
  // A search writes no leading zero and no "-0": such a line is not its.
  if ((*digits == '0' && p - digits > 1) || (negative && value == 0)) return false;
  if (negative) value = -value;
  return value >= field.range.lowest && value <= field.range.highest;
}

template <size_t... I>
bool convertFields(const char*& p, const char* end, char*& out, std::index_sequence<I...>) {
  return (convertField<I>(p, end, out) && ...);
}

// dvchk, the field that changes from one line of a search's block to the
// next, and the fields after it, m1 and m2.
constexpr size_t kDvchkField = 6;
template <size_t... I>
bool convertLastFields(const char*& p, const char* end, char*& out, std::index_sequence<I...>) {
  return (convertField<kDvchkField + 1 + I>(p, end, out) && ...);
}

}  // namespace

CsvConverter::CsvConverter(OutputFile& out) : out_(out) {
  out_.append(kCsvHeader);
}

bool CsvConverter::convertLine(std::string_view line, std::string_view* row) {
  ++lineNumber_;
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  // The heading: two lines that begin with a tab, then an empty line.
  if ((lineNumber_ <= 2 && !line.empty() && line.front() == '\t') ||
      (lineNumber_ == 3 && line.empty())) {
    return true;
  }
  // kMaxLineBytes counts the line feed, which `line` has lost.
  if (line.size() < kMaxLineBytes) {
    char* rowStart = out_.reserve(line.size() + 1);
    if (char* rowEnd = csvRowOf(line, rowStart)) {
      out_.commit(rowEnd);
      if (row != nullptr) *row = {rowStart, static_cast<size_t>(rowEnd - rowStart)};
      return true;
    }
  }
  badLine_ = lineNumber_;
  return false;
}

char* CsvConverter::csvRowOf(std::string_view line, char* row) {
  const char* p = line.data();
  const char* end = p + line.size();
  char* out = row;
  // The lines of a search come in blocks that share everything up to dvchk:
  // a line that starts with the bytes of the last one's fields up to there
  // holds the same fields, already checked, and their row is copied.
  if (prefixBytes_ > 0 && line.size() > prefixBytes_ &&
      std::memcmp(p, prefix_.data(), prefixBytes_) == 0) {
    std::memcpy(out, rowPrefix_.data(), rowPrefixBytes_);
    p += prefixBytes_;
    out += rowPrefixBytes_;
  } else {
    prefixBytes_ = 0;
    if (!convertFields(p, end, out, std::make_index_sequence<kDvchkField>())) return nullptr;
    prefixBytes_ = static_cast<size_t>(p - line.data());
    rowPrefixBytes_ = static_cast<size_t>(out - row);
    std::memcpy(prefix_.data(), line.data(), prefixBytes_);
    std::memcpy(rowPrefix_.data(), row, rowPrefixBytes_);
  }
  if (!convertField<kDvchkField>(p, end, out)) return nullptr;
  // m1 and m2 come from the two tables' few values: a tail as the last
  // line's is checked already too.
  const size_t tailBytes = static_cast<size_t>(end - p);
  if (tailBytes_ > 0 && tailBytes == tailBytes_ && std::memcmp(p, tail_.data(), tailBytes) == 0) {
    std::memcpy(out, rowTail_.data(), rowTailBytes_);
    return out + rowTailBytes_;
  }
  tailBytes_ = 0;
  char* const rowTail = out;
  if (!convertLastFields(p, end, out,
                         std::make_index_sequence<std::size(kFields) - kDvchkField - 1>()) ||
      p != end) {
    return nullptr;
  }
  *out++ = '\n';
  tailBytes_ = tailBytes;
  rowTailBytes_ = static_cast<size_t>(out - rowTail);
  std::memcpy(tail_.data(), end - tailBytes, tailBytes);
  std::memcpy(rowTail_.data(), rowTail, rowTailBytes_);
  return out;
}

size_t CsvConverter::repeatsAtFront(std::string_view text) const {
  const size_t bytes = lineBytes_;
  if (bytes == 0 || text.size() < bytes || std::memcmp(text.data(), line_.data(), bytes) != 0) {
    return 0;
  }
  // The lines that follow `known` repeats are repeats too when they equal as
  // many lines before them: a span twice as long is checked each time, and
  // halved where it differs, so a block of repeats takes a few comparisons.
  const size_t whole = text.size() / bytes;
  size_t known = 1;
  for (size_t span = 1; span != 0 && known < whole;) {
    span = std::min({span, known, whole - known});
    if (std::memcmp(text.data() + known * bytes, text.data() + (known - span) * bytes,
                    span * bytes) == 0) {
      known += span;
      span *= 2;
    } else {
      span /= 2;
    }
  }
  return known;
}

void CsvConverter::writeRepeatedRow(size_t repeats) {
  // Rows go out in pieces of whole rows that fit the output's block; each
  // piece is filled by doubling what it holds.
  const size_t rowsPerPiece = std::max<size_t>(1, out_.blockSize() / rowBytes_);
  while (repeats != 0) {
    const size_t rows = std::min(repeats, rowsPerPiece);
    char* const out = out_.reserve(rows * rowBytes_);
    std::memcpy(out, row_.data(), rowBytes_);
    for (size_t filled = 1; filled < rows;) {
      const size_t more = std::min(filled, rows - filled);
      std::memcpy(out + filled * rowBytes_, out, more * rowBytes_);
      filled += more;
    }
    out_.commit(out + rows * rowBytes_);
    repeats -= rows;
  }
}

bool CsvConverter::feed(std::string_view block) {
  while (!block.empty()) {
    if (partial_.empty()) {
      if (const size_t repeats = repeatsAtFront(block); repeats != 0) {
        writeRepeatedRow(repeats);
        lineNumber_ += repeats;
        block.remove_prefix(repeats * lineBytes_);
        continue;
      }
    }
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
      std::string_view row;
      fine = convertLine(block.substr(0, length), &row);
      // Remember an accepted line with its row, for the lines that repeat it.
      lineBytes_ = 0;
      if (!row.empty()) {
        std::memcpy(line_.data(), block.data(), length + 1);
        std::memcpy(row_.data(), row.data(), row.size());
        lineBytes_ = length + 1;
        rowBytes_ = row.size();
      }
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
