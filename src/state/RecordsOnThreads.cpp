#include "state/RecordsOnThreads.h"

#include <algorithm>
#include <atomic>
#include <climits>
#include <cstring>
#include <memory>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/Crew.h"
#include "platform/System.h"
#include "state/LineScanning.h"
#include "state/SavedStateFormat.h"
#include "state/SavedStateScanner.h"

namespace brevane {

namespace {

// A thread's buffer, kept from one step of the reading to the next.
struct ShareBuffer {
  std::unique_ptr<char[]> bytes;
  size_t capacity = 0;

  /// Room for `size` bytes, keeping the first `held`.
  void reserve(size_t size, size_t held) {
    if (size <= capacity) return;
    const size_t grown = std::max(size, 2 * capacity);
    auto more = std::make_unique_for_overwrite<char[]>(grown);
    if (held != 0) std::memcpy(more.get(), bytes.get(), held);
    bytes = std::move(more);
    capacity = grown;
  }
};

// The file from an offset on, read a block at a time into a thread's
// buffer, which keeps the bytes not yet used: a record that a block cuts is
// whole once the next block is read after it.
class FileText {
 public:
  FileText(const FileReader& reader, size_t from, size_t blockSize, ShareBuffer* buffer)
      : reader_(reader), blockSize_(blockSize), fileAt_(from), buffer_(*buffer) {
    // Never without memory: the text is empty, not null, before the first block.
    buffer_.reserve(std::max<size_t>(blockSize_, 1), 0);
  }

  const char* begin() const { return buffer_.bytes.get() + used_; }
  const char* end() const { return buffer_.bytes.get() + held_; }
  /// The bytes before `upTo` are used and may go.
  void use(const char* upTo) { used_ = static_cast<size_t>(upTo - buffer_.bytes.get()); }
  /// Reads the next block after the bytes not used, which may move; false
  /// at the end of the file or when it could not be read.
  bool more() {
    if (used_ != 0) {
      std::memmove(buffer_.bytes.get(), buffer_.bytes.get() + used_, held_ - used_);
      fileAt_ += used_;
      held_ -= used_;
      used_ = 0;
    }
    buffer_.reserve(held_ + blockSize_, held_);
    const long long got = reader_.readAt(fileAt_ + held_, buffer_.bytes.get() + held_, blockSize_);
    if (got <= 0) return false;
    held_ += static_cast<size_t>(got);
    return true;
  }

