// Editing one answer key by key, for a line editor that gets keys rather
// than lines (the Windows console's): the line and its cursor, the history
// of the answer's kind, Tab completion, and what to write to the screen after
// each key. Which kind of answer is kept in which history, and which answers
// are worth keeping, is the same for every line editor.
//
//   LineEditing edit(prompt, history, completions);
//   screen << edit.start();
//   while (edit.outcome() == LineEditing::kTyping) screen << edit.press(nextKey());
//   if (edit.outcome() == LineEditing::kAnswered) ... edit.line() ...
//
// The screen is a terminal that understands the usual VT sequences (the
// Windows console does once asked to): a redraw is a carriage return, the
// prompt and the line, "erase to the end of the line" and the cursor moved
// back to where it stands in the line.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "console/Console.h"

namespace brevane {

/// The letter of the history that keeps answers of `kind`: 'c' main-menu
/// commands, 'v' the view's choices, 'n' names, 'f' file names, 'a' the rest.
char historyKindOf(const AnswerKind& kind);

/// True when `answer` to a question of `kind` is worth recalling: not empty,
/// and for a command or a choice one that was accepted ("help" or "C" would
/// only be refused again).
bool worthRemembering(const AnswerKind& kind, std::string_view answer);

/// A key, as the editor sees it.
struct EditKey {
  enum Kind {
    kText,  ///< a character typed: `text` holds it in UTF-8
    kEnter,
    kLeft,
    kRight,
    kHome,
    kEnd,
    kBackspace,
    kDelete,
    kDeleteWordBefore,  ///< Ctrl-W
    kClearLine,         ///< Ctrl-U or Esc: the whole line
    kUp,                ///< the answer before in the history
    kDown,
    kTab,
    kCancel,      ///< Ctrl-C
    kEndOfInput,  ///< Ctrl-D or Ctrl-Z: the end of input on an empty line
  };
  Kind kind;
  std::string text = {};
};

// LineEditing is one answer being typed.
class LineEditing {
 public:
  enum Outcome { kTyping, kAnswered, kCancelled, kEnded };
  /// The full answers that could complete the line up to the cursor.
  using Completions = std::function<std::vector<std::string>(std::string_view typed)>;

  /// An empty line after `prompt` (its last line only), with `history` (oldest
  /// first) for the up and down keys.
  LineEditing(std::string prompt, std::vector<std::string> history, Completions completions);

  /// What the screen shows first: the prompt.
  std::string start() const;
  /// Applies `key`; answers what to write to the screen for it.
  std::string press(const EditKey& key);

  Outcome outcome() const { return outcome_; }
  /// The line as typed (UTF-8).
  std::string line() const;

 private:
  std::string redraw() const;
  std::string complete();
  void replaceLine(const std::string& text);

  std::string prompt_;
  std::vector<std::string> history_;
  size_t recalled_;           // where in history_ the line came from; size() for the new one
  std::u32string typedLine_;  // the new line, kept while the history is browsed
  Completions completions_;
  std::u32string line_;
  size_t cursor_ = 0;  // in characters
  Outcome outcome_ = kTyping;
};

}  // namespace brevane
