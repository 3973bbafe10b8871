#include "console/StateCommands.h"

#include <ostream>

#include "state/SavedStateFormat.h"

namespace brevane {

Flow runSaveCommand(Console& console, Controler& registry) {
  if (registry.saveState() != 1) {
    console.out() << "could not save state to " << kSavedStateFileName << "\n\n";
  }
  return Flow::kContinue;
}

Flow runLoadCommand(Console& console, Controler& registry) {
  if (registry.loadState() == 1) {
    // "envioronment" is the message's own spelling: keep it.
    console.out() << "previous envioronment state has been loaded.\n\n";
  } else {
    console.out() << "Error loading previous state. \n\n";
  }
  return Flow::kContinue;
}

}  // namespace brevane
