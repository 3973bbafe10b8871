#include <gtest/gtest.h>

#include <filesystem>

#include "TestSupport.h"
#include "console/MainMenu.h"

namespace brevane {
namespace {

using testing::kMenuPrompt;
using testing::runSession;
using testing::ScratchDirectory;

TEST(MainMenuTest, QuitAfterTheMenu) {
  EXPECT_EQ(runSession("q\n"), kMenuPrompt + "\n");
}

TEST(MainMenuTest, UnknownLinesAreInvalidInput) {
  for (const char* line : {"", "C", " c", "c ", "Q", "quit", "cl ", "b", "\t"}) {
    EXPECT_EQ(runSession(std::string(line) + "\nq\n"),
              kMenuPrompt + "\ninvalid input\n" + kMenuPrompt + "\n")
        << '"' << line << '"';
  }
}

TEST(MainMenuTest, EndOfInputEndsTheProgram) {
  struct Case {
    const char* input;
    std::string output;
  };
  const Case cases[] = {
      {"", kMenuPrompt},
      {"ls\n", kMenuPrompt + "\n" + kMenuPrompt},
      {"ls", kMenuPrompt + "\n" + kMenuPrompt},
      {"x\r\n", kMenuPrompt + "\ninvalid input\n" + kMenuPrompt},
  };
  for (const Case& c : cases) EXPECT_EQ(runSession(c.input), c.output) << '"' << c.input << '"';
}

TEST(MainMenuTest, CarriageReturnBelongsToTheLineEnd) {
  EXPECT_EQ(runSession("ls\r\nq\r\n"), kMenuPrompt + "\n" + kMenuPrompt + "\n");
}

TEST(MainMenuTest, AtATerminalUnsavedWorkIsGuardedAndCancelsUndo) {
  ScratchDirectory dir;
  const std::string q =
      "There are unsaved changes (1 object). Type s to save them, or q again "
      "to quit without saving.\n";
  const std::string ld =
      "Loading replaces the 1 object here, which have unsaved changes. Type "
      "ld again to load anyway.\n";
  // An object whose search accepts nothing.
  const std::string create = "c\nx\nr\n1\n1\n0\n\n\n\n\n\n\n1\n1\n0\n\n\n\n";
  struct Case {
    const char* what;
    std::string input;
    std::string notes;
    int objects;  // stored at the end
  };
  const Case cases[] = {
      {"no changes: q quits", "q\n", "", 0},
      {"q twice quits", create + "q\nq\n", q, 1},
      {"q, then another command, then q warns again", create + "q\nls\nq\nq\n", q + q, 1},
      {"ld twice loads", "s\n" + create + "ld\nld\n", ld, 0},
      {"after a save, q quits at once", create + "s\nq\n", "", 1},
      {"a search changes nothing", create + "s\ncl\nx\nn.csv\n\nq\n",
       "\n0 of 1,771,561 combinations accepted, written to n.csv\n  no combination gives p2 = 1\n",
       1},
      // After Ctrl-C the note starts with a line feed: the cursor stands after
      // the dropped text.
      {"a create cancelled halfway leaves no object and no change", "c\ny\nr\n5\n^C\nq\n",
       "\n(cancelled)\n", 0},
      {"end of input inside a dialogue cancels it", "c\ny\n", "(cancelled)\n", 0},
      {"Ctrl-C at the main prompt asks again", "^C\n^C\nq\n", "", 0},
  };
  for (const Case& c : cases) {
    std::filesystem::remove("BrevaneSystemSavedState.csv");
    Controler registry;
    std::string notes;
    testing::runSessionAtATerminal(c.input, registry, &notes);
    EXPECT_EQ(notes, c.notes) << c.what;
    EXPECT_EQ(registry.getCount(), c.objects) << c.what;
  }
}

TEST(MainMenuTest, ListWritesTheNamesOnly) {
  Controler registry;
  EXPECT_EQ(runSession("ls\nq\n", registry), kMenuPrompt + "\n" + kMenuPrompt + "\n");
  registry.newData("pier", "r");
  registry.newData("", "l");
  registry.newData("a b", "r");
  EXPECT_EQ(runSession("ls\nq\n", registry), kMenuPrompt + "\npier\n\na b\n" + kMenuPrompt + "\n");
}

TEST(MainMenuTest, RemoveFindsTheNameOrSaysSo) {
  Controler registry;
  registry.newData("pier", "r");
  registry.newData("jetty", "r");
  const std::string prompt = "name of data object you wish to remove: ";
  EXPECT_EQ(runSession("r\nPier\nr\njetty\nls\nq\n", registry),
            kMenuPrompt + "\n" + prompt + "could not find a data object named Pier\n" +
                kMenuPrompt + "\n" + prompt + kMenuPrompt + "\npier\n" + kMenuPrompt + "\n");
  EXPECT_EQ(runSession("r\n", registry), kMenuPrompt + "\n" + prompt);
  EXPECT_EQ(registry.getCount(), 1);
}

}  // namespace
}  // namespace brevane
