// Where a command of the command line writes what it makes: the one way the
// commands open, write and close their output, and the one wording of a
// failure to write it.
#pragma once

#include <cstddef>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>

#include "platform/OutputFile.h"

namespace brevane::cli {

struct Arguments;

// CommandOutput is the output of one command: standard output for "-", else
// the file named, replaced whole once everything is written, and never a
// saved-state file: neither the working folder's nor the one the command
// works on (a slip of "-o" would lose every object).
//
//   CommandOutput output;
//   if (!output.open(path, stateFile, err)) return kFailed;
//   output.file().append(text);
//   if (!output.close(err)) return kFailed;
//   err << ... output.where() ...
class CommandOutput {
 public:
  /// Opens `path` ("-": standard output), in blocks of `blockSize` bytes,
  /// refusing the existing file `stateFile` and the working folder's saved
  /// state; false, with the message
  /// written to `err`, when it cannot be opened.
  bool open(const std::string& path, const std::string& stateFile, std::ostream& err,
            size_t blockSize = OutputFile::kDefaultBlockSize);
  /// The open output.
  OutputFile& file() { return *file_; }
  /// "standard output", or the file's name.
  const std::string& where() const { return where_; }
  /// Puts the output in place; false, with the message written to `err`,
  /// when a write failed (a file is then as it was).
  bool close(std::ostream& err);

 private:
  // Writes the one message of a failed write when `status` is one.
  bool succeeded(const Status& status, std::ostream& err);

  std::optional<OutputFile> file_;
  std::string where_;
};

/// Writes `answer`, a command's whole answer, where -o says (standard output
/// when it is not given) as CommandOutput does: 0, or kFailed with the
/// message written to `err`.
int writeAnswer(const Arguments& parsed, std::string_view answer, std::ostream& err);

}  // namespace brevane::cli
