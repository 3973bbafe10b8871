// The file of earlier answers that the line editor recalls, kept between runs.
//
// The file is a first line "_HiStOrY_V2_", then one answer a line, oldest
// first, each byte that is blank, a control character or a backslash written
// as a backslash and three octal digits ("a b" is "a\040b"). Files written by
// the line editor's library itself, whose escapes also include "\^A" for a
// control character and "\M-" for a byte with the high bit, read back too.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace brevane {

/// The text of a history file holding `answers`, oldest first.
std::string formatHistory(const std::vector<std::string>& answers);

/// The answers of a history file's text, oldest first; none when it does not
/// start with the history's first line.
std::vector<std::string> parseHistory(std::string_view text);

/// The answers kept in the history file at `path`; none when it cannot be read.
std::vector<std::string> loadHistory(const std::string& path);

/// Replaces the history file at `path` with `answers`, whole or not at all,
/// creating its missing folders (0700) and a new file 0600. A link is
/// followed, and an existing file keeps its permissions. False when nothing
/// was written.
bool saveHistory(const std::string& path, const std::vector<std::string>& answers);

}  // namespace brevane
