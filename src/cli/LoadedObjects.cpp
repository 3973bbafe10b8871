/*
 * Loads objects from the saved-state file for the commands that search them, and words the errors
 * when that fails. A single name is found by scanning the file with a visitor that keeps one
 * record; a second scan, made only when the name is missing, looks for a near one to suggest. A
 * family is gathered either from the whole file or name by name, and each member is paired with
 * the reason it cannot be searched, if it has one.
 */
#include "cli/LoadedObjects.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <ostream>

#include "data/TextRules.h"
#include "platform/System.h"
#include "registry/FamilyComparison.h"
#include "registry/NearestCandidate.h"
#include "registry/Session.h"
#include "report/Notes.h"
#include "state/SavedStateFile.h"

namespace brevane::cli {

namespace {

// Keeps the first record of one name.
class FirstNamed : public SavedStateScanner::Visitor {
 public:
  explicit FirstNamed(const std::string& name) : name_(name) {}
  // Once a record is taken, later ones of the same name are turned down, so a duplicate in the
  // file cannot replace the first.
  bool wants(size_t, std::string_view name) override { return !found_ && name == name_; }
  void take(const ObjectValues& values) override {
    found_ = true;
    object_ = AppData(values);
  }
  bool found() const { return found_; }
  const AppData& object() const { return object_; }

 private:
  // Held by reference: the string given to the constructor must outlive the scan.
  const std::string& name_;
  bool found_ = false;
  AppData object_;
};

// The stored name nearest to a missing one: looked for only once the name
// is known to be missing, as comparing every name loosely would cost a found
// one a fifth of its time.
class NearestStored : public SavedStateScanner::Visitor {
 public:
  explicit NearestStored(const std::string& name) : nearest_(name, kNameSlipEdits) {}
  bool wants(size_t, std::string_view name) override {
    // Weighing the name is all the work; the answer is no for every record, so none is asked for.
    nearest_.consider(name);
    return false;
  }
  /// That name, or empty.
  const std::string& meant() const { return nearest_.meant(); }

 private:
  NearestCandidate nearest_;
};

// Answers whether `status` is a success, and writes the error when it is not.
bool loaded(const std::string& file, const Status& status, std::ostream& err) {
  if (!status.ok()) sayCannotLoad(file, status, err);
  return status.ok();
}

}  // namespace

void sayCannotLoad(const std::string& file, const Status& status, std::ostream& err) {
  if (status.error() != ENOENT) {
    err << "brevane: cannot load " << visibleText(file) << ": " << status.reason() << "\n";
    return;
  }
  // Not a failure of the file: there is none yet.
  err << "brevane: no saved state here yet: " << visibleText(file) << ": " << status.reason()
      << "; brevane new NAME" << (file == kSavedStateFileName ? "" : " -s " + visibleText(file))
      << " makes one\n";
}

std::optional<AppData> loadFirstNamed(const std::string& file, const std::string& name,
                                      std::ostream& err) {
  FirstNamed first(name);
  if (!loaded(file, scanSavedStateFile(file, first), err)) return std::nullopt;
  if (!first.found()) {
    // A file changed since gives no suggestion, not a second message.
    NearestStored meant(name);
    const bool looked = scanSavedStateFile(file, meant).ok();
    err << "brevane: no object named " << nameText(name) << " in " << visibleText(file)
        << (!looked || meant.meant().empty() ? ""
                                             : "; did you mean " + nameText(meant.meant()) + "?")
        << "\n";
    return std::nullopt;
  }
  return first.object();
}

// The status is set to failure before anything is tried and is not cleared on success, so it means
// something only when the result is empty. Missing words turn it into the usage error's status.
std::optional<AppData> searchableObject(const Arguments& parsed, const char* command,
                                        const char* verb, std::ostream& err, int* status) {
  *status = kFailed;
  if (parsed.words.empty()) {
    *status = usageError(err, std::string(command) + " needs the name of an object");
    return std::nullopt;
  }
  const std::string& name = parsed.words.front();
  std::optional<AppData> object = loadFirstNamed(parsed.stateFile, name, err);
  if (!object) return std::nullopt;
  // Checked before any search starts, since both ranges are divisors and a single 0 in either
  // would divide by zero.
  if (!object->canCalculate()) {
    err << "brevane: cannot " << verb << " " << nameText(name)
        << ": R1 and L2 must hold no 0 (division by zero)\n";
    return std::nullopt;
  }
  return object;
}

bool Family::anySkipped() const {
  return std::any_of(refusals.begin(), refusals.end(),
                     [](const std::string& refusal) { return !refusal.empty(); });
}

// The status follows the stage reached: usage error while the words are checked, failure from the
// first read on. As it still says failure when a family is returned, callers must test the result
// first.
std::optional<Family> familyOf(const Arguments& parsed, std::ostream& err, int* status) {
  *status = kUsageError;
  if (parsed.all && !parsed.words.empty()) {
    usageError(err, "--all takes no names");
    return std::nullopt;
  }
  for (size_t n = 0; n < parsed.words.size(); ++n) {
    // Looks for the word among those before it; not found gives the end of that stretch, position
    // n. For "a b a", n = 2 finds position 0, which is not 2, so the name is refused.
    if (std::find(parsed.words.begin(), parsed.words.begin() + static_cast<std::ptrdiff_t>(n),
                  parsed.words[n]) != parsed.words.begin() + static_cast<std::ptrdiff_t>(n)) {
      usageError(err, "the name " + nameText(parsed.words[n]) + " is given twice");
      return std::nullopt;
    }
  }
  *status = kFailed;
  std::vector<AppData> family;
  if (parsed.all) {
    if (!loaded(parsed.stateFile, readSavedStateFile(parsed.stateFile, &family), err)) {
      return std::nullopt;
    }
  } else {
    // Each name scans the file anew, and the first one missing ends the whole family. The members
    // keep the order of the command line.
    for (const std::string& name : parsed.words) {
      std::optional<AppData> object = loadFirstNamed(parsed.stateFile, name, err);
      if (!object) return std::nullopt;
      family.push_back(std::move(*object));
    }
  }
  Family named;
  // Both lists grow together, so refusal n belongs to member n and an empty one means it can be
  // searched. The name is printed before the object is moved away.
  for (AppData& object : family) {
    // One that cannot be searched is named; the others are still written.
    std::string refusal = searchRefusal(object);
    if (!refusal.empty())
      err << "brevane: skipped " << nameText(object.getName()) << ": " << refusal << "\n";
    named.refusals.push_back(std::move(refusal));
    named.members.push_back(std::move(object));
  }
  return named;
}

LockWaitNotice commandLineWaitNotice(std::ostream& err) {
  LockWaitNotice notice;
  // With standard error at a terminal the delay is a second, so a short wait can pass unmentioned;
  // otherwise it is zero.
  notice.after = std::chrono::milliseconds(isTerminal(2) ? 1000 : 0);
  // Keeps a reference to the stream, which must outlive the notice. The line is flushed at once,
  // so it can be read while the wait goes on.
  notice.say = [&err](const std::string& folder) {
    err << "brevane: " << lockWaitText(folder) << std::endl;
  };
  return notice;
}

}  // namespace brevane::cli
