/*
 * Runs the session's save or load and turns its Status into console output. A cancelled run
 * returns kCancelled with nothing printed here, while success and failure both return kContinue,
 * so the caller can tell only cancellation apart.
 */
#include "console/StateCommands.h"

#include <cerrno>
#include <ostream>
#include <string>

#include "report/Notes.h"

namespace brevane {

Flow runSaveCommand(Console& console, Session& session) {
  const std::string& file = session.stateFile();
  const Status saved = session.save();
  // The lock its guard may have taken goes with the save.
  session.release();
  // Tested ahead of ok(), so a cancellation never reaches the failure message below.
  if (saved.error() == ECANCELED) return Flow::kCancelled;
  if (!saved.ok()) {
    console.out() << "could not save state to " << file << "\n\n";
    console.note("note: " + file + ": " + saved.reason());
    return Flow::kContinue;
  }
  console.note("note: saved " + objectCount(static_cast<size_t>(session.registry().getCount())) +
               " to " + file);
  return Flow::kContinue;
}

Flow runLoadCommand(Console& console, Session& session) {
  const std::string& file = session.stateFile();
  const Status loaded = session.load();
  if (loaded.error() == ECANCELED) return Flow::kCancelled;
  if (loaded.ok()) {
    // "envioronment" is the message's own spelling: keep it.
    console.out() << "previous envioronment state has been loaded.\n\n";
    // Counted after the load, so the number is what the registry holds now, not what it held
    // before.
    console.note("note: loaded " + objectCount(static_cast<size_t>(session.registry().getCount())) +
                 " from " + file);
  } else {
    console.out() << "Error loading previous state. \n\n";
    console.note("note: " + file + ": " + loaded.reason());
  }
  return Flow::kContinue;
}

}  // namespace brevane
