/*
 * Reads a saved-state file from disk into a visitor or a record sink and answers with a Status. A
 * reading into a sink lets several threads try when the file is large enough; otherwise, or when
 * they give up, the scanner goes over the file block by block. A small visitor passes the
 * scanner's records on, so both ways fill the same sink. Reading names alone takes the same path,
 * with a sink over SavedNames.
 */
#include "state/SavedStateFile.h"

#include <cerrno>
#include <filesystem>
#include <string>

#include "platform/FileReader.h"
#include "state/SavedStateFormat.h"

namespace brevane {

namespace {

// Opens the saved-state file for `reader`; a relative name that is missing
// says where it was looked for.
Status openSavedState(const std::string& path, FileReader& reader) {
  Status opened = reader.openRegularFile(path, kMaxSavedStateBytes);
  if (!opened.ok() && opened.error() == ENOENT && !path.starts_with("/")) {
    // Taking an error_code keeps a failing current_path from throwing; the folder in the message
    // is then empty.
    std::error_code error;
    return Status::failed(
        ENOENT, opened.reason() + " (in " + std::filesystem::current_path(error).string() + ")");
  }
  return opened;
}

// Keeps every record in a sink, as the scanner reads them.
class RecordsToSink : public SavedStateScanner::Visitor {
 public:
  RecordsToSink(const RecordSink& sink, const RecordReading& how) : sink_(sink), how_(how) {}
  void declared(size_t records) override { reserveRecords(sink_, records, how_); }
  // Each record is appended once: here with its name alone in a names-only reading, otherwise in
  // take.
  bool wants(size_t, std::string_view name) override {
    if (!how_.namesOnly) return true;
    named_.name.assign(name);
    sink_.append(sink_.context, named_);
    return false;
  }
  void take(const ObjectValues& values) override { sink_.append(sink_.context, values); }

 private:
  const RecordSink& sink_;
  const RecordReading& how_;
  ObjectValues named_;  // a record's name, for a reading of names alone
};

// Reads the file `reader` opened with the scanner, into `sink`.
Status scanRecords(FileReader& reader, const RecordSink& sink, const RecordReading& how) {
  RecordsToSink records(sink, how);
  SavedStateScanner scanner(records, reader.openedSize());
  // An empty block ends the loop at the end of the file and also when a read fails, so the
  // reader's status comes before finish: a failed read must not pass for a file cut short.
  for (std::string_view block; !(block = reader.next()).empty();) scanner.feed(block);
  if (!reader.status().ok()) return reader.status();
  return scanner.finish();
}

}  // namespace

Status scanSavedStateFile(const std::string& path, SavedStateScanner::Visitor& visitor) {
  FileReader reader;
  if (Status opened = openSavedState(path, reader); !opened.ok()) return opened;
  SavedStateScanner scanner(visitor, reader.openedSize());
  for (std::string_view block; !(block = reader.next()).empty();) scanner.feed(block);
  if (!reader.status().ok()) return reader.status();
  return scanner.finish();
}

Status readSavedStateRecords(const std::string& path, const RecordSink& sink,
                             const RecordReading& how) {
  {
    FileReader reader;
    if (Status opened = openSavedState(path, reader); !opened.ok()) return opened;
    // With the default settings a 3 MiB file gets one thread, being below sharedFrom, and a 5 MiB
    // file at most five, one for each whole threadBytes.
    if (threadsForReading(reader.openedSize(), how) < 2) return scanRecords(reader, sink, how);
    if (readRecordsOnThreads(reader, sink, how)) return {};
    // The threads may have left records behind, and the scanner appends: without this its records
    // would follow those.
    sink.clear(sink.context);
  }
  // Opened anew: the threads' reads leave a reader that is not read on.
  FileReader reader;
  if (Status opened = openSavedState(path, reader); !opened.ok()) return opened;
  return scanRecords(reader, sink, how);
}

Status readSavedStateNames(const std::string& path, SavedNames* names, RecordReading how) {
  names->clear();
  const RecordSink sink{
      names,
      [](void* context, size_t records) {
        const std::span<std::byte> places = static_cast<SavedNames*>(context)->reserve(records);
        return ReservedMemory{places.data(), places.size()};
      },
      [](void* context, const ObjectValues& values) {
        static_cast<SavedNames*>(context)->push_back(values.name);
      },
      [](void* context, size_t records, unsigned threads) {
        static_cast<SavedNames*>(context)->resize(records, threads);
      },
      [](void* context, size_t index, unsigned thread, const ObjectValues& values) {
        static_cast<SavedNames*>(context)->place(index, thread, values.name);
      },
      [](void* context) { static_cast<SavedNames*>(context)->clear(); }};
  // `how` is a copy, so the caller's settings stay as they were.
  how.namesOnly = true;
  Status status = readSavedStateRecords(path, sink, how);
  if (!status.ok()) names->clear();
  return status;
}

}  // namespace brevane
