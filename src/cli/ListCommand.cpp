#include "cli/ListCommand.h"

#include <cerrno>
#include <iostream>
#include <ostream>
#include <string>

#include "cli/Arguments.h"
#include "cli/LoadedObjects.h"
#include "data/TextRules.h"
#include "platform/System.h"
#include "state/SavedStateFile.h"

namespace brevane::cli {

namespace {

// Writes the names of the objects in the saved-state file `file` to `out`,
// one a line, only once the file proved whole; false, with the error
// written to `err`, when it cannot be loaded. A missing file lists no name,
// and says so. `escaped` writes each name as visibleText does, for a
// terminal; without it the names are the stored bytes, for a program to read.
bool listNames(const std::string& file, std::ostream& out, std::ostream& err, bool escaped) {
  SavedNames names;
  const Status read = readSavedStateNames(file, &names);
  // No saved state yet holds no names: the list is empty.
  if (read.error() == ENOENT) {
    sayCannotLoad(file, read, err);
    return true;
  }
  if (!read.ok()) {
    sayCannotLoad(file, read, err);
    return false;
  }
  // Written in blocks: a million names one by one cost more than reading them.
  constexpr size_t kBlock = size_t{1} << 20;
  std::string block;
  block.reserve(kBlock + 256);
  for (size_t n = 0; n < names.size(); ++n) {
    if (escaped) {
      block += visibleText(names[n]);
    } else {
      block += names[n];
    }
    block += '\n';
    if (block.size() >= kBlock) {
      out.write(block.data(), static_cast<std::streamsize>(block.size()));
      block.clear();
    }
  }
  out.write(block.data(), static_cast<std::streamsize>(block.size()));
  return true;
}

}  // namespace

int runListCommandLine(const Arguments& parsed, std::ostream& out, std::ostream& err) {
  // A person at a terminal reads the names; a program reading the list gets
  // the stored bytes, to hand back as they are.
  const bool atTerminal = &out == &std::cout && isTerminal(1);
  if (!listNames(parsed.stateFile, out, err, atTerminal)) return kFailed;
  out << std::flush;
  return out ? 0 : kFailed;
}

}  // namespace brevane::cli
