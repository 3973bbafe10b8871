#include "cli/EditCommands.h"

#include <array>
#include <charconv>
#include <cstring>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "cli/Arguments.h"
#include "console/Notes.h"
#include "console/StateCommands.h"
#include "io/FileIdentity.h"
#include "io/FolderLock.h"
#include "io/OutputFile.h"
#include "state/SavedStateFile.h"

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
  int indicator;          // a range, kVolumes, or 0 for the direction
  int32_t a, b, c;        // low, high, step; or left, right, gross
  std::string direction;  // with indicator 0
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
      edits.push_back({0, 0, 0, 0, value});
    } else if (option == "--volumes") {
      const std::optional<std::vector<int32_t>> v = strictNumbers(value, ',', 3, 3);
      if (!v) return refuse("LEFT,RIGHT,GROSS, three whole 32-bit numbers");
      edits.push_back({kVolumes, (*v)[0], (*v)[1], (*v)[2], ""});
    } else {
      const std::optional<std::vector<int32_t>> r = strictNumbers(value, ':', 2, 3);
      if (!r) return refuse("LOW:HIGH or LOW:HIGH:STEP, whole 32-bit numbers");
      const int indicator = option == "--r1"   ? kR1
                            : option == "--r2" ? kR2
                            : option == "--l1" ? kL1
                                               : kL2;
      edits.push_back({indicator, (*r)[0], (*r)[1], r->size() == 3 ? (*r)[2] : 1, ""});
    }
  }
  return edits;
}

// Applies `edits` to `object` as the create dialogue and the view's editing
// do, and writes the fill notes to `err`.
void apply(const std::vector<Edit>& edits, AppData& object, std::ostream& err) {
  for (const Edit& edit : edits) {
    if (edit.indicator == 0) {
      object.setDirection(edit.direction);
    } else if (edit.indicator == kVolumes) {
      // Left, right, gross: stored as the create dialogue stores them.
      object.setData(kVolumes, edit.a, edit.b, edit.c);
    } else {
      object.setData(edit.indicator, edit.a, edit.b, edit.c);
      const std::string note = fillNote(object, edit.indicator, edit.a, edit.b, edit.c);
      if (!note.empty()) err << note << "\n";
    }
  }
}

// The zero notes of the divisors that `edits` filled (all for a new object).
void noteZeros(const std::vector<Edit>& edits, const AppData& object, bool created,
               std::ostream& err) {
  for (int indicator : {kR1, kL2}) {
    bool filled = created;
    for (const Edit& edit : edits) filled = filled || edit.indicator == indicator;
    const std::string note = filled ? zeroNote(object, indicator) : "";
    if (!note.empty()) err << note << "\n";
  }
}

bool hasObjectNamed(const std::vector<AppData>& objects, const std::string& name) {
  for (const AppData& object : objects) {
    if (object.getName() == name) return true;
  }
  return false;
}

size_t slotNamed(const std::vector<AppData>& objects, const std::string& name) {
  for (size_t slot = 0; slot < objects.size(); ++slot) {
    if (objects[slot].getName() == name) return slot;
  }
  return objects.size();
}

}  // namespace

bool isEditCommand(std::string_view command) {
  return command == "new" || command == "set" || command == "copy" || command == "rename" ||
         command == "rm";
}

int runEditCommandLine(std::string_view command, std::span<const std::string_view> args,
                       std::ostream& err) {
  const bool takesEdits = command == "new" || command == "set";
  const size_t names = command == "copy" || command == "rename" ? 2 : 1;
  const std::optional<Arguments> parsed = parse(args, takesEdits ? "se" : "s", names, err);
  if (!parsed) return kUsageError;
  if (parsed->words.size() < names) {
    return usageError(
        err, std::string(command) + (names == 2 ? " needs the name of an object and a new name"
                                                : " needs the name of an object"));
  }
  const std::optional<std::vector<Edit>> edits = editsOf(*parsed, err);
  if (!edits) return kUsageError;
  const std::string& file = parsed->stateFile;
  const std::string& name = parsed->words[0];
  const std::string newName = names == 2 ? parsed->words[1] : "";

  // From the read to the rename, no other command changes the file.
  FolderLock lock;
  if (!lock.acquire(file)) {
    err << "brevane: cannot lock " << file << ": " << std::strerror(lock.error()) << "\n";
    return kFailed;
  }
  std::vector<AppData> objects;
  if (command == "new" && !identityOf(file)) {
    // A missing file is an empty registry, for new alone.
  } else if (std::optional<std::vector<AppData>> loaded = load(file, err)) {
    objects = std::move(*loaded);
  } else {
    return kFailed;
  }
  const size_t slot = slotNamed(objects, name);
  if (command != "new" && slot == objects.size()) {
    err << "brevane: no object named " << name << " in " << file << "\n";
    return kFailed;
  }
  const std::string& added = command == "new" ? name : newName;
  if ((command == "new" || command == "copy" || command == "rename") &&
      hasObjectNamed(objects, added)) {
    err << "brevane: an object named " << added << " exists in " << file << "\n";
    return kFailed;
  }

  std::string done;
  if (command == "new") {
    objects.emplace_back(name);
    apply(*edits, objects.back(), err);
    noteZeros(*edits, objects.back(), true, err);
    done = "added " + name;
  } else if (command == "set") {
    apply(*edits, objects[slot], err);
    noteZeros(*edits, objects[slot], false, err);
    done = "changed " + name;
  } else if (command == "copy") {
    AppData copy = objects[slot];
    copy.setName(newName);
    objects.push_back(std::move(copy));
    done = "copied " + name + " to " + newName;
  } else if (command == "rename") {
    objects[slot].setName(newName);
    done = "renamed " + name + " to " + newName;
  } else {
    objects.erase(objects.begin() + static_cast<std::ptrdiff_t>(slot));
    done = "removed " + name;
  }

  ReplaceOptions options;
  options.durable = true;
  const Status written = writeSavedStateFile(file, objects, options);
  if (!written.ok()) {
    err << "brevane: could not write " << file << ": " << written.reason() << "\n";
    return kFailed;
  }
  err << "brevane: " << done << " (" << objectCount(objects.size()) << " in " << file << ")\n";
  return 0;
}

}  // namespace brevane::cli
