// The line editor at a terminal, through libedit, which is opened only when
// a person at a terminal needs it: a run from a script or a pipe never loads
// it, nor the libraries it needs in turn (loaded at every start, they took
// 0.35 ms of a command that takes 1.4).

#include <dlfcn.h>
#include <histedit.h>
#include <signal.h>

#include <algorithm>
#include <clocale>
#include <cstring>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

#include "console/HistoryFile.h"
#include "console/LineEditing.h"
#include "console/LineEditor.h"
#include "data/TextRules.h"

namespace brevane {

namespace {

// The functions of libedit that the editor calls.
struct Libedit {
  decltype(&::el_init) init;
  decltype(&::el_end) end;
  decltype(&::el_set) set;
  decltype(&::el_wset) wset;
  decltype(&::el_get) get;
  decltype(&::el_gets) gets;
  decltype(&::el_line) line;
  decltype(&::el_insertstr) insertString;
  decltype(&::history_init) historyInit;
  decltype(&::history_end) historyEnd;
  decltype(&::history) history;
};

// Finds `name` in `library` as a function of type `Function`; false when it
// is not there.
template <typename Function>
bool find(void* library, const char* name, Function* function) {
  void* const found = dlsym(library, name);
  *function = reinterpret_cast<Function>(found);
  return found != nullptr;
}

std::optional<Libedit> openLibedit() {
  // The library this program was built against, by its ABI's name; it stays
  // loaded for the rest of the process.
  void* const library = dlopen(BREVANE_LIBEDIT_SONAME, RTLD_NOW | RTLD_LOCAL);
  if (library == nullptr) return std::nullopt;
  Libedit found{};
  if (find(library, "el_init", &found.init) && find(library, "el_end", &found.end) &&
      find(library, "el_set", &found.set) && find(library, "el_wset", &found.wset) &&
      find(library, "el_get", &found.get) && find(library, "el_gets", &found.gets) &&
      find(library, "el_line", &found.line) && find(library, "el_insertstr", &found.insertString) &&
      find(library, "history_init", &found.historyInit) &&
      find(library, "history_end", &found.historyEnd) && find(library, "history", &found.history)) {
    return found;
  }
  return std::nullopt;
}

// libedit, opened at the first call; nullptr when it cannot be.
const Libedit* libedit() {
  static const std::optional<Libedit> opened = openLibedit();
  return opened ? &*opened : nullptr;
}

}  // namespace

// The kinds of answers that recall their own earlier answers, by the letters
// of the history file: main-menu commands, the view's choices, object names,
// file names, and every other answer.
constexpr char kHistoryKinds[] = {'c', 'v', 'n', 'f', 'a'};
constexpr size_t kKinds = sizeof kHistoryKinds;

struct LineEditor::State {
  std::ostream* out = nullptr;
  EditLine* editLine = nullptr;
  History* histories[kKinds] = {};  // by kind, as kHistoryKinds
  Completer completer;
  std::string historyFile;
  AnswerKind kind;     // what the answer being read is
  std::string prompt;  // the last line of its prompt, shown by the editor
  bool cancelled = false;

