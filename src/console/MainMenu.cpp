#include "console/MainMenu.h"

#include <array>
#include <cerrno>
#include <chrono>
#include <ctime>
#include <iterator>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

#include "console/CalculateCommand.h"
#include "console/CreateDialogue.h"
#include "console/StateCommands.h"
#include "console/ViewMenu.h"
#include "data/TextRules.h"
#include "platform/FileIdentity.h"
#include "registry/NearestCandidate.h"
#include "report/Notes.h"

namespace brevane {

namespace {

// What the guards remember between passes: the command that the last pass
// warned about, so that the same command given again goes ahead.
struct Warned {
  std::string_view command;
};

// A guard answers true when it warned (or was cancelled) instead of letting
// its command run.
using Guard = bool (*)(Console&, Session&, std::string_view command, Warned&);

// At a terminal, "q" and "ld" with unsaved changes only warn, once: the same
// command given as the very next one goes ahead. With no object here, what
// is unsaved is a removal: "ld" loses nothing, and "q" warns only while the
// saved state still holds what was removed.
bool warnBeforeLosingChanges(Console& console, Session& session, std::string_view command,
                             Warned& warned) {
  const Controler& registry = session.registry();
  if (!console.interactive() || !registry.hasUnsavedChanges() || warned.command == command) {
    return false;
  }
  const size_t objects = static_cast<size_t>(registry.getCount());
  if (objects == 0) {
    const size_t saved = command == "q" ? session.savedObjectCount().value_or(0) : 0;
    if (saved == 0) return false;
    warned.command = command;
    console.note("There are unsaved changes: " + session.stateFile() + " holds " +
                 objectCount(saved) + (saved == 1 ? " that is" : " that are") +
                 " no longer here. Type s to save without " + (saved == 1 ? "it" : "them") +
                 ", or q again to quit without saving.");
    return true;
  }
  warned.command = command;
  const std::string count = objectCount(objects);
  if (command == "q") {
    console.note("There are unsaved changes (" + count +
                 "). Type s to save them, or q again to quit without saving.");
  } else {
    console.note("Loading replaces the " + count + " here, which " +
                 (objects == 1 ? "has" : "have") +
                 " unsaved changes. Type ld again to load anyway.");
  }
  return true;
}

// At a terminal, "s" over a saved state that this run neither loaded nor
// saved as it now is only warns, once, as "q" and "ld" do. The file is
// looked at under the lock, which the save then keeps: an edit of another
// program that held the lock meanwhile is seen too, not undone.
bool warnBeforeReplacingTheSavedState(Console& console, Session& session, std::string_view command,
                                      Warned& warned) {
  if (!console.interactive() || warned.command == command) return false;
  // A failure to lock is the save's to report.
  if (const Status held = session.hold(); !held.ok()) {
    if (held.error() != ECANCELED) return false;
    console.note("(cancelled)");
    return true;
  }
  if (session.knowsTheFile()) return false;
  const std::optional<size_t> saved = session.savedObjectCount();
  if (!saved || *saved == 0) return false;
  session.release();
  warned.command = command;
  console.note(session.stateFile() + " holds " + objectCount(*saved) + " that " +
               (*saved == 1 ? "is" : "are") + " not loaded here; saving replaces " +
               (*saved == 1 ? "it" : "them") + " with the " +
               objectCount(static_cast<size_t>(session.registry().getCount())) +
               " here. Type s again to save anyway.");
  return true;
}

Flow runQuitCommand(Console&, Session&) {
  return Flow::kStop;
}

// The commands that need only the registry, as the table runs them.
template <Flow (*run)(Console&, Controler&)>
Flow onRegistry(Console& console, Session& session) {
  return run(console, session.registry());
}

struct Command {
  std::string_view text;      ///< the whole command line that selects it
  std::string_view menuLine;  ///< its line in the main menu
  Flow (*run)(Console&, Session&);
  Guard guard;  ///< asked first at every pass; none when null
};

// The main menu, in the order it is shown. "applicaion" is the menu's own
// spelling: keep it.
constexpr Command kCommands[] = {
    {"c", "(c)  to Create a new data object\n", onRegistry<runCreateDialogue>, nullptr},
    {"v", "(v)  to VIEW a data object - view and edit data\n", onRegistry<runViewMenu>, nullptr},
    {"r", "(r)  to REMOVE a data object\n", onRegistry<runRemoveCommand>, nullptr},
    {"ls", "(ls) to LIST all data objects\n", onRegistry<runListCommand>, nullptr},
    {"cl", "(cl) to Calculate budget data\n", onRegistry<runCalculateCommand>, nullptr},
    {"s", "(s)  to SAVE the state of the environment\n", runSaveCommand,
     warnBeforeReplacingTheSavedState},
    {"ld", "(ld) to LOAD previous saved state\n", runLoadCommand, warnBeforeLosingChanges},
    {"q", "(q)  to QUIT applicaion\n", runQuitCommand, warnBeforeLosingChanges},
};

// The end of the input quits as "q" does, guard and all.
constexpr const Command& kQuit = kCommands[std::size(kCommands) - 1];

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

bool guarded(const Command& command, Console& console, Session& session, Warned& warned) {
  return command.guard != nullptr && command.guard(console, session, command.text, warned);
}

// At the start, a person is told of the saved objects waiting in this folder.
void noteSavedStateHere(Console& console, const Session& session) {
  if (!console.takesNotes()) return;
  const std::optional<FileIdentity> file = identityOf(session.stateFile());
  if (!file) return;
  const std::optional<size_t> saved = session.savedObjectCount();
  if (!saved || *saved == 0) return;
  console.note("note: " + session.stateFile() + " here holds " + objectCount(*saved) + ", saved " +
               localTimeText(static_cast<std::time_t>(file->modifiedSeconds)) +
               "; type ld to load " + (*saved == 1 ? "it" : "them"));
}

}  // namespace

int runMainMenu(Console& console, Controler& registry) {
  Session session(registry);
  // "s" and "ld" wait for a command line's edit; at a terminal, not without a
  // word, and Ctrl-C ends the wait.
  LockWaitNotice notice;
  if (console.takesNotes()) {
    notice.after = std::chrono::milliseconds(1000);
    notice.say = [&console](const std::string& folder) {
      console.note("note: " + lockWaitText(folder));
    };
  }
  notice.cancellable = console.interactive();
  session.sayWhileWaiting(std::move(notice));
  return runMainMenu(console, session);
}

int runMainMenu(Console& console, Session& session) {
  static_assert(kQuit.run == runQuitCommand);
  Warned warned;
  noteSavedStateHere(console, session);
  for (;;) {
    writeBannerAndMenu(console.out());
    std::optional<std::string> line = console.ask("\n>> ", kCommandLine);
    // Ctrl-C at a terminal drops the typed text and asks again.
    while (!line && console.cancelled()) line = console.ask("\n>> ", kCommandLine);
    if (!line) {
      if (guarded(kQuit, console, session, warned)) continue;
      return 0;
    }
    console.out() << "\n";
    const Command* chosen = nullptr;
    for (const Command& command : kCommands) {
      if (*line == command.text) chosen = &command;
    }
    if (chosen == nullptr) {
      console.out() << "invalid input\n";
      // At a terminal, a slip of one edit gets the command meant.
      if (console.takesNotes()) {
        const std::string meant = nearestCandidate(*line, kCommandWords, 1);
        if (!meant.empty()) console.note("note: did you mean " + meant + "?");
      }
      warned = {};
      continue;
    }
    if (guarded(*chosen, console, session, warned)) continue;
    warned = {};
    const Flow flow = chosen->run(console, session);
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
