// The saved-state file on disk: read whole, scanned record by record, or
// written anew.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "io/FileReplacement.h"
#include "io/OutputFile.h"
#include "io/Status.h"
#include "state/SavedStateFormat.h"
#include "state/SavedStateScanner.h"

namespace brevane {

/// Reads the saved-state file at `path` block by block, telling `visitor` of
/// each record. Fails, saying why in words that can follow "FILE: ", when the
/// file cannot be opened or read (a missing file with a relative name says in
/// which folder it was looked for), is not a regular file (a FIFO would
/// block, a device need not end), is larger than kMaxSavedStateBytes, or is
/// not a whole saved state; what the visitor got must then be dropped.
Status scanSavedStateFile(const std::string& path, SavedStateScanner::Visitor& visitor);

/// Reads every object of the saved-state file at `path`, all or nothing:
/// where scanSavedStateFile fails, `objects` is left empty. `Object` is
/// ObjectValues or a type made from them.
template <typename Object>
Status readSavedStateFile(const std::string& path, std::vector<Object>* objects) {
  objects->clear();
  KeepEveryRecord<Object> keep(objects);
  Status status = scanSavedStateFile(path, keep);
  if (!status.ok()) objects->clear();
  return status;
}

/// Why `objects` would make a saved state that no reader takes: more than
/// kMaxSavedRecords of them, or a name that holds a line feed (every record
/// after it would be read a line off). Ok when they can be written.
template <typename Objects>
Status unreadableSavedState(const Objects& objects) {
  if (std::size(objects) > static_cast<size_t>(kMaxSavedRecords)) {
    return Status::refused(kTooManyObjects);
  }
  size_t number = 0;
  for (const auto& object : objects) {
    ++number;
    if (valuesOf(object).name.find('\n') != std::string::npos) {
      return Status::refused("the name of object " + std::to_string(number) + " holds a line feed");
    }
  }
  return {};
}

/// Replaces the file `path` names with the saved state of `objects` (as
/// writeSavedState takes them), all or nothing: on failure the old file is
/// as it was. What the reader would refuse is never written: a refusal
/// (unreadableSavedState's, or a file larger than kMaxSavedStateBytes)
/// leaves the old file as it was too.
template <typename Objects>
Status writeSavedStateFile(const std::string& path, const Objects& objects,
                           const ReplaceOptions& options) {
  if (Status readable = unreadableSavedState(objects); !readable.ok()) return readable;
  OutputFile file;
  if (Status opened = file.open(path, options); !opened.ok()) return opened;
  size_t bytes = 0;
  writeSavedState(objects, [&file, &bytes](std::string_view piece) {
    bytes += piece.size();
    if (bytes <= kMaxSavedStateBytes) file.append(piece);
  });
  if (bytes > kMaxSavedStateBytes) {
    file.abandon();
    file.close();
    return Status::refused(kTooLargeSavedState);
  }
  return file.close();
}

}  // namespace brevane
