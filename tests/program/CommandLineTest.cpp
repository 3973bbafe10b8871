// The program's options, run on the built binary.

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "TestData.h"
#include "TestSupport.h"
#include "cli/Arguments.h"
#include "cli/CommandTable.h"
#include "platform/Crew.h"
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
      {"--cvs", 2, "", "brevane: unknown option '--cvs'; did you mean '--csv'?\n" + hint},
      {"--jbos", 2, "", "brevane: unknown option '--jbos'; did you mean '--jobs'?\n" + hint},
      {"list --jbos 2", 2, "", "brevane: unknown option '--jbos'; did you mean '--jobs'?\n" + hint},
      {"nearest demo extra", 2, "", "brevane: unexpected argument 'extra'\n" + hint},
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
// standard output with status 0, alike for --help, -h and help COMMAND. The
// examples, run in this order where the demo is saved and searched into
// app.csv, all succeed and write the file they name.
TEST(CommandLineTest, EveryCommandHasItsOwnHelp) {
  ScratchDirectory dir;
  testing::writeFile(kSavedStateFileName,
                     formatSavedState(std::vector<AppData>{testing::demoObject()}));
  ASSERT_EQ(testing::runProgram("search demo", "").exitStatus, 0);
  for (const cli::CommandRow& command : cli::commandTable()) {
    const std::string word(command.word);
    const testing::ProgramRun help = testing::runProgram(word + " --help", "");
    EXPECT_EQ(help.exitStatus, 0) << word;
    EXPECT_EQ(help.err, "") << word;
    EXPECT_TRUE(help.out.starts_with("Usage: brevane " + word)) << help.out;
    const size_t example = help.out.find("\nExample:\n  brevane " + word);
    ASSERT_NE(example, std::string::npos) << help.out;
    const std::string line =
        help.out.substr(example + 20, help.out.find('\n', example + 12) - example - 20);
    const testing::ProgramRun ran = testing::runProgram(line, "");
    EXPECT_EQ(ran.exitStatus, 0) << line << ": " << ran.err;
    if (const size_t o = line.find(" -o "); o != std::string::npos) {
      EXPECT_NE(testing::readFile(line.substr(o + 4)), "<missing>") << line;
    }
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
  // A stored object gives "list" a line to write, so that its failed write can show.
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
      // The redirection is part of the command text, so the shell applies it before the program
      // starts.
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
  for (const char* part :
       {"BrevaneSystemSavedState.csv", "app.csv", manual, "--version",
        "Without\narguments it starts the console",
        "\n  -j, --jobs N   at most N threads for list, search, report, compare,\n"
        "                 nearest and the commands that change the file (as many\n"
        "                 as the CPUs the program may use unless given)\n"}) {
    EXPECT_NE(help.find(part), std::string::npos) << part;
  }
}

// -j N and --jobs N on the commands that load, save or search many objects
// on several threads: a count from 1 to 1024, anything else the usage
// error; the commands that read one object take no -j; and each command's
// help tells of -j exactly when the command takes it.
TEST(CommandLineTest, JobsTakesAThreadCount) {
  ScratchDirectory dir;
  testing::writeFile(kSavedStateFileName,
                     formatSavedState(std::vector<AppData>{testing::demoObject()}));
  const std::string hint = "\nTry 'brevane --help'.\n";
  const char* const crewCommands[] = {
      "list",          "search --all --csv", "report --all -o r.html",
      "compare --all", "nearest demo",       "new pier",
      "set demo",      "copy demo pier2",    "rename demo demo2",
      "rm demo"};
  struct Refused {
    const char* option;
    std::string err;
  };
  const Refused refused[] = {
      {"-j 0", "brevane: -j takes a whole number from 1 to 1024, not '0'"},
      {"-j -1", "brevane: -j takes a whole number from 1 to 1024, not '-1'"},
      {"-j x", "brevane: -j takes a whole number from 1 to 1024, not 'x'"},
      {"-j 2x", "brevane: -j takes a whole number from 1 to 1024, not '2x'"},
      {"-j +2", "brevane: -j takes a whole number from 1 to 1024, not '+2'"},
      {"--jobs 1025", "brevane: --jobs takes a whole number from 1 to 1024, not '1025'"},
      {"--jobs=", "brevane: --jobs takes a whole number from 1 to 1024, not ''"},
      {"--jobs=4294967297",
       "brevane: --jobs takes a whole number from 1 to 1024, not '4294967297'"},
      {"-j", "brevane: option '-j' needs a value"},
  };
  for (const char* command : crewCommands) {
    for (const Refused& option : refused) {
      const std::string line = std::string(command) + " " + option.option;
      const testing::ProgramRun run = testing::runProgram(line, "");
      EXPECT_EQ(run.exitStatus, 2) << line;
      EXPECT_EQ(run.err, option.err + hint) << line;
      EXPECT_EQ(run.out, "") << line;
    }
  }
  // Accepted at both ends, after "=" and among the other options.
  const std::string accepted[] = {"list -j 1", "list --jobs=1024",
                                  "list -j 7 -s " + std::string(kSavedStateFileName)};
  for (const std::string& line : accepted) {
    const testing::ProgramRun run = testing::runProgram(line, "");
    EXPECT_EQ(run.exitStatus, 0) << line;
    EXPECT_EQ(run.out, "demo\n") << line;
    EXPECT_EQ(run.err, "") << line;
  }
  for (const char* command : {"show demo", "solve demo", "sweep demo", "csv app.csv"}) {
    const testing::ProgramRun run = testing::runProgram(std::string(command) + " -j 2", "");
    EXPECT_EQ(run.exitStatus, 2) << command;
    EXPECT_EQ(run.err, "brevane: unknown option '-j'" + hint) << command;
  }
  for (const cli::CommandRow& row : cli::commandTable()) {
    const std::string command(row.word);
    const std::string help = testing::runProgram(command + " --help", "").out;
    const bool tells = help.find("\n  -j, --jobs N    at most N threads") != std::string::npos;
    // Without a name or a file the command fails, but not at -j.
    const std::string err = testing::runProgram(command + " -j 1", "").err;
    const bool taken = err.find("'-j'") == std::string::npos;
    EXPECT_EQ(tells, taken) << command << ": " << err;
  }
  // In the command's process: the count is the crew's, for its loads,
  // saves and searches alike; without -j the crew keeps its own.
  std::ostringstream err;
  const cli::OptionUse jobs[] = {{cli::Option::kJobs}};
  const std::string_view without[] = {"demo"};
  setCrewThreads(5);
  ASSERT_TRUE(cli::parse(without, jobs, 1, err)) << err.str();
  EXPECT_EQ(crewThreads(), 5u);
  const std::string_view with[] = {"--jobs", "3"};
  ASSERT_TRUE(cli::parse(with, jobs, 0, err)) << err.str();
  EXPECT_EQ(crewThreads(), 3u);
  setCrewThreads(0);
}

// The threads a command takes change no byte of what it writes: a saved
// state large enough to be read and saved on several threads, of names past
// a string's own room, listed and saved at -j 1 and -j 15, and a family of
// searchable objects searched and compared on one thread and on fifteen.
TEST(CommandLineTest, TheThreadCountChangesNoOutput) {
  ScratchDirectory dir;
  std::vector<AppData> objects = testing::randomSearchableObjects(9000, 53);
  for (size_t n = 0; n < objects.size(); ++n) {
    objects[n].setName("shore cell " + std::to_string(n) + (n % 7 == 0 ? " wide, \"alt\"" : ""));
  }
  const std::string text = formatSavedState(objects);
  ASSERT_GT(text.size(), size_t{4} << 20);  // read on several threads
  testing::writeFile(kSavedStateFileName, text);
  const std::vector<AppData> family(objects.begin(), objects.begin() + 60);
  testing::writeFile("family.csv", formatSavedState(family));
  const char* const commands[] = {"list", "search --all --csv -s family.csv",
                                  "compare --all --csv -s family.csv"};
  for (const char* command : commands) {
    const testing::ProgramRun one = testing::runProgram(std::string(command) + " -j 1", "");
    const testing::ProgramRun many = testing::runProgram(std::string(command) + " -j 15", "");
    EXPECT_EQ(one.exitStatus, 0) << command << ": " << one.err;
    EXPECT_GT(one.out.size(), family.size() * 10) << command;
    EXPECT_EQ(many.exitStatus, one.exitStatus) << command;
    EXPECT_TRUE(many.out == one.out) << command;
    EXPECT_EQ(many.err, one.err) << command;
  }
  // A save of every object, formatted on one thread and on several.
  for (const char* jobs : {"1", "15"}) {
    std::filesystem::copy_file(kSavedStateFileName, std::string("state-") + jobs + ".csv");
    const testing::ProgramRun run = testing::runProgram(
        std::string("copy 'shore cell 8' 'shore cell 8 copy' -s state-") + jobs + ".csv -j " + jobs,
        "");
    EXPECT_EQ(run.exitStatus, 0) << run.err;
  }
  AppData copy = objects[8];
  copy.setName("shore cell 8 copy");
  objects.push_back(copy);
  const std::string expected = formatSavedState(objects);
  EXPECT_TRUE(testing::readFile("state-1.csv") == expected);
  EXPECT_TRUE(testing::readFile("state-15.csv") == expected);
}

}  // namespace
}  // namespace brevane
