#include "cli/Arguments.h"

#include <ostream>

#include "state/SavedStateFile.h"

namespace brevane::cli {

int usageError(std::ostream& err, const std::string& message) {
  err << "brevane: " << message << "\nTry 'brevane --help'.\n";
  return kUsageError;
}

std::optional<Arguments> parse(std::span<const std::string_view> args, std::string_view allowed,
                               size_t maxWords, std::ostream& err) {
  Arguments parsed;
  bool optionsEnded = false;
  for (size_t n = 0; n < args.size(); ++n) {
    const std::string_view arg = args[n];
    if (!optionsEnded && arg == "--") {
      optionsEnded = true;
      continue;
    }
    if (optionsEnded) {
      if (parsed.words.size() == maxWords) {
        usageError(err, "unexpected argument '" + std::string(arg) + "'");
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
    } else if (arg == "--csv" && allowed.find('c') != std::string_view::npos) {
      parsed.csv = true;
    } else if (allowed.find('e') != std::string_view::npos &&
               (arg == "--direction" || arg == "--r1" || arg == "--r2" || arg == "--l1" ||
                arg == "--l2" || arg == "--volumes")) {
      if (n + 1 == args.size()) {
        usageError(err, "option '" + std::string(arg) + "' needs a value");
        return std::nullopt;
      }
      parsed.edits.emplace_back(arg, args[n + 1]);
      ++n;
    } else if (arg.size() > 1 && arg.front() == '-') {
      usageError(err, "unknown option '" + std::string(arg) + "'");
      return std::nullopt;
    } else if (parsed.words.size() == maxWords) {
      usageError(err, "unexpected argument '" + std::string(arg) + "'");
      return std::nullopt;
    } else {
      parsed.words.emplace_back(arg);
    }
  }
  return parsed;
}

std::optional<std::vector<AppData>> load(const std::string& file, std::ostream& err) {
  std::vector<AppData> objects;
  std::string reason;
  if (!readSavedStateFile(file, &objects, &reason)) {
    err << "brevane: cannot load " << file << ": " << reason << "\n";
    return std::nullopt;
  }
  return objects;
}

const AppData* firstNamed(const std::vector<AppData>& objects, const std::string& name,
                          const std::string& stateFile, std::ostream& err) {
  for (const AppData& candidate : objects) {
    if (candidate.getName() == name) return &candidate;
  }
  err << "brevane: no object named " << name << " in " << stateFile << "\n";
  return nullptr;
}

}  // namespace brevane::cli
