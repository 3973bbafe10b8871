#include "state/RecordRuns.h"

#include <algorithm>
#include <atomic>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "state/SavedStateFormat.h"
#include "state/Waiting.h"

namespace brevane {

namespace {

// Appends the text of records [from, to) to `text`.
void formatRun(const RecordSource& source, size_t from, size_t to, std::string* text) {
  RecordBodies bodies;
  for (size_t n = from; n < to; ++n) {
    const ObjectValues& values = source.valuesAt(source.objects, n);
    text->append(values.name);
    text->append(nameLineEnd(values));
    text->append(bodies.of(values));
  }
}

// Runs formatted by a crew of threads into a ring of slots, a few runs ahead
// of the thread that hands them on in order.
class RunRing {
 public:
  RunRing(const RecordSource& source, size_t runRecords, unsigned threads)
      : source_(source),
        runRecords_(runRecords),
        runs_((source.count + runRecords - 1) / runRecords),
        slots_(3 * size_t{threads}) {
    for (unsigned n = 0; n < threads; ++n) {
      // A thread that cannot be started leaves its runs to the others, or
      // to this one when none could be.
      try {
        crew_.emplace_back([this] { formatRuns(); });
      } catch (const std::system_error&) {
        break;
      }
    }
  }

  ~RunRing() {
    stop();
    for (std::thread& member : crew_) member.join();
  }

  RunRing(const RunRing&) = delete;
  RunRing& operator=(const RunRing&) = delete;

  /// True when a thread of the crew could be started.
  bool manned() const { return !crew_.empty(); }

  /// Hands every run to `sink` in order, until it answers false.
  void handOn(const RecordTextSink& sink) {
    for (size_t run = 0; run < runs_; ++run) {
      Slot& slot = slots_[run % slots_.size()];
      waiting_.until([&slot, run] { return slot.run == run; });
      if (!sink.append(sink.context, slot.text)) return;
      handedOn_ = run + 1;
      waiting_.changed();
    }
  }

 private:
  struct Slot {
    std::string text;
    // The run whose text the slot holds; none at first.
    std::atomic<size_t> run{static_cast<size_t>(-1)};
  };

  // Frees every thread that waits for a slot, to end.
  void stop() {
    stopping_ = true;
    waiting_.changed();
  }

  void formatRuns() {
    for (;;) {
      const size_t run = nextRun_.fetch_add(1, std::memory_order_relaxed);
      if (run >= runs_) return;
      // The slot is free once the run that last held it is handed on.
      waiting_.until([this, run] { return stopping_ || run < handedOn_ + slots_.size(); });
      if (stopping_) return;
      Slot& slot = slots_[run % slots_.size()];
      slot.text.clear();
      const size_t from = run * runRecords_;
      formatRun(source_, from, std::min(from + runRecords_, source_.count), &slot.text);
      slot.run = run;
      waiting_.changed();
    }
  }

  const RecordSource& source_;
  const size_t runRecords_;
  const size_t runs_;
  std::vector<Slot> slots_;
  std::vector<std::thread> crew_;
  std::atomic<size_t> nextRun_{0};
  std::atomic<size_t> handedOn_{0};
  std::atomic<bool> stopping_{false};
  // A thread that waits for a slot waits for a few runs to be written.
  Waiting waiting_{Waiting::kMillisecond};
};

unsigned threadsOf(const RecordFormatting& how) {
  if (how.threads != 0) return how.threads;
  // The thread that hands the runs on spends its time in the writes and
  // leaves its processor to the crew. A crew of one formats no faster than
  // this thread alone, so a processor that runs two threads gets a crew of two.
  const unsigned processors = std::thread::hardware_concurrency();
  return processors <= 1 ? 1 : std::clamp(processors, 3u, 8u);
}

// Whether `source` holds enough to format for the crew's start to pay: as
// much as `fewest` records whose values differ from the record before's,
// where one that repeats them (a name and a copy of the text made) counts
// a tenth.
bool worthSharing(const RecordSource& source, size_t fewest) {
  constexpr size_t kFreshCost = 10;
  size_t work = 0;
  for (size_t n = 0; n < source.count && work < kFreshCost * fewest; ++n) {
    const bool repeats = n > 0 && sameBodyValues(source.valuesAt(source.objects, n),
                                                 source.valuesAt(source.objects, n - 1));
    work += repeats ? 1 : kFreshCost;
  }
  return work >= kFreshCost * fewest;
}

// One record at a time on this thread, as the plain writer does.
void formatOneByOne(const RecordSource& source, const RecordTextSink& sink) {
  RecordBodies bodies;
  for (size_t n = 0; n < source.count; ++n) {
    const ObjectValues& values = source.valuesAt(source.objects, n);
    if (!sink.append(sink.context, values.name) ||
        !sink.append(sink.context, nameLineEnd(values)) ||
        !sink.append(sink.context, bodies.of(values))) {
      return;
    }
  }
}

}  // namespace

void formatRecords(const RecordSource& source, const RecordTextSink& sink,
                   const RecordFormatting& how) {
  const unsigned threads = threadsOf(how);
  if (threads > 1 && worthSharing(source, how.fewestShared)) {
    // Runs small enough that every thread has several, so that the first
    // ones are ready soon.
    const size_t runRecords = std::clamp(source.count / (8 * size_t{threads}), size_t{1},
                                         std::max<size_t>(how.runRecords, 1));
    RunRing ring(source, runRecords, threads - 1);
    if (ring.manned()) return ring.handOn(sink);
  }
  formatOneByOne(source, sink);
}

}  // namespace brevane
