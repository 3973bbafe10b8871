// The text rules of the values that every part of the program shares: what
// an integer typed or stored as text is worth, how numbers, names and times
// are written.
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

/// Writes `value` in decimal at `out` as std::to_chars writes it, in code
/// without a branch on its length (the numbers of a saved state are of every
/// length, in no order a branch could learn). `out` must have room for 11
/// bytes whatever the value: the bytes after the number may be written too.
/// Answers the end of the number.
char* writeInteger(int32_t value, char* out);

/// The number-to-text rule for doubles: printf's "%g" (written by
/// std::to_chars, which gives the same bytes).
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
/// An object's name in a message: visibleText, and '' for the empty name,
/// which would otherwise read as nothing ("renamed a to  (1 object").
std::string nameText(std::string_view name);

/// `word` as one word of a command to paste into a POSIX shell (or
/// PowerShell): as it is when it holds only letters, digits and
/// `_@%+=:,./-`; else in single quotes, a quote inside written '\''. A
/// word with a control character cannot be typed back, and is written as
/// nameText writes it, so that it can never command the terminal either.
std::string shellWord(std::string_view word);

/// `text` as one field of a CSV row, as RFC 4180 writes it: quoted, with
/// its quotes doubled, when it holds a comma, a quote or a line end. Every
/// CSV the program writes quotes its fields this way.
std::string csvField(std::string_view text);

/// Drops one carriage return standing directly before the line feed that ended `line`.
void dropCarriageReturn(std::string& line);

}  // namespace brevane
