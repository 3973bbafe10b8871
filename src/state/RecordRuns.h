// The records of a saved state formatted on several threads, a run of
// records at a time, and handed on in order: formatting the numbers is most
// of what a large save costs, and the writes go on while it is done.
//
//   RecordSource source{&objects, objects.size(), [](const void* all, size_t n) -> ... };
//   formatRecords(source, [&file](std::string_view text) { ...; return keepGoing; });
//
// The text is that of writeSavedState's records, byte for byte; a record
// whose values are those of the record before takes the text already made,
// within a run.
#pragma once

#include <cstddef>
#include <string_view>

#include "data/ObjectValues.h"

namespace brevane {

/// The objects whose records are written: `count` of them, the values of
/// each told by `valuesAt`.
struct RecordSource {
  const void* objects;
  size_t count;
  const ObjectValues& (*valuesAt)(const void* objects, size_t index);
};

/// Where the text goes, in order: a piece at a time; false to stop.
struct RecordTextSink {
  void* context;
  bool (*append)(void* context, std::string_view text);
};

// How formatRecords divides its work; the tests make it small.
struct RecordFormatting {
  /// The most records formatted at a time by one thread; fewer where that
  /// would leave a thread fewer than eight runs.
  size_t runRecords = 1024;
  /// The fewest records whose values differ from the record before's that
  /// are formatted on several threads; ten that repeat them count as one.
  size_t fewestShared = 4096;
  /// The most threads; 0 for crewThreads(), up to 8.
  unsigned threads = 0;
};

/// The most threads formatRecords takes: `how.threads`, or crewThreads() up
/// to 8.
unsigned formattingThreads(const RecordFormatting& how);

/// Hands the text of every record of `source` to `sink`, in order: each
/// record's name line and the lines after it, as writeSavedState writes
/// them. Stops when the sink answers false.
void formatRecords(const RecordSource& source, const RecordTextSink& sink,
                   const RecordFormatting& how = {});

}  // namespace brevane
