/*
 * Keeps one answer as code points with a cursor, so that a key moves over or deletes a whole
 * character however many bytes it has. Each key goes through press(), which changes the line, the
 * history position or the outcome and returns the text that brings the screen up to date: a
 * redraw, a bell when there is nothing to act on, or nothing. UTF-8 is decoded on the way in and
 * encoded again for the screen, for completion and for the caller. The cursor stays between 0 and
 * the line's length, and the history position between 0 and the history's size.
 */
#include "console/LineEditing.h"

#include <algorithm>

#include "data/TextRules.h"

namespace brevane {

namespace {

// A byte that is no part of a UTF-8 character is kept as one of the code
// points U+DC80..U+DCFF, which no UTF-8 text holds, and written back as it was.
constexpr char32_t kKeptByte = 0xDC00;

// The lead byte's high bits give the length, and each further byte adds six bits: C3 A9 gives 3,
// then 3 * 64 + 0x29 = 0xE9. When the sequence is cut short or a further byte does not fit, only
// the lead byte is kept as it was and decoding resumes at the next one, so C3 followed by "A"
// gives U+DCC3 and "A".
std::u32string decoded(std::string_view text) {
  std::u32string out;
  for (size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    const size_t length = lead < 0x80         ? 1
                          : (lead >> 5) == 6  ? 2
                          : (lead >> 4) == 14 ? 3
                          : (lead >> 3) == 30 ? 4
                                              : 0;
    char32_t c = length == 1   ? lead
                 : length == 2 ? lead & 0x1f
                 : length == 3 ? lead & 0x0f
                               : lead & 0x07;
    bool whole = length != 0 && i + length <= text.size();
    for (size_t n = 1; whole && n < length; ++n) {
      const auto next = static_cast<unsigned char>(text[i + n]);
      whole = (next >> 6) == 2;
      c = (c << 6) | (next & 0x3f);
    }
    if (!whole) {
      out.push_back(kKeptByte + lead);
      ++i;
      continue;
    }
    out.push_back(c);
    i += length;
  }
  return out;
}

std::string encoded(std::u32string_view text) {
  std::string out;
  for (char32_t c : text) {
    // This test must come before the length tests, or a kept byte would be written as a three-byte
    // character.
    if (c >= kKeptByte + 0x80 && c <= kKeptByte + 0xff) {
      out.push_back(static_cast<char>(c - kKeptByte));
    } else if (c < 0x80) {
      out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
      out.push_back(static_cast<char>(0xc0 | (c >> 6)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3f)));
    } else if (c < 0x10000) {
      out.push_back(static_cast<char>(0xe0 | (c >> 12)));
      out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3f)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3f)));
    } else {
      out.push_back(static_cast<char>(0xf0 | (c >> 18)));
      out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3f)));
      out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3f)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3f)));
    }
  }
  return out;
}

bool isControl(char32_t c) {
  return c < 0x20 || c == 0x7f;
}

bool isBlank(char32_t c) {
  return c == ' ' || c == '\t';
}

}  // namespace

// Names for new objects share a history with the names asked for later, so a name typed at
// creation can be recalled to reach the object.
char historyKindOf(const AnswerKind& kind) {
  switch (kind.source) {
    case AnswerKind::kWords:
      return kind.subMenu ? 'v' : 'c';
    case AnswerKind::kObjectName:
    case AnswerKind::kNewName:
      return 'n';
    case AnswerKind::kFileName:
      return 'f';
    default:
      return 'a';
  }
}

bool worthRemembering(const AnswerKind& kind, std::string_view answer) {
  if (answer.empty()) return false;
  return kind.source != AnswerKind::kWords ||
         std::find(kind.words.begin(), kind.words.end(), answer) != kind.words.end();
}

// recalled_ takes its size from the member history_, since the parameter has been moved from by
// then; this relies on history_ being declared before recalled_.
LineEditing::LineEditing(std::string prompt, std::vector<std::string> history,
                         Completions completions)
    : prompt_(std::move(prompt)),
      history_(std::move(history)),
      recalled_(history_.size()),
      completions_(std::move(completions)) {}

std::string LineEditing::start() const {
  return prompt_;
}

std::string LineEditing::line() const {
  return encoded(line_);
}

std::string LineEditing::redraw() const {
  std::string screen = "\r" + prompt_ + encoded(line_) + "\x1b[K";
  // Writing the line leaves the screen's cursor at its end: with "abcd" and cursor_ at 1 it goes
  // back 3. At the end nothing is sent, because terminals take a move by 0 as a move by 1.
  if (cursor_ < line_.size()) screen += "\x1b[" + std::to_string(line_.size() - cursor_) + "D";
  return screen;
}

