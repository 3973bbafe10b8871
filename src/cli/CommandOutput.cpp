/*
 * Gives commands one route for their answers: open() picks standard output or a file, the caller
 * appends through file(), and close() finishes it, both ends reporting failure through
 * succeeded().
 */
#include "cli/CommandOutput.h"

#include <ostream>

#include "cli/Arguments.h"
#include "data/TextRules.h"
#include "registry/OutputOptions.h"

namespace brevane::cli {

bool CommandOutput::open(const std::string& path, const std::string& stateFile, std::ostream& err,
                         size_t blockSize) {
  // Both branches below, file() and close() dereference file_, so it must be filled first.
  file_.emplace(blockSize);
  if (path == "-") {
    where_ = "standard output";
    file_->openStandardOutput();
    return true;
  }
  where_ = path;
  // The working folder's saved state, the one the command was given, and any other.
  return succeeded(file_->open(path, outputFileOptions({stateFile})), err);
}

bool CommandOutput::close(std::ostream& err) {
  return succeeded(file_->close(), err);
}

bool CommandOutput::succeeded(const Status& status, std::ostream& err) {
  if (!status.ok()) {
    // open() sets where_ before it tries the path, so a failed open is named too.
    err << "brevane: could not write output file " << visibleText(where_) << ": "
        << visibleText(status.reason()) << "\n";
  }
  return status.ok();
}

int writeAnswer(const Arguments& parsed, std::string_view answer, std::ostream& err) {
  CommandOutput output;
  if (!output.open(parsed.output.value_or("-"), parsed.stateFile, err)) return kFailed;
  output.file().append(answer);
  return output.close(err) ? 0 : kFailed;
}

}  // namespace brevane::cli
