// The search output file's text form turned into CSV, row by row.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "io/OutputFile.h"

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
  bool convertLine(std::string_view line);

  OutputFile& out_;
  std::string partial_;  // the start of a line that the last block did not end
  uint64_t lineNumber_ = 0;
  uint64_t badLine_ = 0;
};

}  // namespace brevane::search
