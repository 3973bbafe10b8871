// Runs the built program with a script on standard input, in a scratch
// working directory, and compares every byte it writes.

#include <gtest/gtest.h>

#include <string>

#include "TestSupport.h"
#include "registry/AppData.h"
#include "state/SavedStateFormat.h"

namespace brevane {
namespace {

using testing::BinaryRun;
using testing::fullProgress;
using testing::kCreatePrompts;
using testing::kDemoAnswers;
using testing::kDemoLines;
using testing::kMenuPrompt;
using testing::readFile;
using testing::runBinary;
using testing::ScratchDirectory;
using testing::viewHeader;

// Plays whole console sessions through the built program and compares output, saved files and exit
// status with text put together from the shared test constants. A script holds one answer per
// line, and typed answers are not part of the output, so successive prompts run together in the
// expected text. Each test makes its ScratchDirectory first, because the program reads and writes
// its files by relative name; a second run in the same test therefore sees what the first one
// saved.
TEST(BinaryTest, SessionCreateSearchViewSaveQuit) {
  ScratchDirectory dir;
  // The blank line after out.txt is the enter that starts the search. In the view, p prints the
  // object and b goes back, so the view's header is expected twice.
  BinaryRun run = runBinary(kDemoAnswers + "ls\ncl\ndemo\nout.txt\n\nv\ndemo\np\nb\ns\nq\n");
  const std::string m = kMenuPrompt + "\n";
  EXPECT_EQ(run.exitStatus, 0);
  EXPECT_EQ(run.output, m + kCreatePrompts + m + "demo\n" + m +
                            "enter the name of the data object that you wish to run calculations: "
                            "enter desired file name (leave blank for default): "
                            "Operation may take several minutes.  Please hit enter to start." +
                            fullProgress() + m +
                            "name of data object you wish to view: " + viewHeader("demo") +
                            testing::demoObject().printData() + "\n" + viewHeader("demo") + m + m);
  EXPECT_EQ(readFile("out.txt"), testing::searchHeading("out.txt", "demo") + kDemoLines);
  const std::string savedStart = "Brevane Saved State System File  - do not alter!\n\n1\ndemo\n";
  EXPECT_EQ(readFile("BrevaneSystemSavedState.csv").substr(0, savedStart.size()), savedStart);
}

TEST(BinaryTest, SavedObjectsComeBackInTheNextRun) {
  ScratchDirectory dir;
  BinaryRun first =
      runBinary(kDemoAnswers + "c\nsecond one\nr\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\ns\nq\n");
  EXPECT_EQ(first.exitStatus, 0);
  const std::string saved = readFile("BrevaneSystemSavedState.csv");
  // Loading and saving again with no edit between must give the same bytes, so a field that the
  // load drops or the save rewrites shows up here.
  BinaryRun second = runBinary("ld\nls\ns\nq\n");
  EXPECT_EQ(second.exitStatus, 0);
  EXPECT_EQ(second.output, kMenuPrompt + "\nprevious envioronment state has been loaded.\n\n" +
                               kMenuPrompt + "\ndemo\nsecond one\n" + kMenuPrompt + "\n" +
                               kMenuPrompt + "\n");
  EXPECT_EQ(readFile("BrevaneSystemSavedState.csv"), saved);
}

TEST(BinaryTest, OffATerminalNothingOfTheTerminalsApplies) {
  ScratchDirectory dir;
  // "1,000", a second object of the same name, a search, and "q" with
  // unsaved objects: standard output as always, and nothing on standard error.
  const std::string second = "c\ndemo\nr\n1,000\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n";
  // Both objects are named demo, yet out.txt must hold the first one's lines: a search by name
  // takes the earlier object. The q follows with nothing saved and must end without a question.
  BinaryRun run = runBinary(kDemoAnswers + second + "cl\ndemo\nout.txt\n\nq\n");
  const std::string m = kMenuPrompt + "\n";
  EXPECT_EQ(run.exitStatus, 0);
  EXPECT_EQ(run.output, m + kCreatePrompts + m + kCreatePrompts + m +
                            "enter the name of the data object that you wish to run calculations: "
                            "enter desired file name (leave blank for default): "
                            "Operation may take several minutes.  Please hit enter to start." +
                            fullProgress() + m);
  EXPECT_EQ(readFile("out.txt"), testing::searchHeading("out.txt", "demo") + kDemoLines);
}

TEST(BinaryTest, EndOfInputEndsWithStatusZero) {
  ScratchDirectory dir;
  struct Case {
    const char* script;
    std::string output;
  };
  // The line break after a prompt comes only once an input line has been read, so the empty script
  // leaves a bare prompt. The name "half" has no line end and still counts as an answer, which is
  // why the direction prompt follows it.
  const Case cases[] = {
      {"", kMenuPrompt},
      // The input ends at the direction question: the name and direction prompts only.
      {"c\nhalf",
       kMenuPrompt + "\n" +
           kCreatePrompts.substr(0, kCreatePrompts.size() - testing::kValuePrompts.size())},
      {"v\n", kMenuPrompt + "\nname of data object you wish to view: "},
      {"ls\r\nq\r\n", kMenuPrompt + "\n" + kMenuPrompt + "\n"},
      // Only a carriage return before a line feed belongs to the line end.
      {"ls\r\nq\r", kMenuPrompt + "\n" + kMenuPrompt + "\ninvalid input\n" + kMenuPrompt},
  };
  for (const Case& c : cases) {
    BinaryRun run = runBinary(c.script);
    EXPECT_EQ(run.exitStatus, 0) << c.script;
    EXPECT_EQ(run.output, c.output) << c.script;
  }
}

TEST(BinaryTest, OffATerminalTheNotesAndGuardsChangeNoByte) {
  ScratchDirectory dir;
  const std::string fixtures = BREVANE_FIXTURES;
  // The session gets a copy in the scratch folder, so a save in it cannot alter the fixture.
  testing::writeFile(kSavedStateFileName, readFile(fixtures + "/quiet-session.state"));
  // runBinary expects nothing on standard error.
  const testing::BinaryRun run = testing::runBinary(readFile(fixtures + "/quiet-session.in"));
  EXPECT_EQ(run.exitStatus, 0);
  EXPECT_EQ(run.output, readFile(fixtures + "/quiet-session.out"));
}

}  // namespace
}  // namespace brevane
