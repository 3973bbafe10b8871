// The search output file's text form turned into CSV, row by row.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/OutputFile.h"
#include "search/AcceptedLineFormat.h"

namespace brevane::search {

// CsvConverter reads the text of a search output file in blocks of any size
// and writes its CSV form to an output file: the header row, then one row of
// nine plain numbers per accepted line (AcceptedLineFormat.h). The heading
// (two lines that begin with a tab, and an empty line) is passed over; any
// other line, and a line whose numbers are not what a search writes, stops it.
//
//   CsvConverter converter(out);
//   while (... a block ...) if (!converter.feed(block)) break;
//   if (!converter.finish()) ... line converter.badLine() is not a search output line ...
class CsvConverter {
 public:
  /// Writes the header row to `out`.
  explicit CsvConverter(OutputFile& out);

  /// Converts the lines that `block` completes; false at a line that is not
  /// a search output line.
  bool feed(std::string_view block);
  /// Converts a last line without a line feed; false as feed().
  bool finish();
  /// The number, from 1, of the line that stopped the conversion.
  uint64_t badLine() const { return badLine_; }

 private:
  // Converts one line without its line feed; `row` is set to its CSV row
  // when it was an accepted line, and left alone for a heading line.
  bool convertLine(std::string_view line, std::string_view* row = nullptr);
  // The CSV row of one accepted line of the text form (without its line
  // end), written to `row`, which has room for line.size() + 1 bytes;
  // answers the row's end, or nullptr when `line` is not an accepted line.
  char* csvRowOf(std::string_view line, char* row);

  // How many lines at the front of `text` are the remembered line, whole.
  size_t repeatsAtFront(std::string_view text) const;
  // Writes the remembered line's row `repeats` times.
  void writeRepeatedRow(size_t repeats);

  OutputFile& out_;
  std::string partial_;  // the start of a line that the last block did not end
  uint64_t lineNumber_ = 0;
  uint64_t badLine_ = 0;
  // The last line's text up to dvchk and after it, and their rows: fields
  // already checked.
  std::array<char, kMaxLineBytes> prefix_{}, rowPrefix_{}, tail_{}, rowTail_{};
  size_t prefixBytes_ = 0, rowPrefixBytes_ = 0, tailBytes_ = 0, rowTailBytes_ = 0;
  // The last accepted line whole, with its line end, and its row: a line of
  // the same bytes is the same row, found without looking for its end.
  std::array<char, kMaxLineBytes + 1> line_{};
  std::array<char, kMaxLineBytes> row_{};
  size_t lineBytes_ = 0, rowBytes_ = 0;
};

}  // namespace brevane::search
