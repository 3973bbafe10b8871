// The text rules that every part of the program shares: what an integer typed
// or stored as text is worth, how numbers and times are written, and where a
// line ends.
#pragma once

#include <cstdint>
#include <ctime>
#include <string>
#include <string_view>

namespace brevane {

/// Reads an integer the way atoi does, but saturating at the signed 32-bit ends.
/// Leading white space is skipped, an optional sign and decimal digits are read,
/// the first other character ends the number, and a text without digits gives 0.
int32_t integerFromText(std::string_view text);

/// The same rule for the text from `begin` to `end`: stores the number in
/// `value` and answers where it ended (after its digits, or where reading
/// stopped when there were none).
const char* readInteger(const char* begin, const char* end, int32_t* value);
/// The same, where the bytes up to `readable` (at or past `end`) may be
/// read, though none past `end` is taken: a reader of a block of text gives
/// its end, so that a number is read in one piece.
const char* readInteger(const char* begin, const char* end, const char* readable, int32_t* value);

/// Writes `value` in decimal at `out` as std::to_chars writes it, in code
/// without a branch on its length (the numbers of a saved state are of every
/// length, in no order a branch could learn). `out` must have room for 11
/// bytes whatever the value: the bytes after the number may be written too.
/// Answers the end of the number.
char* writeInteger(int32_t value, char* out);

/// The number-to-text rule for doubles: printf's "%g".
std::string textOfDouble(double value);

/// True when `text` is an integer written plainly: blanks, an optional sign,
/// digits and blanks, nothing else, inside the signed 32-bit range.
bool isCleanInteger(std::string_view text);

/// `when` in local time as "YYYY-MM-DD HH:MM".
std::string localTimeText(std::time_t when);

/// `text` as a person can read it on a terminal: control characters escaped
/// (`\n`, `\r`, `\t`, `\x1b`, and `\\` for a backslash), so that a name can
/// never send the terminal a command.
std::string visibleText(std::string_view text);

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
/// skipLineFeeds as a processor without AVX-512 runs it, sixteen bytes at a
/// time; skipLineFeeds takes sixty-four in one comparison where it can.
const char* skipLineFeedsPlainly(const char* from, const char* end, int most, int* found);

/// Drops one carriage return standing directly before the line feed that ended `line`.
void dropCarriageReturn(std::string& line);

}  // namespace brevane
