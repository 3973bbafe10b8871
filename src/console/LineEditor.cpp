#include "console/LineEditor.h"

#include <ostream>
#include <string>
#include <string_view>

#ifdef BREVANE_HAVE_LIBEDIT
#include <histedit.h>

#include <clocale>
#include <cstdio>
#include <cstring>
#endif

namespace brevane {

#ifdef BREVANE_HAVE_LIBEDIT

struct LineEditor::State {
  std::ostream* out = nullptr;
  EditLine* editLine = nullptr;
  History* history = nullptr;
  std::string prompt;  // the line before the cursor, shown by the editor

  ~State() {
    if (editLine != nullptr) el_end(editLine);
    if (history != nullptr) history_end(history);
  }
};

namespace {

char* currentPrompt(EditLine* editLine) {
  void* data = nullptr;
  el_get(editLine, EL_CLIENTDATA, &data);
  return static_cast<LineEditor::State*>(data)->prompt.data();
}

std::optional<std::string> readEdited(LineEditor::State& state, std::string_view prompt) {
  // Lines before the last go out as plain text; the last is the editor's.
  size_t lastLine = prompt.rfind('\n');
  lastLine = lastLine == std::string_view::npos ? 0 : lastLine + 1;
  *state.out << prompt.substr(0, lastLine) << std::flush;
  state.prompt.assign(prompt.substr(lastLine));

  int count = 0;
  const char* line = el_gets(state.editLine, &count);
  if (line == nullptr || count <= 0) {
    // End of input: leave the cursor on a fresh line for the shell.
    *state.out << "\n" << std::flush;
    return std::nullopt;
  }
  std::string answer(line, static_cast<size_t>(count));
  if (!answer.empty() && answer.back() == '\n') answer.pop_back();
  if (!answer.empty()) {
    HistEvent event;
    history(state.history, &event, H_ENTER, answer.c_str());
  }
  return answer;
}

// libedit drops every byte that the character-type locale does not know, and
// the program starts in the C locale: take the environment's, or UTF-8 when
// that names C or POSIX, so that "Sønderstrand" arrives byte for byte. The
// numeric locale stays C: numbers print as they always do.
void useCharacterTypeOfTheEnvironment() {
  const char* chosen = std::setlocale(LC_CTYPE, "");
  if (chosen == nullptr || std::strcmp(chosen, "C") == 0 || std::strcmp(chosen, "POSIX") == 0) {
    if (std::setlocale(LC_CTYPE, "C.UTF-8") == nullptr && chosen == nullptr) {
      std::setlocale(LC_CTYPE, "C");
    }
  }
}

}  // namespace

std::unique_ptr<LineEditor> LineEditor::open(std::ostream& out) {
  useCharacterTypeOfTheEnvironment();
  auto state = std::make_unique<State>();
  state->out = &out;
  state->history = history_init();
  state->editLine = el_init("brevane", stdin, stdout, stderr);
  if (state->history == nullptr || state->editLine == nullptr) return nullptr;
  HistEvent event;
  history(state->history, &event, H_SETSIZE, 1000);
  history(state->history, &event, H_SETUNIQUE, 1);
  EditLine* editLine = state->editLine;
  el_set(editLine, EL_CLIENTDATA, state.get());
  el_set(editLine, EL_EDITOR, "emacs");
  el_set(editLine, EL_SIGNAL, 1);
  el_set(editLine, EL_PROMPT, currentPrompt);
  el_set(editLine, EL_HIST, history, state->history);
  // Word deletion and the Home/End sequences that terminals send.
  el_set(editLine, EL_BIND, "^W", "ed-delete-prev-word", nullptr);
  el_set(editLine, EL_BIND, "\\e[H", "ed-move-to-beg", nullptr);
  el_set(editLine, EL_BIND, "\\e[F", "ed-move-to-end", nullptr);
  el_set(editLine, EL_BIND, "\\e[1~", "ed-move-to-beg", nullptr);
  el_set(editLine, EL_BIND, "\\e[4~", "ed-move-to-end", nullptr);
  el_set(editLine, EL_BIND, "\\eOH", "ed-move-to-beg", nullptr);
  el_set(editLine, EL_BIND, "\\eOF", "ed-move-to-end", nullptr);
  return std::make_unique<LineEditor>(std::move(state));
}

Console::LineReader LineEditor::reader() {
  State* state = state_.get();
  return [state](std::string_view prompt) { return readEdited(*state, prompt); };
}

#else  // built without libedit: the plain reader stays

struct LineEditor::State {};

std::unique_ptr<LineEditor> LineEditor::open(std::ostream&) {
  return nullptr;
}

Console::LineReader LineEditor::reader() {
  return nullptr;
}

#endif

LineEditor::LineEditor(std::unique_ptr<State> state) : state_(std::move(state)) {}

LineEditor::~LineEditor() = default;

}  // namespace brevane
