#include <gtest/gtest.h>

#include "TestSupport.h"
#include "console/MainMenu.h"

namespace brevane {
namespace {

using testing::kMenuPrompt;
using testing::runSession;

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
