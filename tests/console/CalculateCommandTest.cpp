/*
 * Plays whole console sessions of the cl command from text input and compares the complete output,
 * then looks at the files left behind. registryWith builds a registry of one object, runSession
 * feeds it the answers, and clTranscript wraps the text expected from the command in its prompts
 * and the two menus. Tests that write or look for relative file names first make a
 * ScratchDirectory, because those names depend on the working directory.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "TestSupport.h"
#include "console/CalculateCommand.h"

namespace brevane {
namespace {

using testing::exists;
using testing::fullProgress;
using testing::kMenuPrompt;
using testing::readFile;
using testing::runSession;
using testing::ScratchDirectory;

// The three questions run together without line feeds, because the answers are input and the
// session does not echo them into its output.
const std::string kPrompts =
    "enter the name of the data object that you wish to run calculations: "
    "enter desired file name (leave blank for default): "
    "Operation may take several minutes.  Please hit enter to start.";

// "cl" with its three answers, then "q": what the session writes.
std::string clTranscript(const std::string& between) {
  return kMenuPrompt + "\n" + kPrompts + between + kMenuPrompt + "\n";
}

// 1 to 11 by 1 and 1 to 5001 by 500 both give eleven values with no 0 among them, so the search
// can divide by them. With zeroInR1 the range begins at 0, which is enough for a refusal.
Controler registryWith(const char* name, bool zeroInR1) {
  Controler registry;
  registry.newData(name, "r");
  registry.editData(name, kR1, zeroInR1 ? 0 : 1, 11, 1);
  registry.editData(name, kL2, 1, 5001, 500);
  return registry;
}

TEST(CalculateCommandTest, OutcomesOfTheCommand) {
  struct Case {
    const char* what;
    bool zeroInR1;
    std::string answers;  // name, file name, Enter
    std::string between;  // output between the prompts and the next menu
  };
  const Case cases[] = {
      {"search runs", false, "demo\nout.csv\n\n", fullProgress()},
      {"anything at the Enter prompt", false, "demo\nout.csv\nnot empty\n", fullProgress()},
      {"missing name", false, "Demo\nout.csv\n\n", "an error occured\n\n"},
      {"zero in R1", true, "demo\nout.csv\n\n", "Could not calculate.  Can not divide by zero\n\n"},
      {"missing directory", false, "demo\nnone/out.csv\n\n",
       "could not write output file none/out.csv\n\n"},
      {"directory of that name", false, "demo\nsub\n\n", "could not write output file sub\n\n"},
      {"the saved-state file", false, "demo\nBrevaneSystemSavedState.csv\n\n",
       "could not write output file BrevaneSystemSavedState.csv\n\n"},
      // The divisors are refused before any file is looked at.
      {"zero in R1 and the saved-state file", true, "demo\nBrevaneSystemSavedState.csv\n\n",
       "Could not calculate.  Can not divide by zero\n\n"},
  };
  for (const Case& c : cases) {
    ScratchDirectory dir;
    // Set up anew for each case: a directory whose name the command will be given as a file, and a
    // saved state whose text must survive.
    std::filesystem::create_directory("sub");
    testing::writeFile("BrevaneSystemSavedState.csv", "kept\n");
    Controler registry = registryWith("demo", c.zeroInR1);
    EXPECT_EQ(runSession("cl\n" + c.answers + "q\n", registry), clTranscript(c.between)) << c.what;
    EXPECT_EQ(readFile("BrevaneSystemSavedState.csv"), "kept\n") << c.what;
    // Derived from the expected output, so a case that expects the full progress also expects
    // out.csv, and a case that expects an error expects no such file.
    bool searched = c.between == fullProgress();
    EXPECT_EQ(exists("out.csv"), searched) << c.what;
    if (searched) {
      // The file starts with its own name and then the object's name, each after a tab: 1 + 7 + 1
      // + 1 + 4 + 1 = 15 characters.
      EXPECT_EQ(readFile("out.csv").substr(0, 15), "\tout.csv\n\tdemo\n") << c.what;
    }
  }
}

TEST(CalculateCommandTest, WriteErrorFollowsTheLastDot) {
  BREVANE_SKIP_WITHOUT_POSIX("/dev/full");
  BREVANE_NEEDS(exists("/dev/full"), "no /dev/full here");
  Controler registry = registryWith("demo", false);
  // /dev/full opens normally but fails on writing, so the whole progress comes before the error,
  // unlike a path that cannot be opened.
  EXPECT_EQ(runSession("cl\ndemo\n/dev/full\n\nq\n", registry),
            clTranscript(fullProgress() + "could not write output file /dev/full\n\n"));
}

TEST(CalculateCommandTest, EmptyFileNameMeansAppCsv) {
  ScratchDirectory dir;
  Controler registry = registryWith("demo", false);
  EXPECT_EQ(runSession("cl\ndemo\n\n\nq\n", registry), clTranscript(fullProgress()));
  EXPECT_EQ(readFile("app.csv").substr(0, 8), "\t\n\tdemo\n");
  // The file from the first session has to go before a directory can take its name. The default
  // name then meets the same error as a typed one, before any progress is shown.
  std::filesystem::remove("app.csv");
  std::filesystem::create_directory("app.csv");
  EXPECT_EQ(runSession("cl\ndemo\n\n\nq\n", registry),
            clTranscript("could not write output file app.csv\n\n"));
}

TEST(CalculateCommandTest, EndOfInputAtEachQuestion) {
  const std::string name = "enter the name of the data object that you wish to run calculations: ";
  const std::string file = "enter desired file name (leave blank for default): ";
  struct Case {
    const char* input;
    std::string output;
  };
  const Case cases[] = {
      {"cl\n", kMenuPrompt + "\n" + name},
      {"cl\ndemo\n", kMenuPrompt + "\n" + name + file},
      {"cl\ndemo\nx.csv\n", kMenuPrompt + "\n" + kPrompts},
  };
  for (const Case& c : cases) {
    ScratchDirectory dir;
    Controler registry = registryWith("demo", false);
    EXPECT_EQ(runSession(c.input, registry), c.output) << c.input;
    // In the last case the file name was given but Enter was not, and that must not start the
    // search.
    EXPECT_FALSE(exists("x.csv"));
  }
}

}  // namespace
}  // namespace brevane
