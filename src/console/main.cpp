// brevane: explore the volume budget of a stretch of shoreline, at the console.

#include <unistd.h>

#include <csignal>
#include <iostream>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "console/CommandLine.h"
#include "console/LineEditor.h"
#include "console/MainMenu.h"
#include "io/Console.h"
#include "registry/Controler.h"

int main(int argc, char** argv) {
  // Options (--help, --version) answer and end; without arguments the console runs.
  std::vector<std::string_view> args(argv + 1, argv + argc);
  if (std::optional<int> status = brevane::runCommandLine(args, std::cout, std::cerr)) {
    return *status;
  }
  // Past a file-size limit a write then fails with EFBIG and the program says
  // so, instead of being killed halfway through a search or a save.
  std::signal(SIGXFSZ, SIG_IGN);
  brevane::Console console(std::cin, std::cout);
  // A person at a terminal gets line editing; pipes and files get plain lines.
  std::unique_ptr<brevane::LineEditor> editor;
  if (isatty(STDIN_FILENO) && isatty(STDOUT_FILENO)) editor = brevane::LineEditor::open(std::cout);
  if (editor) console.useLineReader(editor->reader());
  brevane::Controler registry;
  return brevane::runMainMenu(console, registry);
}
