// brevane: explore the volume budget of a stretch of shoreline, at the console
// or from the command line.

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <new>
#include <optional>
#include <string_view>
#include <vector>

#include "cli/CommandLine.h"
#include "console/Completion.h"
#include "console/Console.h"
#include "console/LineEditor.h"
#include "console/MainMenu.h"
#include "platform/FileReplacement.h"
#include "platform/Status.h"
#include "platform/System.h"
#include "registry/Controler.h"

namespace {

// Memory ran out: the program cannot go on, and must leave no file half
// made. What was being written goes (the old files stay whole), one message
// says why, and the status is a failure's.
[[noreturn]] void endOutOfMemory() {
  brevane::removeLiveTemporaries();
  static constexpr char kMessage[] = "brevane: out of memory\n";
  [[maybe_unused]] const auto written = write(2, kMessage, sizeof kMessage - 1);
  _exit(1);
}

// Standard output could not take what was written (a full disk, /dev/full,
// a closed descriptor): one message, and the status of a failure.
int writeError() {
  std::cerr << "brevane: write error: " << brevane::errorText(errno != 0 ? errno : EIO) << "\n";
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  // Bytes pass as they are; past a file-size limit a write fails with EFBIG
  // and the program says so, instead of being killed halfway through.
  brevane::prepareStandardStreams();
  std::set_new_handler(endOutOfMemory);
  // Options and commands answer and end; without arguments the console runs.
  const std::vector<std::string> given = brevane::programArguments(argc, argv);
  const std::vector<std::string_view> args(given.begin(), given.end());
  if (std::optional<int> status = brevane::cli::runCommandLine(args, std::cout, std::cerr)) {
    return std::cout ? *status : writeError();
  }
  brevane::Console console(std::cin, std::cout);
  brevane::Controler registry;
  // A person at a terminal gets line editing, cancelling, completion and the
  // guards of unsaved work; pipes and files get plain lines, as always.
  std::unique_ptr<brevane::LineEditor> editor;
  if (brevane::isTerminal(0) && brevane::isTerminal(1)) {
    console.setInteractive(true);
    // Ctrl-C while an answer is read reaches the editor as a key and cancels;
    // at any other moment (a search, a save) it must not end the program.
    brevane::ignoreInterrupts();
    editor = brevane::LineEditor::open(
        std::cout,
        [&registry](const brevane::AnswerKind& kind, std::string_view typed) {
          return brevane::completionsFor(kind, typed, registry);
        },
        brevane::historyFilePath());
  }
  if (editor) console.useLineReader(editor->reader());
  // Notes for a person go to standard error, when it is a terminal.
  if (brevane::isTerminal(2)) console.useNotes(&std::cerr);
  const int status = brevane::runMainMenu(console, registry);
  // The editor puts the terminal back and keeps the history.
  editor.reset();
  std::cout.flush();
  if (!std::cout) std::exit(writeError());
  // The registry's objects end with the process: freeing 200,000 of them one
  // by one would take milliseconds that the end of the process does at once.
  std::exit(status);
}
