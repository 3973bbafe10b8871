/*
 * Gathers the candidates that the question's kind calls for, then keeps those that start with the
 * typed text, sorted and without repeats. Stored names are read slot by slot and file names from
 * one folder, both afresh on each call.
 */
#include "console/Completion.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "platform/FileIdentity.h"
#include "state/SavedStateFormat.h"

namespace brevane {

namespace {

// The files and folders whose path starts with `typed`, the saved-state file
// left out; folders end in "/".
std::vector<std::string> fileNames(std::string_view typed) {
  // Everything up to the last slash names the folder to list and stays in front of each name, so
  // that a name can still start with the typed text: "out/re" lists "out/" and can offer
  // "out/report".
  const size_t slash = typed.rfind('/');
  const std::string folder(slash == std::string_view::npos ? "" : typed.substr(0, slash + 1));
  std::vector<std::string> names;
  std::error_code error;
  // With an error_code, a folder that cannot be read ends the loop instead of throwing.
  for (std::filesystem::directory_iterator entry(folder.empty() ? "." : folder, error), end;
       !error && entry != end; entry.increment(error)) {
    std::string name = folder + entry->path().filename().string();
    // A search must not be written over the saved state: it is not offered.
    if (sameExistingFile(name, kSavedStateFileName)) continue;
    if (entry->is_directory(error)) name += "/";
    names.push_back(std::move(name));
  }
  return names;
}

}  // namespace

std::vector<std::string> completionsFor(const AnswerKind& kind, std::string_view typed,
                                        const Controler& registry) {
  std::vector<std::string> offered;
  switch (kind.source) {
    case AnswerKind::kFree:
    case AnswerKind::kNewName:
      return {};
    case AnswerKind::kWords:
      offered.assign(kind.words.begin(), kind.words.end());
      break;
    case AnswerKind::kObjectName:
      for (int slot = 0; slot < registry.getCount(); ++slot) {
        offered.push_back(registry.copyOf(slot).getName());
      }
      break;
    case AnswerKind::kFileName:
      offered = fileNames(typed);
      break;
  }
  std::vector<std::string> matches;
  for (std::string& word : offered) {
    if (word.starts_with(typed)) matches.push_back(std::move(word));
  }
  std::sort(matches.begin(), matches.end());
  // unique drops only neighbouring repeats, so the sort must come first.
  matches.erase(std::unique(matches.begin(), matches.end()), matches.end());
  return matches;
}

}  // namespace brevane
