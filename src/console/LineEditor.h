#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "console/Console.h"

namespace brevane {

// LineEditor reads a person's answers at a terminal through libedit, or at
// a Windows console through its own keys: cursor
// keys, Home/End, word deletion (Ctrl-W), Tab completion, and a history of
// non-empty answers that the up arrow recalls, kept in a file between runs.
// It reads no startup file.
//
// Only the last line of a prompt is the editor's own, so that redrawing keeps
// it on screen; the lines before it are written to the console's output
// first. Ctrl-C drops the line and answers "cancelled", leaving the cursor
// after it; Ctrl-D on an empty line is end of input, and the editor moves to
// a fresh line.
//
//   std::unique_ptr<LineEditor> editor = LineEditor::open(std::cout, completer, historyFile);
//   if (editor) console.useLineReader(editor->reader());   // else plain lines
//
// Built without libedit (LineEditorNone.cpp instead of LineEditorLibedit.cpp),
// open() always answers nullptr. On Windows LineEditorWin32.cpp reads the
// console's keys and edits them through LineEditing.
class LineEditor {
 public:
  /// The full answers of a kind that could complete `typed`.
  using Completer =
      std::function<std::vector<std::string>(const AnswerKind& kind, std::string_view typed)>;

  /// An editor on the process's standard input and output, writing the
  /// leading prompt lines to `out`; nullptr when it cannot be set up. The
  /// history is read from `historyFile` now and written back when the editor
  /// goes (nothing when it is empty; a file that fails is passed over).
  static std::unique_ptr<LineEditor> open(std::ostream& out, Completer completer,
                                          std::string historyFile);

  struct State;
  /// Takes over a set-up editor; use open() to make one.
  explicit LineEditor(std::unique_ptr<State> state);
  ~LineEditor();
  LineEditor(const LineEditor&) = delete;
  LineEditor& operator=(const LineEditor&) = delete;

  /// A reader for Console::useLineReader; valid while this editor lives.
  Console::LineReader reader();

 private:
  std::unique_ptr<State> state_;
};

/// Where the history of answers is kept: $XDG_STATE_HOME/brevane/history, by
/// default ~/.local/state/brevane/history; empty without HOME. On Windows
/// %LOCALAPPDATA%\brevane\history.
std::string historyFilePath();

}  // namespace brevane