  // Made only once libedit is open.
  ~State() {
    if (editLine != nullptr) libedit()->end(editLine);
    for (History* history : histories) {
      if (history != nullptr) libedit()->historyEnd(history);
    }
  }
};

namespace {

constexpr int kHistorySize = 1000;

size_t historyOfLetter(char letter) {
  for (size_t n = 0; n < kKinds; ++n) {
    if (kHistoryKinds[n] == letter) return n;
  }
  return kKinds - 1;
}

// The part of `text` before its first control character: what completion
// may put into an answer.
std::string beforeControls(const std::string& text) {
  size_t end = 0;
  while (end < text.size() && static_cast<unsigned char>(text[end]) >= 0x20 && text[end] != 0x7f) {
    ++end;
  }
  return text.substr(0, end);
}

LineEditor::State& stateOf(EditLine* editLine) {
  void* data = nullptr;
  libedit()->get(editLine, EL_CLIENTDATA, &data);
  return *static_cast<LineEditor::State*>(data);
}

char* currentPrompt(EditLine* editLine) {
  return stateOf(editLine).prompt.data();
}

// Ctrl-Z: the program stops, as a shell's job does, and the line waits as
// typed. The terminal's own handling of the key is off (Ctrl-C must reach
// the editor), so the editor stops the program itself; its signal handling
// gives the terminal back meanwhile and redraws the line on resuming.
unsigned char suspendProgram(EditLine*, int) {
  kill(0, SIGTSTP);
  return CC_REDISPLAY;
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
  const LineInfo* line = libedit()->line(editLine);
  const std::string typed(line->buffer, static_cast<size_t>(line->cursor - line->buffer));
  const std::vector<std::string> matches = state.completer(state.kind, typed);
  if (matches.empty()) return CC_REFRESH_BEEP;
  std::string shared = matches.front();
  for (const std::string& match : matches) {
    size_t n = 0;
    while (n < shared.size() && n < match.size() && shared[n] == match[n]) ++n;
    shared.resize(n);
  }
  // A line feed or another control character never goes into the answer:
  // the completion stops before it, and the listing shows it escaped.
  const std::string added = beforeControls(shared.substr(typed.size()));
  if (!added.empty()) {
    libedit()->insertString(editLine, added.c_str());
    return CC_REFRESH;
  }
  if (matches.size() == 1 && shared.size() == typed.size()) return CC_REFRESH;
  *state.out << "\n";
  for (const std::string& match : matches) *state.out << visibleText(match) << "  ";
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
  const Libedit& edit = *libedit();
  History* history = state.histories[historyOfLetter(historyKindOf(kind))];
  edit.set(state.editLine, EL_HIST, edit.history, history);
  state.prompt.assign(prompt.substr(lastLine));
  state.cancelled = false;

  int count = 0;
  const char* line = edit.gets(state.editLine, &count);
  if (line == nullptr || count <= 0) {
    // At the end of input the cursor goes to a fresh line; a cancelled line
    // stays as typed, as a shell leaves it.
    if (!state.cancelled) *state.out << "\n" << std::flush;
    return {std::nullopt, state.cancelled};
  }
  std::string answer(line, static_cast<size_t>(count));
  // An answer is one line: it ends at its first line feed, even one typed
  // into it literally (Ctrl-V Enter), as a line read from a file does.
  answer.resize(std::min(answer.size(), answer.find('\n')));
  if (worthRemembering(kind, answer)) {
    HistEvent event;
    edit.history(history, &event, H_ENTER, answer.c_str());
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
  const Libedit* const opened = libedit();
  if (opened == nullptr) return nullptr;
  const Libedit& edit = *opened;
  useCharacterTypeOfTheEnvironment();
  auto state = std::make_unique<State>();
  state->out = &out;
  state->completer = std::move(completer);
  state->historyFile = std::move(historyFile);
  HistEvent event;
  for (History*& history : state->histories) {
    history = edit.historyInit();
    if (history == nullptr) return nullptr;
    edit.history(history, &event, H_SETSIZE, kHistorySize);
    edit.history(history, &event, H_SETUNIQUE, 1);
  }
  state->editLine = edit.init("brevane", stdin, stdout, stderr);
  if (state->editLine == nullptr) return nullptr;
  for (const HistoryEntry& entry : loadHistory(state->historyFile)) {
    edit.history(state->histories[historyOfLetter(entry.kind)], &event, H_ENTER,
                 entry.answer.c_str());
  }
  EditLine* editLine = state->editLine;
  edit.set(editLine, EL_CLIENTDATA, state.get());
  edit.set(editLine, EL_EDITOR, "emacs");
  edit.set(editLine, EL_SIGNAL, 1);
  edit.set(editLine, EL_PROMPT, currentPrompt);
  edit.set(editLine, EL_HIST, edit.history, state->histories[0]);
  // Ctrl-C reaches the editor as a key while it reads, and cancels. The wide
  // form keeps the functions' names as given (the narrow one copies them and
  // never frees the copies).
  edit.set(editLine, EL_SETTY, "-d", "-isig", nullptr);
  edit.wset(editLine, EL_ADDFN, L"brevane-cancel", L"Cancel the answer", cancelLine);
  edit.set(editLine, EL_BIND, "^C", "brevane-cancel", nullptr);
  edit.wset(editLine, EL_ADDFN, L"brevane-complete", L"Complete the answer", completeAnswer);
  edit.set(editLine, EL_BIND, "^I", "brevane-complete", nullptr);
  edit.wset(editLine, EL_ADDFN, L"brevane-suspend", L"Stop the program", suspendProgram);
  edit.set(editLine, EL_BIND, "^Z", "brevane-suspend", nullptr);
  // Word deletion and the Home/End sequences that terminals send.
  edit.set(editLine, EL_BIND, "^W", "ed-delete-prev-word", nullptr);
  edit.set(editLine, EL_BIND, "\\e[H", "ed-move-to-beg", nullptr);
  edit.set(editLine, EL_BIND, "\\e[F", "ed-move-to-end", nullptr);
  edit.set(editLine, EL_BIND, "\\e[1~", "ed-move-to-beg", nullptr);
  edit.set(editLine, EL_BIND, "\\e[4~", "ed-move-to-end", nullptr);
  edit.set(editLine, EL_BIND, "\\eOH", "ed-move-to-beg", nullptr);
  edit.set(editLine, EL_BIND, "\\eOF", "ed-move-to-end", nullptr);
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
  // The answers of each kind, oldest first; a history that cannot be written
  // is passed over.
  std::vector<HistoryEntry> entries;
  HistEvent event;
  const Libedit& edit = *libedit();
  for (size_t n = 0; n < kKinds; ++n) {
    for (int found = edit.history(state_->histories[n], &event, H_LAST); found != -1;
         found = edit.history(state_->histories[n], &event, H_PREV)) {
      entries.push_back({kHistoryKinds[n], event.str});
    }
  }
  saveHistory(state_->historyFile, entries);
}

}  // namespace brevane
