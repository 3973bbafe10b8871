/*
 * Runs a caller's change through one Session and turns the stage it ended at into either a count
 * or a message on err. The helpers below are meant for use inside that change: refuseChange prints
 * the message and returns it as a refused Status, and refuseMissing and requireFreeName build on
 * it.
 */
#include "cli/StateChange.h"

#include <ostream>
#include <vector>

#include "cli/Arguments.h"
#include "cli/LoadedObjects.h"
#include "data/TextRules.h"
#include "report/Notes.h"

namespace brevane::cli {

std::optional<size_t> changeSavedState(const std::string& file, ChangeFrom from,
                                       const ObjectsChange& change, std::ostream& err) {
  Controler registry;
  Session session(registry, file);
  session.sayWhileWaiting(commandLineWaitNotice(err));
  const ChangeOutcome outcome = session.change(from, change);
  // For messages only; the session and sayCannotLoad take the name as given.
  const std::string shownFile = visibleText(file);
  switch (outcome.stage) {
    case ChangeOutcome::Stage::kSaved:
      return outcome.saved;
    case ChangeOutcome::Stage::kLock:
      err << "brevane: cannot lock " << shownFile << ": " << errorText(outcome.status.error())
          << "\n";
      break;
    case ChangeOutcome::Stage::kLoad:
      sayCannotLoad(file, outcome.status, err);
      break;
    // Silent because a refusal made through refuseChange is already on err; printing the reason
    // here would say it twice.
    case ChangeOutcome::Stage::kChange:
      break;
    case ChangeOutcome::Stage::kSave:
      // What the reader would refuse is said as it is; a failed write with its file.
      if (outcome.status.isRefusal()) {
        err << "brevane: " << outcome.status.reason() << "\n";
      } else {
        err << "brevane: could not write " << shownFile << ": " << outcome.status.reason() << "\n";
      }
      break;
  }
  return std::nullopt;
}

Status refuseChange(std::ostream& err, const std::string& message) {
  err << "brevane: " << message << "\n";
  return Status::refused(message);
}

Status refuseMissing(const Controler& objects, const std::string& name, const std::string& file,
                     std::ostream& err) {
  // Every name in the registry is collected, as didYouMean picks its suggestion from this list.
  std::vector<std::string> names;
  for (int slot = 0; slot < objects.getCount(); ++slot) names.push_back(objects.nameAt(slot));
  return refuseChange(err, "no object named " + nameText(name) + " in " + visibleText(file) +
                               didYouMean(name, names));
}

Status requireFreeName(const Controler& objects, const std::string& name, const std::string& file,
                       std::ostream& err) {
  // A negative slot means the name is free; slot 0 is a real object, so it counts as taken.
  if (objects.slotOf(name) < 0) return {};
  return refuseChange(err, "an object named " + nameText(name) + " exists in " + visibleText(file));
}

std::string heldText(size_t objects, const std::string& file) {
  return " (" + objectCount(objects) + " in " + visibleText(file) + ")";
}

}  // namespace brevane::cli
