// The saved-state file: every stored object, in order, in one text file.
//
// The file is a header, one record per object and a trailer:
//
//   header   "Brevane Saved State System File  - do not alter!"
//            ""                                       (an empty line)
//            N                                        (the number of records)
//   record   name                                     (any text; see below)
//            " R1    ;  R2    ;  L1    ;  L2    "     (the value table's header)
//            "R1 ; R2 ; L1 ; L2"                      (eleven rows, slots 0 to 10)
//            deltaV1
//            deltaV2
//            deltaV3
//            direction                                ("r" or "l")
//            "11"                                     (carries nothing)
//            " 200000"                                (carries nothing)
//            ""                                       (an empty line)
//   trailer  "4"                                      (no line end)
//
// That is three header lines and twenty lines per record; every line ends in
// "\n". A reader takes one "\r" directly before a "\n" as part of the line
// end, so a name that ends in "\r" is written with one more.
//
// The reader is lenient where the file carries nothing (the first two lines,
// the table header, the three closing lines of a record, the trailer) and
// reads numbers by the integer-from-text rule, but refuses a file whose third
// line is no number (so not a saved state at all), one that holds fewer
// complete records than its count says, and one too large to be the registry
// of a person: over kMaxSavedStateBytes, or declaring or holding more than
// kMaxSavedRecords records.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "data/ObjectValues.h"
#include "state/SavedStateScanner.h"

namespace brevane {

/// The fixed name of the saved-state file, relative to the working directory.
inline constexpr const char* kSavedStateFileName = "BrevaneSystemSavedState.csv";
/// The saved state's first line, without its line end: the mark that no
/// output of the program may replace.
inline constexpr std::string_view kSavedStateFirstLine =
    "Brevane Saved State System File  - do not alter!";
/// The largest saved-state file that is read: 256 MiB.
inline constexpr size_t kMaxSavedStateBytes = size_t{256} << 20;
/// The most records that a saved-state file may declare or hold.
inline constexpr int32_t kMaxSavedRecords = 1000000;
/// The header's lines, and a record's: its name line and nineteen after it.
inline constexpr size_t kSavedStateHeaderLines = 3;
inline constexpr size_t kRecordLines = 20;
/// The most line feeds that a saved state may hold: the header's and those
/// of kMaxSavedRecords records.
inline constexpr size_t kMostSavedStateLineFeeds =
    kSavedStateHeaderLines + kRecordLines * size_t{kMaxSavedRecords};
/// The fewest bytes a record takes: seventeen lines of one byte each.
inline constexpr size_t kShortestRecordBytes = 17;
/// Why a writer refuses what the reader would refuse, in words that follow
/// "brevane: " or "FILE: ".
inline constexpr const char* kTooManyObjects =
    "the saved state would hold more than 1,000,000 objects";
inline constexpr const char* kTooLargeSavedState = "the saved state would be larger than 256 MiB";

/// The header's three lines for `count` objects, and the trailer.
std::string savedStateHeader(size_t count);
inline constexpr std::string_view kSavedStateTrailer = "4";

/// The end of an object's name line: a reader takes one carriage return
/// before a line feed as part of the line end, so a name that ends in one
/// gets another to keep it.
inline std::string_view nameLineEnd(const ObjectValues& object) {
  const std::string& name = object.name;
  return !name.empty() && name.back() == '\r' ? "\r\n" : "\n";
}

/// The most bytes that the lines of a record after its name take.
inline constexpr size_t kLongestRecordBody = kLongestValueTable + 3 * 12 + 2 + 12;
/// Writes the lines of `object`'s record after its name (the value table,
/// the volumes, the direction and the closing lines) to `out`, which has
/// room for kLongestRecordBody bytes; answers the end of what it wrote.
char* formatRecordBody(const ObjectValues& object, char* out);
/// An object's record without the empty line that ends it in the file: its
/// name line and the eighteen lines after it.
std::string recordBlock(const ObjectValues& object);

/// True when the lines after the names of `a`'s and `b`'s records are the
/// same: every value but the name is.
inline bool sameBodyValues(const ObjectValues& a, const ObjectValues& b) {
  return a.ranges == b.ranges && a.volumes == b.volumes && a.direction == b.direction;
}

// RecordBodies formats the lines of records after their names, one record
// after another; an object whose values are those of the object before it
// (alternatives of one site, which differ in name only) takes the text
// already made.
class RecordBodies {
 public:
  /// The lines of `object`'s record after its name; valid until the next call.
  std::string_view of(const ObjectValues& object);

 private:
  ObjectValues last_;
  bool made_ = false;
  char text_[kLongestRecordBody];
  size_t size_ = 0;
};

/// Hands the whole saved-state file for `objects` to `append`, piece by
/// piece and in order: the one statement of the file for the text and for
/// the file on disk. `objects` is any sequence whose elements valuesOf()
/// takes: ObjectValues, or the contract's objects.
template <typename Objects, typename Append>
void writeSavedState(const Objects& objects, Append&& append) {
  append(savedStateHeader(std::size(objects)));
  RecordBodies bodies;
  for (const auto& object : objects) {
    const ObjectValues& values = valuesOf(object);
    append(values.name);
    append(nameLineEnd(values));
    append(bodies.of(values));
  }
  append(kSavedStateTrailer);
}

/// The whole saved-state file for `objects`, in order: three header lines,
/// twenty lines per object and the trailer "4" without a line end.
template <typename Objects>
std::string formatSavedState(const Objects& objects) {
  std::string text;
  writeSavedState(objects, [&text](std::string_view piece) { text += piece; });
  return text;
}

/// Reads a saved-state file's text, telling `visitor` of each record; ok
/// when it is a whole saved state, else a refusal saying why. The text is not a whole saved state
/// when it is not empty but ends before its third line, its third line holds no number (white
/// space, an optional sign, then a digit), its count is negative, or it holds fewer complete
/// records than its count; or when it is too large (above). The empty text is whole and holds none.
Status scanSavedState(std::string_view text, SavedStateScanner::Visitor& visitor);

/// Reads the objects of a saved-state file's text into `objects`, all or
/// nothing: a refusal, with `objects` empty, where scanSavedState refuses. `Object` is
/// ObjectValues or a type made from it.
template <typename Object>
Status parseSavedState(std::string_view text, std::vector<Object>* objects) {
  objects->clear();
  KeepEveryRecord<Object> keep(objects);
  Status status = scanSavedState(text, keep);
  if (!status.ok()) objects->clear();
  return status;
}

}  // namespace brevane
