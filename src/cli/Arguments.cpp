#include "cli/Arguments.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <ostream>

#include "data/TextRules.h"
#include "platform/Crew.h"
#include "platform/System.h"
#include "registry/FamilyComparison.h"
#include "registry/NearestCandidate.h"
#include "registry/Session.h"
#include "report/Notes.h"
#include "state/SavedStateFile.h"

namespace brevane::cli {

int usageError(std::ostream& err, const std::string& message) {
  err << "brevane: " << message << "\nTry 'brevane --help'.\n";
  return kUsageError;
}

namespace {

// Where the value of the option `arg` goes, when `allowed` takes it.
std::optional<std::string>* valueOption(Arguments& parsed, std::string_view arg,
                                        std::string_view allowed) {
  const struct {
    const char* option;
    char letter;
    std::optional<std::string> Arguments::*field;
  } options[] = {{"--range", 'r', &Arguments::range}, {"--ranges", 'p', &Arguments::ranges},
                 {"--steps", 'k', &Arguments::steps}, {"--by", 'b', &Arguments::by},
                 {"--into", 'i', &Arguments::into},   {"--details", 'd', &Arguments::details}};
  for (const auto& option : options) {
    if (arg == option.option && allowed.find(option.letter) != std::string_view::npos) {
      return &(parsed.*option.field);
    }
  }
  return nullptr;
}

// "; did you mean '--csv'?" for a long option that is a slip of one that
// `allowed` takes.
std::string optionSuggestion(std::string_view arg, std::string_view allowed) {
  if (!arg.starts_with("--")) return "";
  const struct {
    char letter;
    std::vector<std::string_view> options;
  } byLetter[] = {
      {'c', {"--csv"}},         {'a', {"--all"}},
      {'n', {"--name-column"}}, {'e', {"--direction", "--r1", "--r2", "--l1", "--l2", "--volumes"}},
      {'r', {"--range"}},       {'p', {"--ranges"}},
      {'k', {"--steps"}},       {'b', {"--by"}},
      {'i', {"--into"}},        {'d', {"--details"}},
      {'v', {"--verbose"}},     {'j', {"--jobs"}}};
  std::vector<std::string_view> taken = {"--help"};
  for (const auto& options : byLetter) {
    if (allowed.find(options.letter) == std::string_view::npos) continue;
    taken.insert(taken.end(), options.options.begin(), options.options.end());
  }
  const std::string meant = nearestCandidate(arg, taken, 2);
  return meant.empty() ? "" : "; did you mean '" + meant + "'?";
}

// The most threads --jobs takes: more than any machine it runs on has.
constexpr unsigned kMostJobs = 1024;

// The thread count that `text` gives --jobs: a whole number from 1 to
// kMostJobs; nullopt for anything else.
std::optional<unsigned> jobsOf(std::string_view text) {
  unsigned jobs = 0;
  const char* const end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, jobs);
  if (error != std::errc() || stop != end || jobs < 1 || jobs > kMostJobs) return std::nullopt;
  return jobs;
}

}  // namespace

