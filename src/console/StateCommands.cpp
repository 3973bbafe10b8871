#include "console/StateCommands.h"

#include <ostream>
#include <string>
#include <vector>

#include "state/SavedStateFile.h"
#include "state/SavedStateFormat.h"

namespace brevane {

namespace {

// Remembers the saved-state file as it is now, after this run loaded or saved it.
void remember(SavedStateWatch* watch) {
  if (watch != nullptr) watch->lastSeen = identityOf(kSavedStateFileName);
}

}  // namespace

bool SavedStateWatch::knowsTheFile() const {
  const std::optional<FileIdentity> now = identityOf(kSavedStateFileName);
  return !now || (lastSeen && now->unchangedFrom(*lastSeen));
}

std::string objectCount(size_t count) {
  return std::to_string(count) + (count == 1 ? " object" : " objects");
}

std::optional<size_t> savedObjectCount() {
  // Counts the records without keeping them.
  class CountRecords : public SavedStateScanner::Visitor {
   public:
    bool wants(size_t, std::string_view) override {
      ++count;
      return false;
    }
    size_t count = 0;
  } records;
  if (!scanSavedStateFile(kSavedStateFileName, records).ok()) return std::nullopt;
  return records.count;
}

Flow runSaveCommand(Console& console, Controler& registry, SavedStateWatch* watch) {
  const std::string file = kSavedStateFileName;
  if (registry.saveState() != 1) {
    console.out() << "could not save state to " << file << "\n\n";
    console.note("note: " + file + ": " + registry.fileProblem());
    return Flow::kContinue;
  }
  remember(watch);
  console.note("note: saved " + objectCount(static_cast<size_t>(registry.getCount())) + " to " +
               file);
  return Flow::kContinue;
}

Flow runLoadCommand(Console& console, Controler& registry, SavedStateWatch* watch) {
  const std::string file = kSavedStateFileName;
  if (registry.loadState() == 1) {
    remember(watch);
    // "envioronment" is the message's own spelling: keep it.
    console.out() << "previous envioronment state has been loaded.\n\n";
    console.note("note: loaded " + objectCount(static_cast<size_t>(registry.getCount())) +
                 " from " + file);
  } else {
    console.out() << "Error loading previous state. \n\n";
    console.note("note: " + file + ": " + registry.fileProblem());
  }
  return Flow::kContinue;
}

}  // namespace brevane
