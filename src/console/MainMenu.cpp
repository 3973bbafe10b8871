#include "console/MainMenu.h"

#include <optional>
#include <ostream>
#include <string>
#include <string_view>

#include "console/CreateDialogue.h"
#include "console/ViewMenu.h"
#include "search/CalculateCommand.h"
#include "state/StateCommands.h"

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
    {"s", "(s)  to SAVE the state of the environment\n", runSaveCommand},
    {"ld", "(ld) to LOAD previous saved state\n", runLoadCommand},
    {"q", "(q)  to QUIT applicaion\n", runQuitCommand},
};

void writeBannerAndMenu(std::ostream& out) {
  out << "\nBREVANE: CONSOLE VERSION " << 0.1 << "\n\n"
      << "MAIN MENU: \n";
  for (const Command& command : kCommands) out << command.menuLine;
}

}  // namespace

int runMainMenu(Console& console, Controler& registry) {
  for (;;) {
    writeBannerAndMenu(console.out());
    std::optional<std::string> line = console.ask("\n>> ");
    if (!line) return 0;
    console.out() << "\n";
    const Command* chosen = nullptr;
    for (const Command& command : kCommands) {
      if (*line == command.text) chosen = &command;
    }
    if (chosen == nullptr) {
      console.out() << "invalid input\n";
    } else if (chosen->run(console, registry) == Flow::kStop) {
      return 0;
    }
  }
}

Flow runRemoveCommand(Console& console, Controler& registry) {
  std::optional<std::string> name = console.ask("name of data object you wish to remove: ");
  if (!name) return Flow::kStop;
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