std::optional<Arguments> parse(std::span<const std::string_view> args, std::string_view allowed,
                               size_t maxWords, std::ostream& err) {
  Arguments parsed;
  bool optionsEnded = false;
  for (size_t n = 0; n < args.size(); ++n) {
    std::string_view arg = args[n];
    // "--r2=1:11" is "--r2 1:11", as GNU's programs take it.
    std::optional<std::string_view> attached;
    if (!optionsEnded && arg.starts_with("--") && arg.find('=') != std::string_view::npos) {
      attached = arg.substr(arg.find('=') + 1);
      arg = arg.substr(0, arg.find('='));
    }
    if (!optionsEnded && arg == "--") {
      optionsEnded = true;
      continue;
    }
    if (optionsEnded) {
      if (parsed.words.size() == maxWords) {
        usageError(err, "unexpected argument '" + visibleText(arg) + "'");
        return std::nullopt;
      }
      parsed.words.emplace_back(arg);
      continue;
    }
    const bool takesFile = (arg == "-s" && allowed.find('s') != std::string_view::npos) ||
                           (arg == "-o" && allowed.find('o') != std::string_view::npos);
    if (takesFile) {
      if (n + 1 == args.size()) {
        usageError(err, "option '" + std::string(arg) + "' needs a file name");
        return std::nullopt;
      }
      (arg == "-s" ? parsed.stateFile : parsed.output.emplace()) = args[++n];
      // An empty output name is no name: every command then writes where it
      // writes without -o (search, as the console does, to app.csv).
      if (arg == "-o" && parsed.output->empty()) parsed.output.reset();
    } else if ((arg == "-j" || arg == "--jobs") && allowed.find('j') != std::string_view::npos) {
      if (!attached && n + 1 == args.size()) {
        usageError(err, "option '" + std::string(arg) + "' needs a value");
        return std::nullopt;
      }
      const std::string_view given = attached ? *attached : args[++n];
      const std::optional<unsigned> jobs = jobsOf(given);
      if (!jobs) {
        usageError(err, std::string(arg) + " takes a whole number from 1 to " +
                            std::to_string(kMostJobs) + ", not '" + visibleText(given) + "'");
        return std::nullopt;
      }
      parsed.jobs = *jobs;
    } else if (attached &&
               !(allowed.find('e') != std::string_view::npos &&
                 (arg == "--direction" || rangeForOption(arg) || arg == "--volumes")) &&
               valueOption(parsed, arg, allowed) == nullptr) {
      // Only an option that takes a value takes one after "=".
      usageError(err, "unknown option '" + visibleText(args[n]) + "'");
      return std::nullopt;
    } else if (arg == "--csv" && allowed.find('c') != std::string_view::npos) {
      parsed.csv = true;
    } else if (arg == "--all" && allowed.find('a') != std::string_view::npos) {
      parsed.all = true;
    } else if (arg == "--name-column" && allowed.find('n') != std::string_view::npos) {
      parsed.nameColumn = true;
    } else if (arg == "--verbose" && allowed.find('v') != std::string_view::npos) {
      parsed.verbose = true;
    } else if (std::optional<std::string>* value = valueOption(parsed, arg, allowed)) {
      if (!attached && n + 1 == args.size()) {
        usageError(err, "option '" + std::string(arg) + "' needs a value");
        return std::nullopt;
      }
      value->emplace(attached ? *attached : args[++n]);
    } else if (allowed.find('e') != std::string_view::npos &&
               (arg == "--direction" || rangeForOption(arg) || arg == "--volumes")) {
      if (!attached && n + 1 == args.size()) {
        usageError(err, "option '" + std::string(arg) + "' needs a value");
        return std::nullopt;
      }
      parsed.edits.emplace_back(arg, attached ? *attached : args[++n]);
    } else if (arg.size() > 1 && arg.front() == '-') {
      usageError(err, "unknown option '" + visibleText(arg) + "'" + optionSuggestion(arg, allowed));
      return std::nullopt;
    } else if (parsed.words.size() == maxWords) {
      usageError(err, "unexpected argument '" + visibleText(arg) + "'");
      return std::nullopt;
    } else {
      parsed.words.emplace_back(arg);
    }
  }
  if (parsed.jobs != 0) setCrewThreads(parsed.jobs);
  return parsed;
}

namespace {

// Keeps the first record of one name.
class FirstNamed : public SavedStateScanner::Visitor {
 public:
  explicit FirstNamed(const std::string& name) : name_(name) {}
  bool wants(size_t, std::string_view name) override { return !found_ && name == name_; }
  void take(const ObjectValues& values) override {
    found_ = true;
    object_ = AppData(values);
  }
  bool found() const { return found_; }
  const AppData& object() const { return object_; }

 private:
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

std::optional<Family> familyOf(const Arguments& parsed, std::ostream& err, int* status) {
  *status = kUsageError;
  if (parsed.all && !parsed.words.empty()) {
    usageError(err, "--all takes no names");
    return std::nullopt;
  }
  for (size_t n = 0; n < parsed.words.size(); ++n) {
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
    for (const std::string& name : parsed.words) {
      std::optional<AppData> object = loadFirstNamed(parsed.stateFile, name, err);
      if (!object) return std::nullopt;
      family.push_back(std::move(*object));
    }
  }
  Family named;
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

bool listNames(const std::string& file, std::ostream& out, std::ostream& err, bool escaped) {
  SavedNames names;
  const Status read = readSavedStateNames(file, &names);
  // No saved state yet holds no names: the list is empty.
  if (read.error() == ENOENT) {
    sayCannotLoad(file, read, err);
    return true;
  }
  if (!loaded(file, read, err)) return false;
  // Written in blocks: a million names one by one cost more than reading them.
  constexpr size_t kBlock = size_t{1} << 20;
  std::string block;
  block.reserve(kBlock + 256);
  for (size_t n = 0; n < names.size(); ++n) {
    if (escaped) {
      block += visibleText(names[n]);
    } else {
      block += names[n];
    }
    block += '\n';
    if (block.size() >= kBlock) {
      out.write(block.data(), static_cast<std::streamsize>(block.size()));
      block.clear();
    }
  }
  out.write(block.data(), static_cast<std::streamsize>(block.size()));
  return true;
}

LockWaitNotice commandLineWaitNotice(std::ostream& err) {
  LockWaitNotice notice;
  notice.after = std::chrono::milliseconds(isTerminal(2) ? 1000 : 0);
  notice.say = [&err](const std::string& folder) {
    err << "brevane: " << lockWaitText(folder) << std::endl;
  };
  return notice;
}

}  // namespace brevane::cli
