#include "state/RecordRuns.h"

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

#include "platform/Crew.h"
#include "state/SavedStateFormat.h"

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

// Runs formatted by a crew into a ring of slots, a few runs ahead of the
// text handed on, which goes out in order: whichever thread finishes the run
// that is due hands it on, and every run after it that is ready.
class RunRing {
 public:
  RunRing(const RecordSource& source, const RecordTextSink& sink, size_t runRecords,
          unsigned threads)
      : source_(source),
        sink_(sink),
        runRecords_(runRecords),
        runs_((source.count + runRecords - 1) / runRecords),
        slots_(3 * size_t{threads}) {}

  /// Formats run `run` and hands on what is due; a thread of the crew calls
  /// it for each run, in the order the crew takes them.
  void format(size_t run) {
    std::unique_lock<std::mutex> lock(mutex_);
    // The slot is free once the run that last held it is handed on.
    slotFree_.wait(lock, [this, run] { return stopped_ || run < handedOn_ + slots_.size(); });
    if (stopped_) return;
    Slot& slot = slots_[run % slots_.size()];
    lock.unlock();
    slot.text.clear();
    const size_t from = run * runRecords_;
    formatRun(source_, from, std::min(from + runRecords_, source_.count), &slot.text);
    lock.lock();
    slot.run = run;
    if (handingOn_) return;
    // One thread at a time hands on, without the lock, as the sink writes.
    handingOn_ = true;
    while (!stopped_ && handedOn_ < runs_) {
      Slot& due = slots_[handedOn_ % slots_.size()];
      if (due.run != handedOn_) break;
      lock.unlock();
      const bool goOn = sink_.append(sink_.context, due.text);
      lock.lock();
      stopped_ = !goOn;
      ++handedOn_;
      slotFree_.notify_all();
    }
    handingOn_ = false;
  }

  size_t runs() const { return runs_; }

 private:
  struct Slot {
    std::string text;
    // The run whose text the slot holds; none at first.
    size_t run = static_cast<size_t>(-1);
  };

  const RecordSource& source_;
  const RecordTextSink& sink_;
  const size_t runRecords_;
  const size_t runs_;
  std::vector<Slot> slots_;
  std::mutex mutex_;
  std::condition_variable slotFree_;
  size_t handedOn_ = 0;
  bool handingOn_ = false;
  bool stopped_ = false;
};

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

unsigned formattingThreads(const RecordFormatting& how) {
  if (how.threads != 0) return how.threads;
  return std::clamp(crewThreads(), 1u, 8u);
}

void formatRecords(const RecordSource& source, const RecordTextSink& sink,
                   const RecordFormatting& how) {
  const unsigned threads = formattingThreads(how);
  if (threads > 1 && worthSharing(source, how.fewestShared)) {
    // Runs small enough that every thread has several, so that the first
    // ones are ready soon.
    const size_t runRecords = std::clamp(source.count / (8 * size_t{threads}), size_t{1},
                                         std::max<size_t>(how.runRecords, 1));
    RunRing ring(source, sink, runRecords, threads);
    Crew crew(threads);
    crew.run(ring.runs(), [&ring](size_t run, unsigned) { ring.format(run); });
    return;
  }
  formatOneByOne(source, sink);
}

}  // namespace brevane