void LineEditing::replaceLine(const std::string& text) {
  line_ = decoded(text);
  cursor_ = line_.size();
}

// Cuts the first match down to what all matches share and inserts the part beyond the typed text.
// With "report" and "reset", Tab after "r" adds "e"; the next Tab has nothing to add and lists
// both. The std::min guards substr, which throws when its start lies past the end.
std::string LineEditing::complete() {
  if (!completions_) return "\a";
  const std::string typed = encoded(line_.substr(0, cursor_));
  const std::vector<std::string> matches = completions_(typed);
  if (matches.empty()) return "\a";
  std::string shared = matches.front();
  for (const std::string& match : matches) {
    size_t n = 0;
    while (n < shared.size() && n < match.size() && shared[n] == match[n]) ++n;
    shared.resize(n);
  }
  // A control character never goes into the answer: the completion stops
  // before it, and the listing shows it escaped.
  std::u32string added = decoded(shared.substr(std::min(shared.size(), typed.size())));
  added.resize(std::find_if(added.begin(), added.end(), isControl) - added.begin());
  if (!added.empty()) {
    line_.insert(cursor_, added);
    cursor_ += added.size();
    return redraw();
  }
  // A single match with nothing to insert needs no listing.
  if (matches.size() == 1) return "";
  std::string listing = "\r\n";
  for (const std::string& match : matches) listing += visibleText(match) + "  ";
  return listing + "\r\n" + redraw();
}

std::string LineEditing::press(const EditKey& key) {
  // Once the answer is finished, further keys change nothing, so line() keeps what was entered.
  if (outcome_ != kTyping) return "";
  switch (key.kind) {
    case EditKey::kText: {
      std::u32string typed = decoded(key.text);
      // A line feed or another control character is no part of an answer.
      std::erase_if(typed, isControl);
      if (typed.empty()) return "";
      line_.insert(cursor_, typed);
      cursor_ += typed.size();
      return redraw();
    }
    case EditKey::kEnter:
      outcome_ = kAnswered;
      return "\r\n";
    case EditKey::kCancel:
      // The line stays as typed, as a shell leaves it.
      outcome_ = kCancelled;
      return "\r\n";
    case EditKey::kEndOfInput:
      if (!line_.empty()) {
        if (cursor_ == line_.size()) return "";
        line_.erase(cursor_, 1);  // as Delete, as a shell does
        return redraw();
      }
      outcome_ = kEnded;
      return "\r\n";
    case EditKey::kLeft:
      if (cursor_ == 0) return "";
      --cursor_;
      return redraw();
    case EditKey::kRight:
      if (cursor_ == line_.size()) return "";
      ++cursor_;
      return redraw();
    case EditKey::kHome:
      cursor_ = 0;
      return redraw();
    case EditKey::kEnd:
      cursor_ = line_.size();
      return redraw();
    case EditKey::kBackspace:
      if (cursor_ == 0) return "\a";
      line_.erase(--cursor_, 1);
      return redraw();
    case EditKey::kDelete:
      if (cursor_ == line_.size()) return "\a";
      line_.erase(cursor_, 1);
      return redraw();
    case EditKey::kClearLine:
      line_.clear();
      cursor_ = 0;
      return redraw();
    case EditKey::kDeleteWordBefore: {
      // Blanks before the cursor go first, then the word before them: "ab cd " with the cursor at
      // its end becomes "ab ".
      size_t from = cursor_;
      while (from > 0 && isBlank(line_[from - 1])) --from;
      while (from > 0 && !isBlank(line_[from - 1])) --from;
      line_.erase(from, cursor_ - from);
      cursor_ = from;
      return redraw();
    }
    case EditKey::kUp:
      // Zero means the oldest entry is shown or there is no history; stopping here keeps the
      // decrement below from wrapping around.
      if (recalled_ == 0) return "\a";
      // Only the new line is saved. Changes made to a recalled answer are dropped when the next up
      // or down key replaces it, and history_ itself is not altered.
      if (recalled_ == history_.size()) typedLine_ = line_;
      replaceLine(history_[--recalled_]);
      return redraw();
    case EditKey::kDown:
      if (recalled_ == history_.size()) return "\a";
      // Stepping past the newest entry brings back the line that was being typed before the first
      // up key.
      if (++recalled_ == history_.size()) {
        line_ = typedLine_;
        cursor_ = line_.size();
      } else {
        replaceLine(history_[recalled_]);
      }
      return redraw();
    case EditKey::kTab:
      return complete();
  }
  return "";
}

}  // namespace brevane
