#pragma once

#include <memory>

#include "io/Console.h"

namespace brevane {

// LineEditor reads a person's answers at a terminal through libedit: cursor
// keys, Home/End, word deletion, and an in-memory history of this run's
// non-empty answers (up arrow recalls them). It reads no startup file and
// writes no history file.
//
// Only the last line of a prompt is the editor's own, so that redrawing keeps
// it on screen; the lines before it are written to the console's output
// first. Ctrl-D on an empty line is end of input: the editor moves to a fresh
// line and the answer is nullopt.
//
//   std::unique_ptr<LineEditor> editor = LineEditor::open(std::cout);
//   if (editor) console.useLineReader(editor->reader());   // else plain lines
//
// Built without libedit, open() always answers nullptr.
class LineEditor {
 public:
  /// An editor on the process's standard input and output, writing the
  /// leading prompt lines to `out`; nullptr when it cannot be set up.
  static std::unique_ptr<LineEditor> open(std::ostream& out);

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

}  // namespace brevane
