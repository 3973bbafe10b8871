#include "search/CsvConversion.h"

#include <cstring>

#include "search/AcceptedLine.h"

namespace brevane::search {

namespace {

// The labels of an accepted line, each followed by its number; the last
// two numbers are table values, printed as %g.
constexpr std::string_view kLabels[] = {"r1 ",   ", r2 ",    ", L1 ", ", L2 ", ", p1 ",
                                        ", p1 ", ", dvchk ", ", m1 ", ", m2 "};
constexpr int kTableFields = 2;

bool isDigit(char c) {
  return c >= '0' && c <= '9';
}

// The end of the number that starts at `at`: an integer, or for a table
// value the characters of %g; `at` itself when there is none.
const char* numberEnd(const char* at, const char* end, bool tableValue) {
  const char* p = at;
  if (p < end && *p == '-') ++p;
  const char* digits = p;
  while (p < end && (isDigit(*p) || (tableValue && (*p == '.' || *p == 'e' || *p == '+' ||
                                                    (*p == '-' && p[-1] == 'e'))))) {
    ++p;
  }
  return p == digits ? at : p;
}

}  // namespace

char* csvRowOf(std::string_view line, char* row) {
  const char* p = line.data();
  const char* end = p + line.size();
  char* out = row;
  constexpr int kFields = static_cast<int>(std::size(kLabels));
  for (int field = 0; field < kFields; ++field) {
    const std::string_view label = kLabels[field];
    if (static_cast<size_t>(end - p) < label.size() ||
        std::memcmp(p, label.data(), label.size()) != 0) {
      return nullptr;
    }
    p += label.size();
    const char* numberStop = numberEnd(p, end, field >= kFields - kTableFields);
    if (numberStop == p) return nullptr;
    if (field > 0) *out++ = ',';
    std::memcpy(out, p, static_cast<size_t>(numberStop - p));
    out += numberStop - p;
    p = numberStop;
  }
  if (p != end) return nullptr;
  *out++ = '\n';
  return out;
}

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
