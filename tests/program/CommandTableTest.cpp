// The commands' table against what the program says and takes: each
// command's help asked three ways, the options it takes and those it does
// not, and the usage that lists them all.

#include <gtest/gtest.h>

#include <cctype>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "TestSupport.h"
#include "cli/Arguments.h"
#include "cli/CommandHelp.h"
#include "cli/CommandLine.h"
#include "cli/CommandTable.h"
#include "platform/Crew.h"
#include "platform/System.h"

namespace brevane {
namespace {

using cli::CommandRow;
using cli::OptionRow;
using cli::OptionUse;
using testing::ScratchDirectory;

const std::string kHint = "\nTry 'brevane --help'.\n";

// The names of `row`: its long one and its short one, where it has them.
std::vector<std::string> namesOf(const OptionRow& row) {
  std::vector<std::string> names;
  for (std::string_view name : {row.longName, row.shortName}) {
    if (!name.empty()) names.emplace_back(name);
  }
  return names;
}

bool takes(const CommandRow& command, const OptionRow& row) {
  return cli::optionUse(command, row.id) != nullptr;
}

// The option of the table named `name`, or nullptr.
const OptionRow* optionNamed(std::string_view name) {
  for (const OptionRow& row : cli::optionTable()) {
    if (name == row.longName || name == row.shortName) return &row;
  }
  return nullptr;
}

// True when `word` stands in `text` as a word of its own: not inside a
// longer option ("--range" in "--ranges").
bool holdsWord(std::string_view text, std::string_view word) {
  const auto partOfAName = [](char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '-';
  };
  for (size_t at = text.find(word); at != std::string_view::npos; at = text.find(word, at + 1)) {
    const bool before = at == 0 || !partOfAName(text[at - 1]);
    const size_t end = at + word.size();
    if (before && (end == text.size() || !partOfAName(text[end]))) return true;
  }
  return false;
}

// The words of `text` that begin with "-", brackets and commas dropped.
std::vector<std::string> optionWordsIn(std::string_view text) {
  std::vector<std::string> words;
  std::istringstream in{std::string(text)};
  for (std::string word; in >> word;) {
    while (!word.empty() && (word.front() == '[')) word.erase(0, 1);
    while (!word.empty() && (word.back() == ']' || word.back() == ',')) word.pop_back();
    if (word.size() > 1 && word.front() == '-') words.push_back(word);
  }
  return words;
}

// Runs the command line in this process; what it wrote and answered.
struct InProcess {
  int status;
  std::string out, err;
};
InProcess runHere(const std::vector<std::string>& words) {
  const std::vector<std::string_view> args(words.begin(), words.end());
  std::ostringstream out, err;
  const std::optional<int> status = cli::runCommandLine(args, out, err);
  return {status.value_or(-1), out.str(), err.str()};
}

// --help, -h and help COMMAND give one text, the table's, from the program;
// it names every option the command takes, and names none it does not.
TEST(CommandTableTest, EachCommandsHelpIsOneTextOfItsOptions) {
  ScratchDirectory dir;
  for (const CommandRow& command : cli::commandTable()) {
    const std::string word(command.word);
    const std::string help = cli::commandHelp(command);
    EXPECT_TRUE(help.starts_with("Usage: brevane " + word + " ") ||
                help.starts_with("Usage: brevane " + word + "\n"))
        << help;
    for (const std::string& asked : {word + " --help", word + " -h", "help " + word}) {
      const testing::ProgramRun run = testing::runProgram(asked, "");
      EXPECT_EQ(run.exitStatus, 0) << asked;
      EXPECT_EQ(run.out, help) << asked;
      EXPECT_EQ(run.err, "") << asked;
    }
    for (const OptionUse& use : command.options) {
      const OptionRow& row = cli::optionRow(use.option);
      bool named = false;
      for (const std::string& name : namesOf(row)) named = named || holdsWord(help, name);
      EXPECT_TRUE(named) << word << " does not name " << namesOf(row).front();
      // A line of its own says what it does there.
      EXPECT_FALSE(use.help.empty() && row.help.empty()) << word << " " << namesOf(row).front();
    }
    // What the usage and the options' labels name, the command takes.
    const std::string usage = help.substr(0, help.find("\n\n"));
    std::vector<std::string> named = optionWordsIn(usage);
    const size_t options = help.find("\nOptions:\n");
    if (options != std::string::npos) {
      std::istringstream lines(help.substr(options + 10, help.find("\n\n", options + 1) - options));
      for (std::string line; std::getline(lines, line);) {
        if (!line.starts_with("  -")) continue;
        for (const std::string& label : optionWordsIn(line.substr(0, line.find("  ", 2)))) {
          named.push_back(label);
        }
      }
    }
    for (const std::string& name : named) {
      const OptionRow* row = optionNamed(name);
      EXPECT_TRUE(row != nullptr && takes(command, *row))
          << word << "'s help names " << name << ", which it does not take";
    }
  }
}

// Every name of every option a command takes is accepted, with its value
// after it and, for a long name, after "="; a slip of it is refused with
// that name as the one meant.
TEST(CommandTableTest, EachCommandTakesItsOptionsAndNamesThemAfterASlip) {
  for (const CommandRow& command : cli::commandTable()) {
    for (const OptionUse& use : command.options) {
      const OptionRow& row = cli::optionRow(use.option);
      const bool valued = row.takes != cli::Takes::kNothing;
      for (const std::string& name : namesOf(row)) {
        std::vector<std::vector<std::string_view>> forms = {{name}};
        const std::string attached = name + "=1";
        if (valued) forms = {{name, "1"}};
        if (valued && name.starts_with("--")) forms.push_back({attached});
        for (const std::vector<std::string_view>& form : forms) {
          std::ostringstream err;
          EXPECT_TRUE(cli::parse(form, command.options, command.maxWords, err))
              << command.word << " " << form.front() << ": " << err.str();
        }
        // The letter after the dashes, doubled: one edit from the name, two
        // from every other.
        std::string slip = name;
        const size_t letter = name.find_first_not_of('-');
        slip.insert(letter, 1, name[letter]);
        const InProcess run = runHere({std::string(command.word), slip, "1"});
        EXPECT_EQ(run.status, 2) << command.word << " " << slip;
        EXPECT_EQ(run.err,
                  "brevane: unknown option '" + slip + "'; did you mean '" + name + "'?" + kHint)
            << command.word;
      }
    }
  }
  setCrewThreads(0);
}

// An option of the program that a command does not take is refused, status
// 2; what it is said to be a slip of, if anything, the command takes.
TEST(CommandTableTest, EachCommandRefusesTheOptionsItDoesNotTake) {
  ScratchDirectory dir;
  for (const CommandRow& command : cli::commandTable()) {
    for (const OptionRow& row : cli::optionTable()) {
      // --help and -h ask any command for its help.
      if (row.id == cli::Option::kHelp || takes(command, row)) continue;
      for (const std::string& name : namesOf(row)) {
        const InProcess run = runHere({std::string(command.word), name, "1"});
        const std::string said = command.word.data() + std::string(" ") + name;
        EXPECT_EQ(run.status, 2) << said;
        EXPECT_EQ(run.out, "") << said;
        const std::string start = "brevane: unknown option '" + name + "'";
        ASSERT_TRUE(run.err.starts_with(start) && run.err.ends_with(kHint)) << said << run.err;
        const std::string slip =
            run.err.substr(start.size(), run.err.size() - start.size() - kHint.size());
        if (!slip.empty()) {
          const std::string meant =
              slip.substr(slip.find('\'') + 1, slip.rfind('\'') - slip.find('\'') - 1);
          const OptionRow* suggested = optionNamed(meant);
          EXPECT_TRUE(suggested != nullptr &&
                      (takes(command, *suggested) || suggested->id == cli::Option::kHelp))
              << said << ": " << run.err;
        }
      }
    }
  }
  // The slips that once went without the word meant, or with one not taken.
  struct Case {
    std::vector<std::string> words;
    std::string err;
  };
  const Case cases[] = {
      {{"--detials"}, "brevane: unknown option '--detials'; did you mean '--details'?"},
      {{"--rnages"}, "brevane: unknown option '--rnages'; did you mean '--ranges'?"},
      {{"csv", "-s", "x"}, "brevane: unknown option '-s'"},
      {{"show", "demo", "-S", "x"}, "brevane: unknown option '-S'; did you mean '-s'?"},
      {{"sweep", "demo", "--rnage=l1"},
       "brevane: unknown option '--rnage=l1'; did you mean '--range'?"},
      {{"search", "demo", "--csv=1"}, "brevane: unknown option '--csv=1'"},
  };
  for (const Case& c : cases) {
    const InProcess run = runHere(c.words);
    EXPECT_EQ(run.status, 2) << c.words.front();
    EXPECT_EQ(run.err, c.err + kHint) << c.words.front();
  }
}

// The words of `text` with its lines joined and its blanks folded.
std::string folded(std::string_view text) {
  std::istringstream in{std::string(text)};
  std::string joined;
  for (std::string word; in >> word;) joined += (joined.empty() ? "" : " ") + word;
  return joined;
}

// brevane --help gives every form of every command's usage, as the
// command's help gives it, and an entry under "Commands" that names it.
// A form breaks before a "[" only where its line would run past 78
// columns: a line under the first that ends at exactly 78 keeps its last
// piece, one a column longer gives it a line of its own.
TEST(CommandTableTest, AUsageBreaksOnlyPastSeventyEightColumns) {
  const std::string b(30, 'b');
  const std::string indent(17, ' ');  // "Usage: brevane x "
  for (const size_t last : {size_t{26}, size_t{27}}) {
    const std::string c(last, 'c');
    const std::string form = "x [" + std::string(60, 'a') + "] [" + b + "] [" + c + "]";
    const std::string_view forms[] = {form};
    const CommandRow row{"x", forms, "", "", "", {}, "", 0, nullptr};
    const std::string lines = last == 26 ? indent + "[" + b + "] [" + c + "]\n"
                                         : indent + "[" + b + "]\n" + indent + "[" + c + "]\n";
    const std::string help = cli::commandHelp(row);
    EXPECT_NE(help.find("\n" + lines), std::string::npos) << help;
  }
}

TEST(CommandTableTest, TheUsageListsEveryCommand) {
  const std::string usage = runHere({"--help"}).out;
  const std::string forms = usage.substr(0, usage.find("\n\n"));
  const size_t start = usage.find("\nCommands, without the console:\n");
  const std::string entries = usage.substr(start, usage.find("\nOptions:\n") - start);
  ASSERT_EQ(testing::runProgram("--help", "").out, usage);
  std::string named;
  for (const CommandRow& command : cli::commandTable()) {
    const std::string help = cli::commandHelp(command);
    const std::string own = folded(help.substr(7, help.find("\n\n") - 7));
    EXPECT_NE(folded(forms).find(own), std::string::npos) << command.word;
    ASSERT_FALSE(command.usage.empty()) << command.word;
    for (std::string_view form : command.usage) {
      EXPECT_NE(folded(forms).find(folded("brevane " + std::string(form))), std::string::npos)
          << form;
    }
    if (!command.summaryLabel.empty()) {
      const size_t entry = entries.find("\n  " + std::string(command.summaryLabel));
      const size_t after = entry + 3 + command.summaryLabel.size();
      EXPECT_TRUE(entry != std::string::npos && after < entries.size() &&
                  (entries[after] == ' ' || entries[after] == '\n'))
          << command.word;
      named += std::string(command.summaryLabel) + ",";
    }
    // A command without an entry of its own is named in one before it.
    EXPECT_TRUE(holdsWord(named, command.word)) << command.word;
  }
}

// The help's bytes, as people read them: brevane --help and every
// command's help, as the fixture holds them.
TEST(CommandTableTest, TheHelpsAreTheFixturesBytes) {
  ScratchDirectory dir;
  const std::string fixture = testing::readFile(std::string(BREVANE_FIXTURES) + "/help.txt");
  std::map<std::string, std::string> texts;  // each one's words, and its text
  const std::string heading = "==> ";
  for (size_t at = fixture.find(heading); at != std::string::npos;) {
    const size_t text = fixture.find('\n', at) + 1;
    const size_t next = fixture.find("\n" + heading, text);
    texts[fixture.substr(at + heading.size(), text - 1 - at - heading.size())] =
        fixture.substr(text, next == std::string::npos ? std::string::npos : next + 1 - text);
    at = next == std::string::npos ? next : next + 1;
  }
  std::string& usage = texts["--help"];
  const std::string manual = "The manual: MANUAL.";
  ASSERT_NE(usage.find(manual), std::string::npos);
  usage.replace(usage.find(manual), manual.size(),
                "The manual: " + std::string(manualPointer()) + ".");
  std::vector<std::string> asked = {"--help"};
  for (const CommandRow& command : cli::commandTable())
    asked.push_back(std::string(command.word) + " --help");
  for (const std::string& words : asked) {
    ASSERT_EQ(texts.count(words), 1u) << "the fixture holds no " << words;
    EXPECT_EQ(testing::runProgram(words, "").out, texts[words]) << words;
  }
}

}  // namespace
}  // namespace brevane
