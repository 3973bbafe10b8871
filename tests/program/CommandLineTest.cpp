// The program's options, run on the built binary.

#include <gtest/gtest.h>

#include <string>

#include "TestSupport.h"
#include "state/SavedStateFormat.h"

namespace brevane {
namespace {

using testing::kMenuPrompt;
using testing::ScratchDirectory;

TEST(CommandLineTest, OptionsAnswerAndEnd) {
  ScratchDirectory dir;
  const std::string usageStart = "Usage: brevane\n";
  const std::string hint = "Try 'brevane --help'.\n";
  struct Case {
    const char* arguments;
    int status;
    std::string outStart;  // the start of standard output
    std::string err;
  };
  const Case cases[] = {
      {"--help", 0, usageStart, ""},
      {"-h", 0, usageStart, ""},
      {"--version", 0, "brevane 0.1\n", ""},
      {"--verbose", 2, "", "brevane: unknown option '--verbose'\n" + hint},
      {"x", 2, "", "brevane: unknown command 'x'\n" + hint},
      // A slip of a command or an option gets the word meant; a word too far
      // from every one gets none.
      {"serch demo", 2, "", "brevane: unknown command 'serch'; did you mean 'search'?\n" + hint},
      {"lst", 2, "", "brevane: unknown command 'lst'; did you mean 'list'?\n" + hint},
      {"nope", 2, "", "brevane: unknown command 'nope'\n" + hint},
      {"search demo --cvs", 2, "",
       "brevane: unknown option '--cvs'; did you mean '--csv'?\n" + hint},
      {"sweep demo --step 3", 2, "",
       "brevane: unknown option '--step'; did you mean '--steps'?\n" + hint},
      {"report --all --detials", 2, "",
       "brevane: unknown option '--detials'; did you mean '--details'?\n" + hint},
      {"search --all --csv --verbos", 2, "",
       "brevane: unknown option '--verbos'; did you mean '--verbose'?\n" + hint},
      // Only the family commands that search member by member take --verbose.
      {"compare --all --verbose", 2, "", "brevane: unknown option '--verbose'\n" + hint},
      {"--hlep", 2, "", "brevane: unknown option '--hlep'; did you mean '--help'?\n" + hint},
      {"help serch", 2, "", "brevane: unknown command 'serch'; did you mean 'search'?\n" + hint},
      {"--help extra", 2, "", "brevane: unexpected argument 'extra'\n" + hint},
      // Without arguments: the console, byte for byte.
      {"", 0, kMenuPrompt + "\n" + kMenuPrompt + "\n", ""},
  };
  for (const Case& c : cases) {
    testing::ProgramRun run = testing::runProgram(c.arguments, "ls\nq\n");
    EXPECT_EQ(run.exitStatus, c.status) << c.arguments;
    EXPECT_EQ(run.out.substr(0, c.outStart.size()), c.outStart) << c.arguments;
    if (c.outStart.empty() || c.outStart == kMenuPrompt + "\n" + kMenuPrompt + "\n") {
      EXPECT_EQ(run.out, c.outStart) << c.arguments;
    }
    EXPECT_EQ(run.err, c.err) << c.arguments;
  }
}

// Every command's own help: its usage, its options and an example, on
// standard output with status 0, alike for --help, -h and help COMMAND.
TEST(CommandLineTest, EveryCommandHasItsOwnHelp) {
  ScratchDirectory dir;
  const char* commands[] = {"list", "show", "search", "report", "solve", "sweep", "nearest", "csv",
                            "new",  "set",  "copy",   "rename", "rm",    "help",  "compare"};
  for (const char* command : commands) {
    const std::string word = command;
    const testing::ProgramRun help = testing::runProgram(word + " --help", "");
    EXPECT_EQ(help.exitStatus, 0) << word;
    EXPECT_EQ(help.err, "") << word;
    EXPECT_TRUE(help.out.starts_with("Usage: brevane " + word)) << help.out;
    EXPECT_NE(help.out.find("\nExample:\n  brevane " + word), std::string::npos) << help.out;
    // Help asked after other words, or another way, is the same help.
    // (help's own word is a command, not a name.)
    const std::string after = word == "help" ? "help -h" : word + " demo -h";
    for (const std::string& other : {after, "help " + word}) {
      const testing::ProgramRun again = testing::runProgram(other, "");
      EXPECT_EQ(again.exitStatus, 0) << other;
      EXPECT_EQ(again.out, help.out) << other;
    }
  }
  // After "--", "-h" is a name.
  EXPECT_EQ(testing::runProgram("show -- -h", "").exitStatus, 1);
  EXPECT_TRUE(testing::runProgram("help", "").out.starts_with("Usage: brevane\n"));
}

TEST(CommandLineTest, AnOutputThatCannotBeWrittenIsAnError) {
  BREVANE_SKIP_WITHOUT_POSIX("shell redirections to /dev/full and a closed descriptor");
#ifndef _WIN32
  ScratchDirectory dir;
  testing::writeFile(kSavedStateFileName,
                     formatSavedState(std::vector<AppData>{testing::demoObject()}));
  struct Case {
    const char* shell;  // the redirection of standard output
    const char* reason;
  };
  const Case outputs[] = {{">/dev/full", "No space left on device"},
                          {">&-", "Bad file descriptor"}};
  for (const Case& output : outputs) {
    for (const char* arguments : {"--help", "--version", "list"}) {
      const std::string command = std::string(arguments) + " " + output.shell;
      testing::ProgramRun run = testing::runProgram(command, "");
      EXPECT_EQ(run.exitStatus, 1) << command;
      EXPECT_EQ(run.err, std::string("brevane: write error: ") + output.reason + "\n") << command;
    }
  }
#endif
}

TEST(CommandLineTest, HelpNamesTheFilesAndTheManual) {
  ScratchDirectory dir;
  const std::string help = testing::runProgram("--help", "").out;
#ifdef _WIN32
  const char* manual = "The manual: brevane.html, beside brevane.exe.\n";
#else
  const char* manual = "The manual: man brevane";
#endif
  for (const char* part : {"BrevaneSystemSavedState.csv", "app.csv", manual, "--version",
                           "Without\narguments it starts the console"}) {
    EXPECT_NE(help.find(part), std::string::npos) << part;
  }
}

}  // namespace
}  // namespace brevane
