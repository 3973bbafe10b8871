// A whole saved state read on several threads. Every record of a saved state
// takes twenty lines, so record k starts after the header's three line feeds
// and 20k more: the file is cut into one stretch per thread, each thread
// counts the line feeds of its stretch, and then reads the records that start
// there, by positional reads into a small buffer of its own, into slots made
// for them in order. Reading the numbers is most of what a load costs.
//
//   FileReader reader;                       // openRegularFile'd
//   if (!readRecordsOnThreads(reader, sink, how)) {
//     sink.clear(...);                       // then read it with the scanner,
//   }                                        // whose answer stands
//
// Only a file that the scanner reads whole is taken: any other (one it
// refuses, one that changes size while it is read, one that cannot be read)
// is left to the scanner, so that which files load, and why others do not,
// is decided in one place.
#pragma once

#include <cstddef>

#include "data/ObjectValues.h"
#include "platform/FileReader.h"

namespace brevane {

/// Memory that a sink reserved for records it has not made yet.
struct ReservedMemory {
  void* begin = nullptr;
  size_t bytes = 0;
};

// Where a reading puts the records' values, in order.
struct RecordSink {
  void* context;
  /// Room for `records` records, before any is made; answers where they
  /// will be, memory not yet touched.
  ReservedMemory (*reserve)(void* context, size_t records);
  /// Appends a record of these values.
  void (*append)(void* context, const ObjectValues& values);
  /// Makes records up to `records` in all, to be filled, after those
  /// appended, by `threads` threads; called again with larger counts while
  /// the records made before are filled.
  void (*resize)(void* context, size_t records, unsigned threads);
  /// Fills the record at `index`, once made; called from several threads at
  /// once for different records. `thread`, below the count
  /// resize was told, numbers the thread, for memory a thread keeps apart.
  void (*fill)(void* context, size_t index, unsigned thread, const ObjectValues& values);
  /// Drops every record.
  void (*clear)(void* context);
};

// How a reading divides its work; the tests make it small.
struct RecordReading {
  /// The bytes a thread reads at a time: few enough to stay in its caches.
  size_t blockSize = size_t{128} << 10;
  /// The smallest file read on several threads: a smaller one takes the
  /// scanner a few milliseconds, less than starting the threads saves.
  size_t sharedFrom = size_t{4} << 20;
  /// The fewest bytes of the file that a thread is started for.
  size_t threadBytes = size_t{1} << 20;
  /// The most threads; 0 for crewThreads(), up to 8.
  unsigned threads = 0;
  /// Whether the records' memory is asked for in huge pages.
  bool hugePages = true;
  /// Whether only the records' names are read (for a list of them): the
  /// values the sink gets hold the name alone, the rest as made.
  bool namesOnly = false;
  /// The records one thread makes at a time while the others fill those
  /// made; 0 makes them all before any is filled.
  size_t madeAtATime = 4096;
};

/// Has `sink` reserve room for `records` records, in huge pages where `how`
/// asks for them.
void reserveRecords(const RecordSink& sink, size_t records, const RecordReading& how);

/// The threads that readRecordsOnThreads would use for a file of `bytes`
/// bytes; below 2 it is not worth using.
unsigned threadsForReading(size_t bytes, const RecordReading& how);

/// Reads every record of the saved state that `reader` opened with
/// openRegularFile (and has not read) into `sink`, on threadsForReading
/// threads. True when the file is a whole saved state and all of it was
/// read; false when the scanner must decide (the sink may then hold part).
bool readRecordsOnThreads(const FileReader& reader, const RecordSink& sink,
                          const RecordReading& how);

}  // namespace brevane
