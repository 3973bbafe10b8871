#include "console/MainMenu.h"

#include <array>
#include <ctime>
#include <iterator>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

#include "console/CalculateCommand.h"
#include "console/CreateDialogue.h"
#include "console/Notes.h"
#include "console/StateCommands.h"
#include "console/ViewMenu.h"
#include "io/FileIdentity.h"
#include "io/TextRules.h"
#include "state/SavedStateFormat.h"

namespace brevane {

namespace {

Flow runQuitCommand(Console&, Controler&) {
  return Flow::kStop;
}

struct Command {
  std::string_view text;      ///< the whole command line that selects it
  std::string_view menuLine;  ///< its line in the main menu
  Flow (*run)(Console&, Controler&);
};

// The main menu, in the order it is shown. "applicaion" is the menu's own
// spelling: keep it.
constexpr Command kCommands[] = {
    {"c", "(c)  to Create a new data object\n", runCreateDialogue},
    {"v", "(v)  to VIEW a data object - view and edit data\n", runViewMenu},
    {"r", "(r)  to REMOVE a data object\n", runRemoveCommand},
    {"ls", "(ls) to LIST all data objects\n", runListCommand},
    {"cl", "(cl) to Calculate budget data\n", runCalculateCommand},
    {"s", "(s)  to SAVE the state of the environment\n", nullptr},  // run with the watch below
    {"ld", "(ld) to LOAD previous saved state\n", nullptr},
    {"q", "(q)  to QUIT applicaion\n", runQuitCommand},
};

// The commands, for completing a command line.
constexpr auto kCommandWords = [] {
  std::array<std::string_view, std::size(kCommands)> words{};
  for (size_t n = 0; n < words.size(); ++n) words[n] = kCommands[n].text;
  return words;
}();
constexpr AnswerKind kCommandLine = {AnswerKind::kWords, kCommandWords};

void writeBannerAndMenu(std::ostream& out) {
  out << "\nBREVANE: CONSOLE VERSION " << 0.1 << "\n\n"
      << "MAIN MENU: \n";
  for (const Command& command : kCommands) out << command.menuLine;
}

// At a terminal, "q" and "ld" with unsaved changes only warn, once: the same
// command given as the very next one goes ahead.
bool warnedBeforeLosingChanges(Console& console, const Controler& registry,
                               std::string_view command, std::string_view* warned) {
  if (!console.interactive() || !registry.hasUnsavedChanges() || *warned == command) {
    return false;
  }
  *warned = command;
  const std::string count = objectCount(static_cast<size_t>(registry.getCount()));
  if (command == "q") {
    console.note("There are unsaved changes (" + count +
                 "). Type s to save them, or q again to quit without saving.");
  } else {
    console.note("Loading replaces the " + count +
                 " here, which have unsaved changes. Type ld again to load anyway.");
  }
  return true;
}

// At a terminal, "s" over a saved state that this run neither loaded nor
// saved as it now is only warns, once, as "q" and "ld" do.
bool warnedBeforeReplacingTheSavedState(Console& console, const Controler& registry,
                                        const SavedStateWatch& watch, std::string_view* warned) {
  if (!console.interactive() || *warned == "s" || watch.knowsTheFile()) return false;
  const std::optional<size_t> saved = savedObjectCount();
  if (!saved || *saved == 0) return false;
  *warned = "s";
  const std::string file = kSavedStateFileName;
  console.note(file + " holds " + objectCount(*saved) +
               " that are not loaded here; saving replaces them with the " +
               objectCount(static_cast<size_t>(registry.getCount())) +
               " here. Type s again to save anyway.");
  return true;
}

// At the start, a person is told of the saved objects waiting in this folder.
void noteSavedStateHere(Console& console) {
  if (!console.takesNotes()) return;
  const std::optional<FileIdentity> file = identityOf(kSavedStateFileName);
  if (!file) return;
  const std::optional<size_t> saved = savedObjectCount();
  if (!saved || *saved == 0) return;
  console.note("note: " + std::string(kSavedStateFileName) + " here holds " + objectCount(*saved) +
               ", saved " + localTimeText(file->modified.tv_sec) + "; type ld to load them");
}

}  // namespace

int runMainMenu(Console& console, Controler& registry) {
  std::string_view warned;  // the command that the last pass warned about
  SavedStateWatch watch;
  noteSavedStateHere(console);
  for (;;) {
    writeBannerAndMenu(console.out());
    std::optional<std::string> line = console.ask("\n>> ", kCommandLine);
    // Ctrl-C at a terminal drops the typed text and asks again.
    while (!line && console.cancelled()) line = console.ask("\n>> ", kCommandLine);
    if (!line) {
      if (warnedBeforeLosingChanges(console, registry, "q", &warned)) continue;
      return 0;
    }
    console.out() << "\n";
    const Command* chosen = nullptr;
    for (const Command& command : kCommands) {
      if (*line == command.text) chosen = &command;
    }
    if (chosen == nullptr) {
      console.out() << "invalid input\n";
      warned = {};
      continue;
    }
    if ((chosen->text == "q" || chosen->text == "ld") &&
        warnedBeforeLosingChanges(console, registry, chosen->text, &warned)) {
      continue;
    }
    if (chosen->text == "s" &&
        warnedBeforeReplacingTheSavedState(console, registry, watch, &warned)) {
      continue;
    }
    warned = {};
    // "s" and "ld" keep track of the saved-state file for the guard above.
    const Flow flow = chosen->text == "s"    ? runSaveCommand(console, registry, &watch)
                      : chosen->text == "ld" ? runLoadCommand(console, registry, &watch)
                                             : chosen->run(console, registry);
    if (flow == Flow::kStop) return 0;
    // After Ctrl-C the cursor still stands after the dropped text.
    if (flow == Flow::kCancelled)
      console.note(console.cancelled() ? "\n(cancelled)" : "(cancelled)");
  }
}

Flow runRemoveCommand(Console& console, Controler& registry) {
  std::optional<std::string> name =
      console.ask("name of data object you wish to remove: ", {AnswerKind::kObjectName});
  if (!name) return abandon(console);
  if (console.takesNotes()) console.note(missingNameNote(registry, *name));
  if (registry.deleteData(*name) == -1) {
    console.out() << "could not find a data object named " << *name << "\n";
  }
  return Flow::kContinue;
}

Flow runListCommand(Console& console, Controler& registry) {
  console.out() << registry.viewDataList();
  return Flow::kContinue;
}

}  // namespace brevane
