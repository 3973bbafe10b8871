// The line editor at a terminal, through libedit.

#include <histedit.h>

#include <clocale>
#include <cstring>
#include <ostream>
#include <string>
#include <string_view>

#include "console/HistoryFile.h"
#include "console/LineEditor.h"

namespace brevane {

struct LineEditor::State {
  std::ostream* out = nullptr;
  EditLine* editLine = nullptr;
  History* history = nullptr;
  Completer completer;
  std::string historyFile;
  AnswerKind kind;     // what the answer being read is
  std::string prompt;  // the last line of its prompt, shown by the editor
  bool cancelled = false;

  ~State() {
    if (editLine != nullptr) el_end(editLine);
    if (history != nullptr) history_end(history);
  }
};

namespace {

constexpr int kHistorySize = 1000;

LineEditor::State& stateOf(EditLine* editLine) {
  void* data = nullptr;
  el_get(editLine, EL_CLIENTDATA, &data);
  return *static_cast<LineEditor::State*>(data);
}

char* currentPrompt(EditLine* editLine) {
  return stateOf(editLine).prompt.data();
}

// Ctrl-C: the line is dropped and the read answers "cancelled".
unsigned char cancelLine(EditLine* editLine, int) {
  stateOf(editLine).cancelled = true;
  return CC_EOF;
}

// Tab: completes the answer up to the cursor; several matches extend it to
// what they share, and are listed when that adds nothing.
unsigned char completeAnswer(EditLine* editLine, int) {
  LineEditor::State& state = stateOf(editLine);
  if (!state.completer) return CC_ERROR;
  const LineInfo* line = el_line(editLine);
  const std::string typed(line->buffer, static_cast<size_t>(line->cursor - line->buffer));
  const std::vector<std::string> matches = state.completer(state.kind, typed);
  if (matches.empty()) return CC_REFRESH_BEEP;
  std::string shared = matches.front();
  for (const std::string& match : matches) {
    size_t n = 0;
    while (n < shared.size() && n < match.size() && shared[n] == match[n]) ++n;
    shared.resize(n);
  }
  if (shared.size() > typed.size()) {
    el_insertstr(editLine, shared.substr(typed.size()).c_str());
    return CC_REFRESH;
  }
  if (matches.size() == 1) return CC_REFRESH;
  *state.out << "\n";
  for (const std::string& match : matches) *state.out << match << "  ";
  *state.out << "\n" << std::flush;
  return CC_REDISPLAY;
}

Console::Reading readEdited(LineEditor::State& state, std::string_view prompt,
                            const AnswerKind& kind) {
  // Lines before the last go out as plain text; the last is the editor's.
  size_t lastLine = prompt.rfind('\n');
  lastLine = lastLine == std::string_view::npos ? 0 : lastLine + 1;
  *state.out << prompt.substr(0, lastLine) << std::flush;
  state.kind = kind;
  state.prompt.assign(prompt.substr(lastLine));
  state.cancelled = false;

  int count = 0;
  const char* line = el_gets(state.editLine, &count);
  if (line == nullptr || count <= 0) {
    // At the end of input the cursor goes to a fresh line; a cancelled line
    // stays as typed, as a shell leaves it.
    if (!state.cancelled) *state.out << "\n" << std::flush;
    return {std::nullopt, state.cancelled};
  }
  std::string answer(line, static_cast<size_t>(count));
  if (!answer.empty() && answer.back() == '\n') answer.pop_back();
  if (!answer.empty()) {
    HistEvent event;
    history(state.history, &event, H_ENTER, answer.c_str());
  }
  return {std::move(answer), false};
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

std::unique_ptr<LineEditor> LineEditor::open(std::ostream& out, Completer completer,
                                             std::string historyFile) {
  useCharacterTypeOfTheEnvironment();
  auto state = std::make_unique<State>();
  state->out = &out;
  state->completer = std::move(completer);
  state->historyFile = std::move(historyFile);
  state->history = history_init();
  state->editLine = el_init("brevane", stdin, stdout, stderr);
  if (state->history == nullptr || state->editLine == nullptr) return nullptr;
  HistEvent event;
  history(state->history, &event, H_SETSIZE, kHistorySize);
  history(state->history, &event, H_SETUNIQUE, 1);
  for (const std::string& answer : loadHistory(state->historyFile)) {
    history(state->history, &event, H_ENTER, answer.c_str());
  }
  EditLine* editLine = state->editLine;
  el_set(editLine, EL_CLIENTDATA, state.get());
  el_set(editLine, EL_EDITOR, "emacs");
  el_set(editLine, EL_SIGNAL, 1);
  el_set(editLine, EL_PROMPT, currentPrompt);
  el_set(editLine, EL_HIST, history, state->history);
  // Ctrl-C reaches the editor as a key while it reads, and cancels. The wide
  // form keeps the functions' names as given (the narrow one copies them and
  // never frees the copies).
  el_set(editLine, EL_SETTY, "-d", "-isig", nullptr);
  el_wset(editLine, EL_ADDFN, L"brevane-cancel", L"Cancel the answer", cancelLine);
  el_set(editLine, EL_BIND, "^C", "brevane-cancel", nullptr);
  el_wset(editLine, EL_ADDFN, L"brevane-complete", L"Complete the answer", completeAnswer);
  el_set(editLine, EL_BIND, "^I", "brevane-complete", nullptr);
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

LineEditor::LineEditor(std::unique_ptr<State> state) : state_(std::move(state)) {}

Console::LineReader LineEditor::reader() {
  State* state = state_.get();
  return [state](std::string_view prompt, const AnswerKind& kind) {
    return readEdited(*state, prompt, kind);
  };
}

LineEditor::~LineEditor() {
  if (!state_ || state_->historyFile.empty()) return;
  // The answers, oldest first; a history that cannot be written is passed over.
  std::vector<std::string> answers;
  HistEvent event;
  for (int found = history(state_->history, &event, H_LAST); found != -1;
       found = history(state_->history, &event, H_PREV)) {
    answers.emplace_back(event.str);
  }
  saveHistory(state_->historyFile, answers);
}

}  // namespace brevane
