// The line editor at a Windows console: keys read with ReadConsoleInputW,
// edited by LineEditing, drawn with WriteConsoleW and the console's VT
// sequences. The histories and their file are those of the libedit editor.

#include <algorithm>
#include <atomic>
#include <map>
#include <ostream>
#include <string>
#include <string_view>

#include "console/HistoryFile.h"
#include "console/LineEditing.h"
#include "console/LineEditor.h"
#include "platform/Win32Text.h"

namespace brevane {

namespace {

// The histories, in the order the file keeps them.
constexpr char kHistoryKinds[] = {'c', 'v', 'n', 'f', 'a'};
constexpr size_t kHistorySize = 1000;

// The key of a console key event; false for one the editor passes over
// (a key let go, Shift alone, a function key).
bool keyOf(const KEY_EVENT_RECORD& event, std::wstring* pendingHigh, EditKey* key) {
  if (!event.bKeyDown) return false;
  const bool control = (event.dwControlKeyState & (LEFT_CTRL_PRESSED | RIGHT_CTRL_PRESSED)) != 0;
  switch (event.wVirtualKeyCode) {
    case VK_RETURN:
      *key = {EditKey::kEnter};
      return true;
    case VK_BACK:
      *key = {EditKey::kBackspace};
      return true;
    case VK_TAB:
      *key = {EditKey::kTab};
      return true;
    case VK_LEFT:
      *key = {EditKey::kLeft};
      return true;
    case VK_RIGHT:
      *key = {EditKey::kRight};
      return true;
    case VK_UP:
      *key = {EditKey::kUp};
      return true;
    case VK_DOWN:
      *key = {EditKey::kDown};
      return true;
    case VK_HOME:
      *key = {EditKey::kHome};
      return true;
    case VK_END:
      *key = {EditKey::kEnd};
      return true;
    case VK_DELETE:
      *key = {EditKey::kDelete};
      return true;
    case VK_ESCAPE:
      *key = {EditKey::kClearLine};
      return true;
    default:
      break;
  }
  const wchar_t c = event.uChar.UnicodeChar;
  if (control || c < 0x20) {
    switch (c) {
      case 3:
        *key = {EditKey::kCancel};
        return true;
      case 4:
      case 26:
        *key = {EditKey::kEndOfInput};
        return true;
      case 23:
        *key = {EditKey::kDeleteWordBefore};
        return true;
      case 21:
        *key = {EditKey::kClearLine};
        return true;
      case 1:
        *key = {EditKey::kHome};
        return true;
      case 5:
        *key = {EditKey::kEnd};
        return true;
      default:
        return false;
    }
  }
  if (c == 0) return false;
  // A character beyond the first plane comes as two surrogates.
  if (c >= 0xD800 && c < 0xDC00) {
    *pendingHigh = std::wstring(1, c);
    return false;
  }
  const std::wstring typed = *pendingHigh + c;
  pendingHigh->clear();
  *key = {EditKey::kText, narrowed(typed)};
  return true;
}

// Ctrl-C. The console gives it as a key when it passes keys as they are; a
// terminal under wine, and a console that processes it, send the event
// instead. Then, while an answer is read, it is put back as the key; at
// any other moment (a search, a save) it does nothing, as at a terminal.
HANDLE gInput = INVALID_HANDLE_VALUE;
std::atomic<bool> gReading{false};

BOOL WINAPI onInterrupt(DWORD event) {
  if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT) return FALSE;
  if (gReading) {
    INPUT_RECORD key{};
    key.EventType = KEY_EVENT;
    key.Event.KeyEvent.bKeyDown = TRUE;
    key.Event.KeyEvent.wRepeatCount = 1;
    key.Event.KeyEvent.wVirtualKeyCode = 'C';
    key.Event.KeyEvent.uChar.UnicodeChar = 3;
    key.Event.KeyEvent.dwControlKeyState = LEFT_CTRL_PRESSED;
    DWORD written = 0;
    WriteConsoleInputW(gInput, &key, 1, &written);
  }
  return TRUE;
}

}  // namespace

struct LineEditor::State {
  std::ostream* out = nullptr;
  HANDLE input = INVALID_HANDLE_VALUE;
  HANDLE output = INVALID_HANDLE_VALUE;
  DWORD inputMode = 0;
  DWORD outputMode = 0;
  Completer completer;
  std::string historyFile;
  std::map<char, std::vector<std::string>> histories;

  ~State() {
    SetConsoleCtrlHandler(onInterrupt, FALSE);
    SetConsoleMode(input, inputMode);
    SetConsoleMode(output, outputMode);
  }

