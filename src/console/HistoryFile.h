// The file of earlier answers that the line editor recalls, kept between runs.
//
// The file is a first line "_HiStOrY_V2_", then one answer a line, oldest
// first: the letter of the answer's kind, a blank, and the answer with each
// byte that is blank, a control character or a backslash written as a
// backslash and three octal digits ("a b" is "a\040b"). The kinds are c (a
// command of the main menu), v (a choice of the view's menus), n (an object's
// name), f (a file's name) and a (any other answer: a number, a direction). A line without a kind,
// as the line editor's library itself writes them, is of kind a; its escapes, which also include
// "\^A" for a control character and "\M-" for a byte with the high bit, read back too.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace brevane {

/// One remembered answer and the kind of question it answered.
struct HistoryEntry {
  char kind;  ///< 'c', 'v', 'n', 'f' or 'a'
  std::string answer;

  bool operator==(const HistoryEntry&) const = default;
};

/// The text of a history file holding `entries`, oldest first.
std::string formatHistory(const std::vector<HistoryEntry>& entries);

/// The entries of a history file's text, oldest first; none when it does not
/// start with the history's first line.
std::vector<HistoryEntry> parseHistory(std::string_view text);

/// The entries kept in the history file at `path`; none when it cannot be read.
std::vector<HistoryEntry> loadHistory(const std::string& path);

/// Replaces the history file at `path` with `entries`, whole or not at all,
/// creating its missing folders (0700) and a new file 0600. A link is
/// followed, and an existing file keeps its permissions. False when nothing
/// was written.
bool saveHistory(const std::string& path, const std::vector<HistoryEntry>& entries);

}  // namespace brevane
