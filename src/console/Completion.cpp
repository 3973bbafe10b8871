#include "console/Completion.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace brevane {

namespace {

// The words offered at a prompt, and whether the prompt asks for an object
// or a file instead.
enum class Source { kNone, kWords, kObjectNames, kFileNames };

struct PromptCompletion {
  std::string_view promptStart;  // a prompt that starts so
  bool exact;                    // ... or is exactly so
  Source source;
  std::vector<std::string_view> words;
};

const PromptCompletion kPrompts[] = {
    {"\n>> ", true, Source::kWords, {"c", "v", "r", "ls", "cl", "s", "ld", "q"}},
    {">> ", true, Source::kWords, {"en", "ev", "p", "c", "b"}},
    {"Which value do you want to edit?", false, Source::kWords, {"dv", "r1", "r2", "l1", "l2"}},
    {"name of data object you wish to view: ", true, Source::kObjectNames, {}},
    {"name of data object you wish to remove: ", true, Source::kObjectNames, {}},
    {"enter the name of the data object that you wish to run calculations: ",
     true,
     Source::kObjectNames,
     {}},
    {"enter desired file name (leave blank for default): ", true, Source::kFileNames, {}},
};

// The files and folders whose path starts with `typed`; folders end in "/".
std::vector<std::string> fileNames(std::string_view typed) {
  const size_t slash = typed.rfind('/');
  const std::string folder(slash == std::string_view::npos ? "" : typed.substr(0, slash + 1));
  std::vector<std::string> names;
  std::error_code error;
  for (std::filesystem::directory_iterator entry(folder.empty() ? "." : folder, error), end;
       !error && entry != end; entry.increment(error)) {
    std::string name = folder + entry->path().filename().string();
    if (entry->is_directory(error)) name += "/";
    names.push_back(std::move(name));
  }
  return names;
}

}  // namespace

std::vector<std::string> completionsFor(std::string_view prompt, std::string_view typed,
                                        const Controler& registry) {
  const PromptCompletion* found = nullptr;
  for (const PromptCompletion& candidate : kPrompts) {
    if (candidate.exact ? prompt == candidate.promptStart
                        : prompt.starts_with(candidate.promptStart)) {
      found = &candidate;
      break;
    }
  }
  if (found == nullptr) return {};
  std::vector<std::string> offered;
  if (found->source == Source::kWords) {
    offered.assign(found->words.begin(), found->words.end());
  } else if (found->source == Source::kObjectNames) {
    for (int slot = 0; slot < registry.getCount(); ++slot) {
      offered.push_back(registry.copyOf(slot).getName());
    }
  } else {
    offered = fileNames(typed);
  }
  std::vector<std::string> matches;
  for (std::string& word : offered) {
    if (word.starts_with(typed)) matches.push_back(std::move(word));
  }
  std::sort(matches.begin(), matches.end());
  matches.erase(std::unique(matches.begin(), matches.end()), matches.end());
  return matches;
}

}  // namespace brevane
