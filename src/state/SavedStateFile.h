// The saved-state file on disk: read whole, scanned record by record, or
// written anew.
#pragma once

#include <algorithm>
#include <memory>
#include <ranges>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/FileReplacement.h"
#include "platform/OutputFile.h"
#include "platform/Status.h"
#include "state/RecordRuns.h"
#include "state/RecordsOnThreads.h"
#include "state/SavedNames.h"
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

/// Reads every record of the saved-state file at `path` into `sink`, as
/// scanSavedStateFile reads them and with its failures: a large file on
/// several threads (readRecordsOnThreads), a small one, or one those threads
/// leave to the scanner, by the scanner. On failure the sink may hold part.
Status readSavedStateRecords(const std::string& path, const RecordSink& sink,
                             const RecordReading& how = {});

/// The names of every record of the saved-state file at `path`, in order,
/// read as readSavedStateRecords reads the records and with its failures,
/// none of their values read: all or nothing.
Status readSavedStateNames(const std::string& path, SavedNames* names, RecordReading how = {});

/// The sink that makes the records `Object`s at the end of `objects`.
template <typename Object, typename Allocator>
RecordSink recordSinkOf(std::vector<Object, Allocator>* objects) {
  using Objects = std::vector<Object, Allocator>;
  return {objects,
          [](void* context, size_t records) {
            Objects& all = *static_cast<Objects*>(context);
            all.reserve(records);
            return ReservedMemory{all.data(), all.capacity() * sizeof(Object)};
          },
          [](void* context, const ObjectValues& values) {
            static_cast<Objects*>(context)->emplace_back(values);
          },
          [](void* context, size_t records, unsigned) {
            static_cast<Objects*>(context)->resize(records);
          },
          [](void* context, size_t index, unsigned, const ObjectValues& values) {
            // Made where it stays: the values are copied once. By data(),
            // as the vector may grow (within its reserve) meanwhile.
            Object& slot = static_cast<Objects*>(context)->data()[index];
            std::destroy_at(&slot);
            std::construct_at(&slot, values);
          },
          [](void* context) { static_cast<Objects*>(context)->clear(); }};
}

/// Reads every object of the saved-state file at `path`, all or nothing:
/// where scanSavedStateFile fails, `objects` is left empty. `Object` is
/// ObjectValues or a type made from them.
template <typename Object, typename Allocator>
Status readSavedStateFile(const std::string& path, std::vector<Object, Allocator>* objects,
                          const RecordReading& how = {}) {
  objects->clear();
  const RecordSink sink = recordSinkOf(objects);
  Status status = readSavedStateRecords(path, sink, how);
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
                           const ReplaceOptions& options, const RecordFormatting& how = {}) {
  if (Status readable = unreadableSavedState(objects); !readable.ok()) return readable;
  OutputFile file;
  if (Status opened = file.open(path, options); !opened.ok()) return opened;
  struct Written {
    OutputFile& file;
    size_t bytes = 0;
    bool append(std::string_view piece) {
      bytes += piece.size();
      if (bytes > kMaxSavedStateBytes) return false;
      file.append(piece);
      return true;
    }
  } written{file};
  if constexpr (std::ranges::random_access_range<const Objects&>) {
    // Formatted on several threads, into the same bytes as writeSavedState's.
    written.append(savedStateHeader(std::size(objects)));
    const RecordSource source{
        &objects, std::size(objects), [](const void* all, size_t index) -> const ObjectValues& {
          return valuesOf(std::ranges::begin(*static_cast<const Objects*>(all))[index]);
        }};
    formatRecords(source,
                  {&written,
                   [](void* context, std::string_view text) {
                     return static_cast<Written*>(context)->append(text);
                   }},
                  how);
    written.append(kSavedStateTrailer);
  } else {
    writeSavedState(objects, [&written](std::string_view piece) { written.append(piece); });
  }
  const size_t bytes = written.bytes;
  if (bytes > kMaxSavedStateBytes) {
    file.abandon();
    file.close();
    return Status::refused(kTooLargeSavedState);
  }
  return file.close();
}

}  // namespace brevane
