#include "cli/EditCommands.h"

#include <array>
#include <charconv>
#include <chrono>
#include <cstring>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "cli/Arguments.h"
#include "cli/StateChange.h"
#include "data/NameRule.h"
#include "data/TextRules.h"
#include "platform/Status.h"
#include "platform/System.h"
#include "registry/Controler.h"
#include "registry/Session.h"
#include "report/Notes.h"

namespace brevane::cli {

namespace {

// A whole signed 32-bit number, strictly: an optional minus sign and digits.
std::optional<int32_t> strictNumber(std::string_view text) {
  int32_t value = 0;
  const std::from_chars_result read =
      std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || read.ec != std::errc() || read.ptr != text.data() + text.size()) {
    return std::nullopt;
  }
  return value;
}

// The numbers of `text` separated by `separator`: `least` to `most` of them.
std::optional<std::vector<int32_t>> strictNumbers(std::string_view text, char separator,
                                                  size_t least, size_t most) {
  std::vector<int32_t> numbers;
  for (;;) {
    const size_t end = text.find(separator);
    const std::optional<int32_t> number = strictNumber(text.substr(0, end));
    if (!number) return std::nullopt;
    numbers.push_back(*number);
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  if (numbers.size() < least || numbers.size() > most) return std::nullopt;
  return numbers;
}

// One change an editing option asks for, checked.
struct Edit {
  enum class Kind { kDirection, kRange, kVolumes };
  Kind kind;
  RangeId range = RangeId::kR1;  // with kRange
  int32_t a = 0, b = 0, c = 0;   // low, high, step; or left, right, gross
  std::string_view direction;    // with kDirection: "r" or "l"
};

// The edits of `parsed`, in order; nullopt, with the usage error written,
// when a value is not right.
std::optional<std::vector<Edit>> editsOf(const Arguments& parsed, std::ostream& err) {
  std::vector<Edit> edits;
  for (const auto& edit : parsed.edits) {
    // Named, not bound: a lambda below uses them.
    const std::string& option = edit.first;
    const std::string& value = edit.second;
    const auto refuse = [&](const char* what) {
      usageError(err, "option '" + option + "' needs " + what + ", not '" + value + "'");
      return std::nullopt;
    };
    if (option == "--direction") {
      if (value != "r" && value != "l") return refuse("r or l");
      edits.push_back({Edit::Kind::kDirection, RangeId::kR1, 0, 0, 0, value == "r" ? "r" : "l"});
    } else if (option == "--volumes") {
      const std::optional<std::vector<int32_t>> v = strictNumbers(value, ',', 3, 3);
      if (!v) return refuse("LEFT,RIGHT,GROSS, three whole 32-bit numbers");
      edits.push_back({Edit::Kind::kVolumes, RangeId::kR1, (*v)[0], (*v)[1], (*v)[2], {}});
    } else if (const std::optional<RangeId> range = rangeForOption(option)) {
      const std::optional<std::vector<int32_t>> r = strictNumbers(value, ':', 2, 3);
      if (!r) return refuse("LOW:HIGH or LOW:HIGH:STEP, whole 32-bit numbers");
      edits.push_back(
          {Edit::Kind::kRange, *range, (*r)[0], (*r)[1], r->size() == 3 ? (*r)[2] : 1, {}});
    }
  }
  return edits;
}

// Applies `edits` to the object in `slot` as the create dialogue and the
// view's editing do, and writes the fill notes to `err`; for an object that
// had values before (`set`), also which slots a fill left as they were.
void apply(const std::vector<Edit>& edits, Controler& registry, int slot, bool hadValues,
           std::ostream& err) {
  for (const Edit& edit : edits) {
    switch (edit.kind) {
      case Edit::Kind::kDirection:
        registry.editDirectionAt(slot, edit.direction);
        break;
      case Edit::Kind::kVolumes:
        // Left, right, gross: stored as the create dialogue stores them.
        registry.editDataAt(slot, kVolumes, edit.a, edit.b, edit.c);
        break;
      case Edit::Kind::kRange: {
        registry.editDataAt(slot, indicatorOf(edit.range), edit.a, edit.b, edit.c);
        const AppData object = registry.copyOf(slot);
        const std::string note = fillNote(object, edit.range, edit.a, edit.b, edit.c);
        if (!note.empty()) err << note << "\n";
        const std::string kept =
            keptSlotsNote(object, edit.range, fillCount(edit.a, edit.b, edit.c), hadValues);
        if (!kept.empty()) err << kept << "\n";
        break;
      }
    }
  }
}

// The zero notes of the divisors that `edits` filled (all for a new object).
void noteZeros(const std::vector<Edit>& edits, const AppData& object, bool created,
               std::ostream& err) {
  for (RangeId divisor : {RangeId::kR1, RangeId::kL2}) {
    bool filled = created;
    for (const Edit& edit : edits) {
      filled = filled || (edit.kind == Edit::Kind::kRange && edit.range == divisor);
    }
    const std::string note = filled ? zeroNote(object, divisor) : "";
    if (!note.empty()) err << note << "\n";
  }
}

// What one edit command line asks for, checked before the file is read.
struct Request {
  std::string name;
  std::string newName;      // copy, rename
  std::vector<Edit> edits;  // new, set
};

// One edit command: what it takes and what it does to the loaded objects.
struct EditCommand {
  std::string_view word;
  size_t names;    // the words it needs: NAME, or NAME NEW
  bool addsAName;  // refuses a name that an object has: new's NAME, NEW otherwise
  // Makes the change to the object in `slot` (-1 for new) and answers what it did.
  std::string (*change)(Controler& registry, int slot, const Request& request, std::ostream& err);
};

std::string addObject(Controler& registry, int, const Request& request, std::ostream& err) {
  registry.newData(request.name, "r");
  const int slot = registry.lastSlot();
  apply(request.edits, registry, slot, false, err);
  noteZeros(request.edits, registry.copyOf(slot), true, err);
  return "added " + nameText(request.name);
}

std::string changeObject(Controler& registry, int slot, const Request& request, std::ostream& err) {
  apply(request.edits, registry, slot, true, err);
  noteZeros(request.edits, registry.copyOf(slot), false, err);
  return "changed " + nameText(request.name);
}

std::string copyObject(Controler& registry, int slot, const Request& request, std::ostream&) {
  registry.copyDataAt(slot, request.newName);
  return "copied " + nameText(request.name) + " to " + nameText(request.newName);
}

std::string renameObject(Controler& registry, int slot, const Request& request, std::ostream&) {
  registry.editNameAt(slot, request.newName);
  return "renamed " + nameText(request.name) + " to " + nameText(request.newName);
}

std::string removeObject(Controler& registry, int slot, const Request& request, std::ostream&) {
  registry.deleteDataAt(slot);
  return "removed " + nameText(request.name);
}

constexpr EditCommand kEditCommands[] = {
    {"new", 1, true, addObject},    {"set", 1, false, changeObject},
    {"copy", 2, true, copyObject},  {"rename", 2, true, renameObject},
    {"rm", 1, false, removeObject},
};

const EditCommand* editCommandNamed(std::string_view word) {
  for (const EditCommand& command : kEditCommands) {
    if (command.word == word) return &command;
  }
  return nullptr;
}

// The request of `parsed` for `command`; nullopt, with the usage error written.
std::optional<Request> requestOf(const EditCommand& command, const Arguments& parsed,
                                 std::ostream& err) {
  if (parsed.words.size() < command.names) {
    usageError(err, std::string(command.word) + (command.names == 2
                                                     ? " needs the name of an object and a new name"
                                                     : " needs the name of an object"));
    return std::nullopt;
  }
  std::optional<std::vector<Edit>> edits = editsOf(parsed, err);
  if (!edits) return std::nullopt;
  Request request{parsed.words[0], command.names == 2 ? parsed.words[1] : "", std::move(*edits)};
  // The name given; the one looked up may be any that a saved state holds.
  if (command.addsAName && !isAcceptedName(command.names == 2 ? request.newName : request.name)) {
    usageError(err, kNameRule);
    return std::nullopt;
  }
  return request;
}

}  // namespace

int runEditCommandLine(std::string_view word, const Arguments& parsed, std::ostream& err) {
  const EditCommand* command = editCommandNamed(word);
  if (command == nullptr) return usageError(err, "unknown command '" + std::string(word) + "'");
  const std::string& file = parsed.stateFile;
  const std::optional<Request> request = requestOf(*command, parsed, err);
  if (!request) return kUsageError;
  const bool creates = command->change == addObject;

  const std::string& added = creates ? request->name : request->newName;
  std::string done;
  // From the read to the rename, no other command changes the file; a
  // missing file is no object yet, for new alone.
  const std::optional<size_t> saved = changeSavedState(
      file, creates ? ChangeFrom::kSavedStateOrNone : ChangeFrom::kSavedState,
      [&](Controler& objects) {
        const int slot = objects.slotOf(request->name);
        if (!creates && slot < 0) return refuseMissing(objects, request->name, file, err);
        if (command->addsAName) {
          if (Status free = requireFreeName(objects, added, file, err); !free.ok()) return free;
        }
        done = command->change(objects, slot, *request, err);
        return Status();
      },
      err);
  if (!saved) return kFailed;
  err << "brevane: " << done << heldText(*saved, file) << "\n";
  return 0;
}

}  // namespace brevane::cli
