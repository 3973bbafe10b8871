#include "state/SavedStateFile.h"

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <functional>
#include <string>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "io/FileReader.h"
#include "state/SavedStateFormat.h"

namespace brevane {

namespace {

// Opens the saved-state file for `reader`; a relative name that is missing
// says where it was looked for.
Status openSavedState(const std::string& path, FileReader& reader) {
  Status opened = reader.openRegularFile(path, kMaxSavedStateBytes);
  if (!opened.ok() && opened.error() == ENOENT && !path.starts_with("/")) {
    std::error_code error;
    return Status::failed(
        ENOENT, opened.reason() + " (in " + std::filesystem::current_path(error).string() + ")");
  }
  return opened;
}

// The threads that a reading uses: how.threads, or as many as the processor
// runs at once, up to 8.
unsigned threadsOfReading(const RecordReading& how) {
  return how.threads != 0 ? how.threads : std::clamp(std::thread::hardware_concurrency(), 1u, 8u);
}

// A record whose text stands in the piece being read.
struct PendingRecord {
  size_t index;
  std::string_view name;
  const char* body;
};

// Gathers the records that stand whole in the piece at hand, to read their
// values on several threads once the piece is scanned. The scanner reads
// the others itself: a record that it put together from two pieces, as its
// text goes with it, and one whose lines after the name repeat the record
// before's (the alternatives of one site), whose values it keeps.
class RecordsOfPieces : public SavedStateScanner::Visitor {
 public:
  RecordsOfPieces(const RecordSink& sink, const RecordReading& how)
      : sink_(sink), how_(how), threads_(threadsOfReading(how)) {}

  void startPiece(std::string_view piece) { piece_ = piece; }

  void declared(size_t records) override {
    sink_.reserve(sink_.context, records);
    // Grown a doubling at a time, the list would be copied into new memory
    // again and again; reserved, only the part a window fills is touched.
    pending_.reserve(std::min(records, how_.windowSize / kShortestRecordBytes));
  }

  bool wants(size_t index, std::string_view name) override {
    return wantsRecord(index, name, false);
  }

  bool wantsRecord(size_t index, std::string_view name, bool repeatsBefore) override {
    const char* const end = piece_.data() + piece_.size();
    const std::less<const char*> before;
    if (repeatsBefore || before(name.data(), piece_.data()) ||
        !before(name.data() + name.size(), end)) {
      return true;
    }
    // One carriage return before the line feed is part of the line end.
    const char* lineFeed = name.data() + name.size();
    if (*lineFeed == '\r') ++lineFeed;
    sink_.appendEmpty(sink_.context);
    pending_.push_back({index, name, lineFeed + 1});
    return false;
  }

  void take(const ObjectValues& values) override { sink_.append(sink_.context, values); }

  /// Reads the values of the records gathered from the piece, on several
  /// threads when there are enough of them.
  void readPending() {
    const size_t count = pending_.size();
    const size_t shares = count < how_.fewestShared ? 1 : std::min<size_t>(threads_, count);
    std::vector<std::thread> helpers;
    size_t from = 0;
    for (size_t share = 0; share + 1 < shares; ++share) {
      const size_t to = count * (share + 1) / shares;
      // A thread that cannot be started leaves its share to this one.
      try {
        helpers.emplace_back([this, from, to] { readRecords(from, to); });
      } catch (const std::system_error&) {
        readRecords(from, to);
      }
      from = to;
    }
    readRecords(from, count);
    for (std::thread& helper : helpers) helper.join();
    pending_.clear();
  }

 private:
  // Reads pending records [from, to).
  void readRecords(size_t from, size_t to) {
    const char* const end = piece_.data() + piece_.size();
    ObjectValues values;
    for (size_t n = from; n < to; ++n) {
      const PendingRecord& record = pending_[n];
      readRecordValues(record.body, end, &values);
      values.name.assign(record.name);
      sink_.fill(sink_.context, record.index, values);
    }
  }

  const RecordSink& sink_;
  const RecordReading& how_;
  unsigned threads_;
  std::string_view piece_;
  std::vector<PendingRecord> pending_;
};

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
  FileReader reader(how.windowSize);
  if (Status opened = openSavedState(path, reader); !opened.ok()) return opened;
  if (reader.openedSize() < how.sharedFrom) reader.setWindowSize(FileReader::kWindowSize);
  RecordsOfPieces records(sink, how);
  SavedStateScanner scanner(records, reader.openedSize());
  for (std::string_view block; !(block = reader.next()).empty();) {
    records.startPiece(block);
    scanner.feed(block);
    records.readPending();
  }
  records.startPiece({});
  if (!reader.status().ok()) return reader.status();
  return scanner.finish();
}

}  // namespace brevane