  void show(std::string_view text) const {
    const std::wstring shown = widened(text);
    DWORD written = 0;
    WriteConsoleW(output, shown.data(), static_cast<DWORD>(shown.size()), &written, nullptr);
  }

  void remember(char kind, const std::string& answer) {
    std::vector<std::string>& kept = histories[kind];
    if (!kept.empty() && kept.back() == answer) return;
    kept.push_back(answer);
    if (kept.size() > kHistorySize) kept.erase(kept.begin());
  }

  Console::Reading read(std::string_view prompt, const AnswerKind& kind) {
    // Lines before the last go out as plain text; the last is the editor's.
    size_t lastLine = prompt.rfind('\n');
    lastLine = lastLine == std::string_view::npos ? 0 : lastLine + 1;
    *out << prompt.substr(0, lastLine) << std::flush;
    const char history = historyKindOf(kind);
    LineEditing edit(std::string(prompt.substr(lastLine)), histories[history],
                     [this, &kind](std::string_view typed) {
                       return completer ? completer(kind, typed) : std::vector<std::string>{};
                     });
    show(edit.start());
    std::wstring pendingHigh;
    gReading = true;
    while (edit.outcome() == LineEditing::kTyping) {
      INPUT_RECORD record{};
      DWORD got = 0;
      if (!ReadConsoleInputW(input, &record, 1, &got) || got == 0) {
        gReading = false;
        return {std::nullopt, false};
      }
      EditKey key{EditKey::kText};
      if (record.EventType == KEY_EVENT && keyOf(record.Event.KeyEvent, &pendingHigh, &key)) {
        show(edit.press(key));
      }
    }
    gReading = false;
    if (edit.outcome() != LineEditing::kAnswered) {
      return {std::nullopt, edit.outcome() == LineEditing::kCancelled};
    }
    std::string answer = edit.line();
    if (worthRemembering(kind, answer)) remember(history, answer);
    return {std::move(answer), false};
  }
};

std::unique_ptr<LineEditor> LineEditor::open(std::ostream& out, Completer completer,
                                             std::string historyFile) {
  auto state = std::make_unique<State>();
  state->out = &out;
  state->completer = std::move(completer);
  state->historyFile = std::move(historyFile);
  state->input = GetStdHandle(STD_INPUT_HANDLE);
  state->output = GetStdHandle(STD_OUTPUT_HANDLE);
  if (!GetConsoleMode(state->input, &state->inputMode) ||
      !GetConsoleMode(state->output, &state->outputMode)) {
    return nullptr;
  }
  // Keys one by one, Ctrl-C among them, and no echo: the editor draws the
  // line. Without VT sequences it could not redraw it: plain lines stay.
  const DWORD keys =
      state->inputMode & ~(ENABLE_LINE_INPUT | ENABLE_ECHO_INPUT | ENABLE_PROCESSED_INPUT |
                           ENABLE_WINDOW_INPUT | ENABLE_MOUSE_INPUT);
  if (!SetConsoleMode(state->output, state->outputMode | ENABLE_PROCESSED_OUTPUT |
                                         ENABLE_VIRTUAL_TERMINAL_PROCESSING) ||
      !SetConsoleMode(state->input, keys)) {
    SetConsoleMode(state->output, state->outputMode);
    return nullptr;
  }
  gInput = state->input;
  SetConsoleCtrlHandler(nullptr, FALSE);
  SetConsoleCtrlHandler(onInterrupt, TRUE);
  for (const HistoryEntry& entry : loadHistory(state->historyFile)) {
    const char kind = std::find(std::begin(kHistoryKinds), std::end(kHistoryKinds), entry.kind) !=
                              std::end(kHistoryKinds)
                          ? entry.kind
                          : 'a';
    state->remember(kind, entry.answer);
  }
  return std::make_unique<LineEditor>(std::move(state));
}

LineEditor::LineEditor(std::unique_ptr<State> state) : state_(std::move(state)) {}

Console::LineReader LineEditor::reader() {
  State* state = state_.get();
  return [state](std::string_view prompt, const AnswerKind& kind) {
    return state->read(prompt, kind);
  };
}

LineEditor::~LineEditor() {
  if (!state_ || state_->historyFile.empty()) return;
  std::vector<HistoryEntry> entries;
  for (char kind : kHistoryKinds) {
    for (const std::string& answer : state_->histories[kind]) entries.push_back({kind, answer});
  }
  saveHistory(state_->historyFile, entries);
}

}  // namespace brevane
