/*
 * Turns remembered answers into text of one line each and back, and moves that text to and from
 * disk. Saving formats all entries first and hands the finished text to replaceFileWith; loading
 * reads the file under a size limit and undoes the escapes line by line. A file that cannot be
 * read, or that has another first line, gives an empty history rather than an error.
 */
#include "console/HistoryFile.h"

#include "platform/FileReader.h"
#include "platform/OutputFile.h"
#include "platform/System.h"
#include "registry/OutputOptions.h"

namespace brevane {

namespace {

constexpr std::string_view kFirstLine = "_HiStOrY_V2_";
constexpr size_t npos = std::string_view::npos;
// A history is a thousand answers: a file far larger is not one.
constexpr size_t kMaxHistoryBytes = size_t{16} << 20;

bool isOctal(char c) {
  return c >= '0' && c <= '7';
}

// One answer, its escapes undone.
std::string unescaped(std::string_view line) {
  std::string answer;
  for (size_t at = 0; at < line.size(); ++at) {
    // A backslash that ends the line has nothing to escape and is kept.
    if (line[at] != '\\' || at + 1 == line.size()) {
      answer += line[at];
      continue;
    }
    std::string_view rest = line.substr(at + 1);
    // While `at` stays on the backslash, `rest` looks past it; each branch adds the bytes it used,
    // and the loop's own step passes the backslash. "\M^A" adds 1 and then 2, and gives 0x80 |
    // 0x01 = 0x81.
    unsigned char meta = 0;
    if (rest.starts_with("M-") && rest.size() > 2) {
      meta = 0x80;
      rest.remove_prefix(2);
      at += 2;
    } else if (rest.starts_with("M^") && rest.size() > 2) {
      meta = 0x80;
      rest.remove_prefix(1);
      at += 1;
    }
    if (meta != 0 && rest.front() != '^') {
      answer += static_cast<char>(meta | static_cast<unsigned char>(rest.front()));
      at += 1;
    } else if (rest.front() == '^' && rest.size() > 1) {
      const unsigned char c = static_cast<unsigned char>(rest[1]);
      answer += static_cast<char>(meta | (c == '?' ? 0x7f : (c & 0x1f)));
      at += 2;
    } else if (isOctal(rest.front())) {
      // Reads at most three digits, so a digit of the answer that follows is left alone: "040"
      // runs through 0, 4 and 32, the blank.
      int value = 0, digits = 0;
      while (digits < 3 && digits < static_cast<int>(rest.size()) && isOctal(rest[digits])) {
        value = value * 8 + (rest[digits] - '0');
        ++digits;
      }
      answer += static_cast<char>(value);
      at += static_cast<size_t>(digits);
    } else {
      // "\n", "\t", "\s" and the like, and a backslash before any other byte.
      switch (rest.front()) {
        case 'n':
          answer += '\n';
          break;
        case 't':
          answer += '\t';
          break;
        case 's':
          answer += ' ';
          break;
        default:
          answer += rest.front();
      }
      at += 1;
    }
  }
  return answer;
}

}  // namespace

std::string formatHistory(const std::vector<HistoryEntry>& entries) {
  std::string text(kFirstLine);
  text += '\n';
  for (const HistoryEntry& entry : entries) {
    text += entry.kind;
    text += ' ';
    for (unsigned char c : entry.answer) {
      // `c` must be unsigned: as a negative char, a UTF-8 byte would pass for a control character.
      // A backslash, 92, gives the digits 1, 3 and 4: "\134".
      if (c <= ' ' || c == '\\' || c == 0x7f) {
        text += '\\';
        text += static_cast<char>('0' + (c >> 6));
        text += static_cast<char>('0' + ((c >> 3) & 7));
        text += static_cast<char>('0' + (c & 7));
      } else {
        text += static_cast<char>(c);
      }
    }
    text += '\n';
  }
  return text;
}

std::vector<HistoryEntry> parseHistory(std::string_view text) {
  std::vector<HistoryEntry> answers;
  const size_t firstEnd = text.find('\n');
  if (text.substr(0, firstEnd) != kFirstLine) return answers;
  if (firstEnd == std::string_view::npos) return answers;
  text.remove_prefix(firstEnd + 1);
  // The line feed after the last answer leaves `text` empty and adds no entry; a last line without
  // one is still read.
  while (!text.empty()) {
    const size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    // Blanks within answers are escaped: a blank after one letter is the kind's.
    char kind = 'a';
    if (line.size() >= 2 && line[1] == ' ' && std::string_view("cnfa").find(line[0]) != npos) {
      kind = line[0];
      line.remove_prefix(2);
    }
    answers.push_back({kind, unescaped(line)});
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return answers;
}

std::vector<HistoryEntry> loadHistory(const std::string& path) {
  std::string text;
  if (path.empty() || !readWholeFile(path, kMaxHistoryBytes, &text).ok()) return {};
  return parseHistory(text);
}

bool saveHistory(const std::string& path, const std::vector<HistoryEntry>& entries) {
  if (path.empty()) return false;
  // The folders that are missing, each private to the user.
  for (size_t slash = path.find_first_of(kFolderSeparators, 1); slash != std::string::npos;
       slash = path.find_first_of(kFolderSeparators, slash + 1)) {
    // The search starts at 1, so a leading separator is not taken for a folder: "/a/b/h" makes
    // "/a", then "/a/b", parents first.
    makePrivateFolder(path.substr(0, slash));
  }
  // A link to a saved state would lose it.
  ReplaceOptions options = outputFileOptions();
  options.newFileMode = 0600;
  // A FIFO or a device would block the end of the program.
  options.regularFileOnly = true;
  return replaceFileWith(path, formatHistory(entries), options).ok();
}

}  // namespace brevane
