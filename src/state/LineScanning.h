// Scanning the text of a saved state: its numbers and its line feeds, read
// many bytes at a time, as reading the numbers and finding the lines is most
// of what a load costs.
#pragma once

#include <cstdint>

namespace brevane {

/// Reads an integer from `begin` to `end` the way integerFromText does
/// (atoi's rule, saturating at the signed 32-bit ends): stores the number in
/// `value` and answers where it ended (after its digits, or where reading
/// stopped when there were none).
const char* readInteger(const char* begin, const char* end, int32_t* value);
/// The same, where the bytes up to `readable` (at or past `end`) may be
/// read, though none past `end` is taken: a reader of a block of text gives
/// its end, so that a number is read in one piece.
const char* readInteger(const char* begin, const char* end, const char* readable, int32_t* value);

/// Reads the first four ";"-separated fields of the line from `begin` to
/// `end` (where its line end starts) into `fields`, each as readInteger
/// reads it; a field that the line lacks is 0. The bytes up to `readable`
/// may be read.
void readRow(const char* begin, const char* end, const char* readable, int32_t (&fields)[4]);

/// Finds the line feeds from `from` to `end`, at most `most` of them, and
/// stores where each line after them starts (one byte past its line feed)
/// in `starts`; answers how many it found. Short lines come many to a
/// record of a saved state, so they are looked for sixteen bytes at a time.
int findLineStarts(const char* from, const char* end, int most, const char** starts);

/// findLineStarts for any byte: where the text after each `byte` from
/// `from` to `end` starts, at most `most` of them.
int findStartsAfter(char byte, const char* from, const char* end, int most, const char** starts);

/// Steps over the line feeds from `from` to `end`, at most `most` of them,
/// without noting where each is: answers one byte past the last it found
/// (`from` when there was none) and stores how many in `found`. For the
/// records a reader passes over, counted sixty-four bytes at a time.
const char* skipLineFeeds(const char* from, const char* end, int most, int* found);

}  // namespace brevane
