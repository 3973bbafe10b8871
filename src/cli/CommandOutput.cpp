#include "cli/CommandOutput.h"

#include <ostream>

namespace brevane::cli {

bool CommandOutput::open(const std::string& path, const std::string& stateFile, std::ostream& err,
                         size_t blockSize) {
  file_.emplace(blockSize);
  if (path == "-") {
    where_ = "standard output";
    file_->openStandardOutput();
    return true;
  }
  where_ = path;
  ReplaceOptions options;
  options.protectedFile = stateFile;
  options.protectedReason = "it is the saved-state file";
  return file_->open(path, options) || fail(err);
}

bool CommandOutput::close(std::ostream& err) {
  return file_->close() || fail(err);
}

bool CommandOutput::fail(std::ostream& err) {
  err << "brevane: could not write output file " << where_ << ": " << file_->failure().reason()
      << "\n";
  return false;
}

}  // namespace brevane::cli