 private:
  const FileReader& reader_;
  size_t blockSize_;
  size_t fileAt_;
  ShareBuffer& buffer_;
  size_t used_ = 0;
  size_t held_ = 0;
};

// The stretches of the file to a thread: pieces of a step that the crew's
// threads take one at a time.
constexpr size_t kPiecesPerThread = 4;

// A stretch of the file, and the records that start in it.
struct Stretch {
  size_t from = 0;
  size_t to = 0;
  // The line feeds in [from, to), and before from.
  size_t lineFeeds = 0;
  size_t lineFeedsBefore = 0;
  // Its records [first, last).
  size_t first = 0;
  size_t last = 0;
  // Whether its step went through: it could all be read.
  bool read = false;
};

// Counts the line feeds of `stretch`; false when it could not all be read.
bool countLineFeeds(const FileReader& reader, size_t blockSize, ShareBuffer* buffer,
                    Stretch* stretch) {
  buffer->reserve(blockSize, 0);
  char* const block = buffer->bytes.get();
  size_t count = 0;
  for (size_t at = stretch->from; at < stretch->to;) {
    const long long got = reader.readAt(at, block, std::min(blockSize, stretch->to - at));
    if (got <= 0) return false;
    int found = 0;
    skipLineFeeds(block, block + got, INT_MAX, &found);
    count += static_cast<size_t>(found);
    at += static_cast<size_t>(got);
  }
  stretch->lineFeeds = count;
  return true;
}

// The first record whose first line starts after line feed number
// `lineFeeds` + 1 or later: record k starts after line feed 3 + 20k.
size_t firstRecordAfter(size_t lineFeeds) {
  if (lineFeeds < kSavedStateHeaderLines) return 0;
  return (lineFeeds - kSavedStateHeaderLines + kRecordLines) / kRecordLines;
}

// The records made so far, which another thread makes while the records
// are read.
using MadeRecords = std::atomic<size_t>;

// Reads the records of `stretch` into `sink`, each once `made` says it is
// made; false when the file ended before them or could not be read.
bool readStretch(const FileReader& reader, const RecordSink& sink, const RecordReading& how,
                 unsigned thread, ShareBuffer* buffer, const Stretch& stretch,
                 const MadeRecords& made) {
  if (stretch.first == stretch.last) return true;
  FileText text(reader, stretch.from, how.blockSize, buffer);
  // Over the line feeds before the first record's start.
  size_t toSkip = kSavedStateHeaderLines + kRecordLines * stretch.first - stretch.lineFeedsBefore;
  while (toSkip != 0) {
    int found = 0;
    text.use(skipLineFeeds(text.begin(), text.end(),
                           static_cast<int>(std::min<size_t>(toSkip, INT_MAX)), &found));
    toSkip -= static_cast<size_t>(found);
    if (toSkip != 0 && !text.more()) return false;
  }
  ObjectValues values;
  std::string_view previousBody;
  for (size_t record = stretch.first; record < stretch.last;) {
    const char* const next =
        how.namesOnly ? readRecordName(text.begin(), text.end(), &values)
                      : readWholeRecord(text.begin(), text.end(), &previousBody, &values);
    if (next == nullptr) {
      if (!text.more()) return false;
      // The text moved: the body before is no longer where it was.
      previousBody = {};
      continue;
    }
    while (made.load(std::memory_order_acquire) <= record) std::this_thread::yield();
    sink.fill(sink.context, record, thread, values);
    text.use(next);
    ++record;
  }
  return true;
}

// The count of records that the header at the start of the file declares;
// false when the header is not a saved state's, or not all there. The
// header takes a few dozen bytes: the first read is small, and each one
// after reads as much as all before it, so that a header of any length is
// read in time linear in its length.
bool readHeader(const FileReader& reader, size_t* declared) {
  constexpr size_t kFirstRead = 4096;
  ShareBuffer buffer;
  const char* starts[kSavedStateHeaderLines];
  for (size_t held = 0, wanted = kFirstRead;; wanted = 2 * held) {
    buffer.reserve(wanted, held);
    const long long got = reader.readAt(held, buffer.bytes.get() + held, wanted - held);
    if (got <= 0) return false;
    const char* const text = buffer.bytes.get();
    held += static_cast<size_t>(got);
    if (findLineStarts(text, text + held, kSavedStateHeaderLines, starts) ==
        kSavedStateHeaderLines) {
      break;
    }
  }
  std::string_view countLine(starts[1], static_cast<size_t>(starts[2] - 1 - starts[1]));
  if (countLine.ends_with('\r')) countLine.remove_suffix(1);
  return declaredRecords(countLine, declared).ok();
}

}  // namespace

void reserveRecords(const RecordSink& sink, size_t records, const RecordReading& how) {
  const ReservedMemory memory = sink.reserve(sink.context, records);
  if (how.hugePages) adviseHugePages(memory.begin, memory.bytes);
}

unsigned threadsForReading(size_t bytes, const RecordReading& how) {
  if (bytes < how.sharedFrom) return 1;
  const unsigned most = how.threads != 0 ? how.threads : std::clamp(crewThreads(), 1u, 8u);
  return static_cast<unsigned>(
      std::min<size_t>(most, bytes / std::max<size_t>(how.threadBytes, 1)));
}

bool readRecordsOnThreads(const FileReader& reader, const RecordSink& sink,
                          const RecordReading& how) {
  const size_t size = reader.openedSize();
  const unsigned threads = std::max(threadsForReading(size, how), 1u);
  size_t declared = 0;
  if (!readHeader(reader, &declared)) return false;

  // Several stretches to a thread, so that a late thread holds none up.
  const size_t pieces = std::max<size_t>(
      1, std::min<size_t>(kPiecesPerThread * threads, size / std::max<size_t>(how.blockSize, 1)));
  std::vector<Stretch> stretches(pieces);
  for (size_t n = 0; n < pieces; ++n) {
    stretches[n].from = size * n / pieces;
    stretches[n].to = size * (n + 1) / pieces;
  }
  // Every record takes twenty line feeds, and a file holds no more line
  // feeds than bytes: a count that this file cannot hold is the scanner's to
  // refuse, before any memory is reserved for it.
  if (declared > (size - std::min(size, kSavedStateHeaderLines)) / kRecordLines) return false;

  reserveRecords(sink, declared, how);
  // Freed once the crew's threads have ended. Room for a block and the
  // record that the block before cut.
  std::vector<ShareBuffer> buffers(threads);
  for (ShareBuffer& buffer : buffers) buffer.reserve(2 * how.blockSize, 0);
  Crew crew(threads);
  crew.run(pieces, [&](size_t n, unsigned thread) {
    stretches[n].read = countLineFeeds(reader, how.blockSize, &buffers[thread], &stretches[n]);
  });
  size_t lineFeeds = 0;
  for (Stretch& stretch : stretches) {
    if (!stretch.read) return false;
    stretch.lineFeedsBefore = lineFeeds;
    lineFeeds += stretch.lineFeeds;
  }
  // Whole as the scanner reads it: every record's twenty lines there, and
  // no more lines than the limit. The last record's closing lines may be
  // missing at the end of a file, which the scanner alone then reads.
  if (lineFeeds < kSavedStateHeaderLines + kRecordLines * declared ||
      lineFeeds > kMostSavedStateLineFeeds) {
    return false;
  }
  for (Stretch& stretch : stretches) {
    stretch.first = std::min(firstRecordAfter(stretch.lineFeedsBefore), declared);
    stretch.last =
        std::min(firstRecordAfter(stretch.lineFeedsBefore + stretch.lineFeeds), declared);
  }

  // Making the records fills their memory, which one thread does: a few
  // thousand at a time, while the others fill those made, rather than all
  // before the others may start. The first piece, taken first, makes them.
  MadeRecords made{0};
  const size_t making = how.madeAtATime != 0 ? 1 : 0;
  if (making == 0) {
    sink.resize(sink.context, declared, threads);
    made = declared;
  }
  crew.run(making + pieces, [&](size_t n, unsigned thread) {
    if (n < making) {
      for (size_t upTo = 0;;) {
        upTo = std::min(declared, upTo + how.madeAtATime);
        sink.resize(sink.context, upTo, threads);
        made.store(upTo, std::memory_order_release);
        if (upTo == declared) return;
      }
    }
    Stretch& stretch = stretches[n - making];
    stretch.read = readStretch(reader, sink, how, thread, &buffers[thread], stretch, made);
  });
  for (const Stretch& stretch : stretches) {
    if (!stretch.read) return false;
  }
  // A file that grew while it was read is the scanner's to read.
  char after = 0;
  return reader.readAt(size, &after, 1) == 0;
}

}  // namespace brevane
