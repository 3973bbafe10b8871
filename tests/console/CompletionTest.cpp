/*
 * Checks what Tab would offer at the prompts of real menu sessions, not for hand-made answer
 * kinds. A line reader installed in the console receives each prompt with its AnswerKind, passes
 * the kind to completionsFor together with some typed text and the live registry, and then reads
 * the scripted answer as usual. The offers thus follow the dialogue's state at that moment,
 * including objects removed earlier in the session.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "console/Completion.h"
#include "console/MainMenu.h"

namespace brevane {
namespace {

using testing::ScratchDirectory;
using testing::writeFile;
using Words = std::vector<std::string>;

// Runs the main menu over `input` with a reader that records, for each
// prompt's last line, what Tab would offer for `typed` there.
std::map<std::string, Words> offeredAt(const std::string& input, Controler& registry,
                                       const std::map<std::string, std::string>& typed) {
  std::istringstream in(input);
  std::ostringstream out;
  Console console(in, out);
  std::map<std::string, Words> offered;
  console.useLineReader([&](std::string_view prompt, const AnswerKind& kind) -> Console::Reading {
    // A prompt can have several lines, such as the view's menu, and the last one serves as the
    // key. Without a line feed rfind gives npos, and npos + 1 is 0, so the whole prompt is kept.
    const std::string last(prompt.substr(prompt.rfind('\n') + 1));
    const auto found = typed.find(last);
    // A prompt that is asked again overwrites its earlier entry, and one that is never reached
    // leaves none. An empty list in the result therefore means that the prompt was shown and
    // nothing was offered.
    if (found != typed.end()) offered[last] = completionsFor(kind, found->second, registry);
    return {readPlainLine(in, out, prompt), false};
  });
  runMainMenu(console, registry);
  return offered;
}

TEST(CompletionTest, EachPromptOffersWhatItAsksFor) {
  ScratchDirectory dir;
  writeFile("pier.csv", "");
  writeFile("plan.txt", "");
  std::filesystem::create_directory("plots");
  Controler registry;
  registry.newData("pier", "r");
  registry.newData("pond", "l");
  // A second "pier", to show that a name held by two objects is offered once.
  registry.newData("pier", "l");
  const std::map<std::string, std::string> typed = {
      {"please name your data object: ", "p"},
      {"name of data object you wish to view: ", "p"},
      {"name of data object you wish to remove: ", "po"},
      {"enter the name of the data object that you wish to run calculations: ", "pi"},
      {"enter desired file name (leave blank for default): ", "pl"},
  };
  // The order matters: "pond" is removed after the view prompt has offered it. The empty line
  // after "ev" answers the edit-values choice, the one after plan.txt is the Enter before the
  // search, and the input ends after the new name "x".
  const std::map<std::string, Words> offered =
      offeredAt("v\npier\nev\n\nb\nr\npond\ncl\npier\nplan.txt\n\nc\nx\n", registry, typed);
  // A new name gets no offers although "p" fits existing objects. For a file name, "pl" leaves out
  // pier.csv, and a directory ends in a slash.
  const std::map<std::string, Words> expected = {
      {"please name your data object: ", {}},
      {"name of data object you wish to view: ", {"pier", "pond"}},
      {"name of data object you wish to remove: ", {"pond"}},
      {"enter the name of the data object that you wish to run calculations: ", {"pier"}},
      {"enter desired file name (leave blank for default): ", {"plan.txt", "plots/"}},
  };
  EXPECT_EQ(offered, expected);
}

TEST(CompletionTest, CommandsAndChoicesComeFromTheirDialogues) {
  Controler registry;
  registry.newData("pier", "r");
  // Ten answers, one for each entry expected below. "l" begins "ld" and "ls" but is no command
  // itself, so the menu asks again; the empty line is the increment.
  std::istringstream in("l\nv\npier\nev\nr1\n1\n1\n\nb\nq\n");
  std::ostringstream out;
  Console console(in, out);
  std::vector<Words> atEachAnswer;
  console.useLineReader([&](std::string_view prompt, const AnswerKind& kind) -> Console::Reading {
    // Everything the dialogue would accept here, from nothing typed.
    atEachAnswer.push_back(completionsFor(kind, "", registry));
    return {readPlainLine(in, out, prompt), false};
  });
  runMainMenu(console, registry);
  const Words commands = {"c", "cl", "ld", "ls", "q", "r", "s", "v"};
  const std::vector<Words> expected = {
      commands,                        // "l": invalid, asked again
      commands,                        // "v"
      {"pier"},                        // its name
      {"b", "c", "en", "ev", "p"},     // the view's options
      {"dv", "l1", "l2", "r1", "r2"},  // the edit-values choice
      {},                              // low, high, increment
      {},
      {},
      {"b", "c", "en", "ev", "p"},  // back in the view: "b"
      commands,                     // "q"
  };
  EXPECT_EQ(atEachAnswer, expected);
}

}  // namespace
}  // namespace brevane
