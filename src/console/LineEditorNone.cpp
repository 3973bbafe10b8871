// The line editor of a build without libedit: there is none, and the plain
// reader stays.

#include "console/LineEditor.h"

namespace brevane {

struct LineEditor::State {};

std::unique_ptr<LineEditor> LineEditor::open(std::ostream&, Completer, std::string) {
  return nullptr;
}

Console::LineReader LineEditor::reader() {
  return nullptr;
}

LineEditor::~LineEditor() = default;

LineEditor::LineEditor(std::unique_ptr<State> state) : state_(std::move(state)) {}

}  // namespace brevane
