// SavedStateScanner reads the text of a saved-state file as it arrives, in
// pieces of any size, and hands each record to a visitor, so that a reader
// keeps every object, a few of them or only their names, and never needs the
// whole text in memory.
//
// It reads the text exactly as scanSavedState describes (that function is
// built on it): the same lines, numbers, limits and reasons.
//
//   class Names : public SavedStateScanner::Visitor {
//     bool wants(size_t, std::string_view name) override { ... keep name ...; return false; }
//   };
//   Names visitor;
//   SavedStateScanner scanner(visitor, textSize);
//   for (each piece of the text, in order) scanner.feed(piece);
//   if (!scanner.finish().ok()) ... not a whole saved state: drop what the visitor got ...
//
// A record's values are read only when the visitor asks for them. Records
// whose lines after the name are the same bytes as the record before's (the
// alternatives of one site, which differ in name only) are recognised by one
// comparison and take the values already read.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/ObjectValues.h"
#include "platform/Status.h"

namespace brevane {

class SavedStateScanner {
 public:
  // What a reader does with the records, in the order of the file.
  class Visitor {
   public:
    virtual ~Visitor() = default;
    /// The count that line 3 declares, before the first record; `records`
    /// is the count, but at most as many records as the text's size can
    /// hold, so that a reader may reserve that much.
    virtual void declared(size_t records) { (void)records; }
    /// The record `index` named `name`: answers whether to read its values,
    /// which take() then gets.
    virtual bool wants(size_t index, std::string_view name) = 0;
    /// As wants(), told too whether the record's lines after its name are
    /// the same bytes as the record before's, and so its values the same.
    virtual bool wantsRecord(size_t index, std::string_view name, bool repeatsBefore) {
      (void)repeatsBefore;
      return wants(index, name);
    }
    /// The values of the record that wants() asked for last, its name
    /// included; valid until the next call.
    virtual void take(const ObjectValues& values) { (void)values; }
  };

  /// A scanner that tells `visitor` of each record of a text of at most
  /// `textSize` bytes (used only to bound what declared() reports).
  SavedStateScanner(Visitor& visitor, size_t textSize);

  /// Reads the next piece of the text; the piece need not end at a line end.
  void feed(std::string_view piece);
  /// Ends the text: ok when it was a whole saved state, else a refusal
  /// saying why (in scanSavedState's words).
  Status finish();

 private:
  // Reads the lines of `text` that are complete: the header, then whole
  // records, then the tail; answers how many bytes it used. At the end of the
  // text (`atEnd`) every line of `text` ends in a line feed and the last
  // record may lack its three closing lines.
  size_t scan(std::string_view text, bool atEnd);
  // scan() but for keeping the record before's body.
  size_t scanText(std::string_view text, bool atEnd);
  // Reads the header's three lines at the front of `text`; 0 while they are
  // not all there, else the bytes they take.
  size_t scanHeader(std::string_view text);
  // Reads the record at the front of `text`; 0 while it is not all there,
  // else the bytes it takes.
  size_t scanRecord(std::string_view text, bool atEnd);
  // The line feeds that the carry must hold before it can hold a whole
  // header or record, when the text goes on after it.
  size_t lineFeedsNeeded() const;
  void fail(std::string reason);

  Visitor& visitor_;
  size_t textSize_;
  size_t bytesFed_ = 0;
  bool headerRead_ = false;
  bool failed_ = false;
  std::string reason_;
  size_t declared_ = 0;
  size_t recordsRead_ = 0;
  size_t lineFeeds_ = 0;
  // The start of the header or record that the last feed did not complete,
  // and the line feeds it holds.
  std::string carry_;
  size_t carryLineFeeds_ = 0;
  // The last record's lines after its name, and its values when they were read.
  // The body of the record before, where it stands in the text being read,
  // or in previousBody_ once that text is gone.
  std::string_view previous_;
  std::string previousBody_;
  bool previousRead_ = false;
  ObjectValues previousValues_;
};

/// The count of records that `countLine`, a saved state's third line
/// without its line end, declares, in `count`; else a refusal saying why, in
/// the scanner's words.
Status declaredRecords(std::string_view countLine, size_t* count);

/// The line of a saved-state file that the scanner's refusal `reason`
/// points to: the line it names (3, for "line 3 holds no count of objects"
/// and "it ends before line 3, ..."), or the first line of the record that a
/// file ends inside; none for a refusal of the whole file ("it holds more
/// lines than ...", "larger than 256 MiB").
std::optional<size_t> refusedLine(std::string_view reason);

/// Reads the whole record that starts at `begin`, its name line and the
/// nineteen lines after it, as the scanner reads a record; answers where the
/// next line starts, or nullptr when the twenty lines do not all end before
/// `end` (`values` is then unspecified). Where its lines after the name are
/// the bytes of `previousBody`, those of a record read before into `values`,
/// only the name is read. `previousBody` becomes this record's (empty: none).
const char* readWholeRecord(const char* begin, const char* end, std::string_view* previousBody,
                            ObjectValues* values);

/// Reads the name of the whole record that starts at `begin` into
/// `values->name`, finding its nineteen lines after the name as
/// readWholeRecord does but reading none of them; answers where the next
/// line starts, or nullptr when the twenty lines do not all end before `end`.
const char* readRecordName(const char* begin, const char* end, ObjectValues* values);

/// The visitor that keeps every record, in order, in a vector of `Object`:
/// ObjectValues, or a type made from them.
template <typename Object>
class KeepEveryRecord : public SavedStateScanner::Visitor {
 public:
  explicit KeepEveryRecord(std::vector<Object>* objects) : objects_(objects) {}
  void declared(size_t records) override { objects_->reserve(records); }
  bool wants(size_t, std::string_view) override { return true; }
  void take(const ObjectValues& values) override { objects_->emplace_back(values); }

 private:
  std::vector<Object>* objects_;
};

}  // namespace brevane
