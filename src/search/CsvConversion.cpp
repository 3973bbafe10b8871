#include "search/CsvConversion.h"

#include <cstring>

#include "search/AcceptedLine.h"

namespace brevane::search {

namespace {

bool isDigit(char c) {
  return c >= '0' && c <= '9';
}

// Steps over `label` at `p`; false when the text does not hold it there. The
// label's length is known here, so the comparison needs no library call.
template <size_t N>
bool skipLabel(const char*& p, const char* end, const char (&label)[N]) {
  constexpr size_t kLength = N - 1;
  if (static_cast<size_t>(end - p) < kLength) return false;
  bool same = true;
  for (size_t n = 0; n < kLength; ++n) same &= p[n] == label[n];
  p += kLength;
  return same;
}

// Copies the integer at `p` to `out`; false when there is none.
bool copyInteger(const char*& p, const char* end, char*& out) {
  if (p < end && *p == '-') *out++ = *p++;
  const char* digits = p;
  while (p < end && isDigit(*p)) *out++ = *p++;
  return p != digits;
}

// Copies the table value at `p`, printed as %g, to `out`; false when there is none.
bool copyTableValue(const char*& p, const char* end, char*& out) {
  const char* start = p;
  while (p < end && (isDigit(*p) || *p == '.' || *p == 'e' || *p == '+' ||
                     (*p == '-' && (p == start || p[-1] == 'e')))) {
    *out++ = *p++;
  }
  return p != start;
}

// The CSV row of one accepted line of the text form (without its line end),
// written to `row`; answers the row's end, or nullptr when `line` is not an
// accepted line. `row` has room for line.size() + 1 bytes.
char* csvRowOf(std::string_view line, char* row) {
  const char* p = line.data();
  const char* end = p + line.size();
  char* out = row;
  const bool fine = skipLabel(p, end, "r1 ") && copyInteger(p, end, out) &&
                    skipLabel(p, end, ", r2 ") && (*out++ = ',', copyInteger(p, end, out)) &&
                    skipLabel(p, end, ", L1 ") && (*out++ = ',', copyInteger(p, end, out)) &&
                    skipLabel(p, end, ", L2 ") && (*out++ = ',', copyInteger(p, end, out)) &&
                    skipLabel(p, end, ", p1 ") && (*out++ = ',', copyInteger(p, end, out)) &&
                    skipLabel(p, end, ", p1 ") && (*out++ = ',', copyInteger(p, end, out)) &&
                    skipLabel(p, end, ", dvchk ") && (*out++ = ',', copyInteger(p, end, out)) &&
                    skipLabel(p, end, ", m1 ") && (*out++ = ',', copyTableValue(p, end, out)) &&
                    skipLabel(p, end, ", m2 ") && (*out++ = ',', copyTableValue(p, end, out)) &&
                    p == end;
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
  if (line.size() < OutputFile::kMinBlockSize) {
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
      // No line of the form is that long: stop before holding all of it.
      if (partial_.size() >= OutputFile::kMinBlockSize) {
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
