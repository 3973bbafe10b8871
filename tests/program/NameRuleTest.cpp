// The name rule through every command that gives an object a name, and the
// names a saved state holds from before the rule, which stay usable.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestData.h"
#include "TestSupport.h"
#include "data/NameRule.h"
#include "data/TextRules.h"
#include "state/SavedStateFormat.h"

namespace brevane {
namespace {

using testing::ProgramRun;
using testing::readFile;
using testing::runProgram;
using testing::ScratchDirectory;
using testing::writeFile;

const std::string kFile = kSavedStateFileName;

// The arguments of each command that gives a name, with `name` as the name given.
std::vector<std::vector<std::string>> writersGiving(const std::string& name) {
  return {{"new", name, "--r1", "1:11", "--l2", "1:11"},
          {"copy", "demo", name},
          {"rename", "demo", name},
          {"nearest", "demo", "--range", "l1", "--into", name}};
}

// A name cannot hold a NUL as an argument: the Python module's tests give one.
TEST(NameRuleCommandsTest, EveryCommandRefusesANameTheRuleRefusesWithOneMessage) {
  const std::string refused[] = {"",
                                 "pier\r",
                                 "two\nlines",
                                 "tab\there",
                                 "esc\x1b[2J",
                                 "del\x7f",
                                 "\r",
                                 std::string(257, 'n'),
                                 std::string(10240, 'n')};
  const std::string message = std::string("brevane: ") + kNameRule + "\nTry 'brevane --help'.\n";
  for (const std::string& name : refused) {
    for (const std::vector<std::string>& arguments : writersGiving(name)) {
      ScratchDirectory dir;
      writeFile(kFile, testing::savedDemo());
      const ProgramRun run = runProgram(arguments, "");
      const std::string what = arguments[0] + " of a name of " + std::to_string(name.size()) +
                               " bytes: " + visibleText(name.substr(0, 20));
      EXPECT_EQ(run.exitStatus, 2) << what;
      EXPECT_EQ(run.err, message) << what;
      EXPECT_EQ(readFile(kFile), testing::savedDemo()) << what;
    }
  }
}

TEST(NameRuleCommandsTest, EveryCommandGivesANameTheRuleAcceptsByteForByte) {
  std::vector<std::string> accepted = {"m\xc3\xb4le \xe2\x9c\x93", " a; b, \"c\" ",
                                       std::string(256, 'n'), "~"};
#ifndef _WIN32
  // Windows hands a program its arguments as UTF-16, so a byte that is not
  // UTF-8 can be given as a name only where arguments are bytes.
  accepted.push_back("caf\xe9");
#endif
  for (const std::string& name : accepted) {
    for (const std::vector<std::string>& arguments : writersGiving(name)) {
      ScratchDirectory dir;
      writeFile(kFile, testing::savedDemo());
      const ProgramRun run = runProgram(arguments, "");
      EXPECT_EQ(run.exitStatus, 0) << arguments[0] << " " << name << ": " << run.err;
      const std::string listed = runProgram(std::vector<std::string>{"list"}, "").out;
      EXPECT_EQ(listed, arguments[0] == "rename" ? name + "\n" : "demo\n" + name + "\n")
          << arguments[0] << " " << name;
    }
  }
}

// Names that a saved state written before the rule may hold: each loads,
// lists as stored, survives a save of another change byte for byte, and can
// be renamed to a name the rule takes.
TEST(NameRuleCommandsTest, AStoredNameTheRuleRefusesStillLoadsListsAndRenames) {
  const std::string stored[] = {"", "pier\r", "a\rb", "tab\there", std::string(10240, 'n')};
  std::vector<AppData> objects;
  std::string listed;
  for (const std::string& name : stored) {
    AppData object = testing::demoObject();
    object.setName(name);
    objects.push_back(object);
    listed += name + "\n";
  }
  objects.push_back(testing::demoObject());
  listed += "demo\n";
  const std::string held = formatSavedState(objects);

  ScratchDirectory dir;
  writeFile(kFile, held);
  EXPECT_EQ(runProgram(std::vector<std::string>{"list"}, "").out, listed);
  ProgramRun run = runProgram(std::vector<std::string>{"set", "demo", "--volumes", "1,2,3"}, "");
  ASSERT_EQ(run.exitStatus, 0) << run.err;
  std::vector<AppData> after;
  ASSERT_TRUE(parseSavedState(readFile(kFile), &after).ok());
  ASSERT_EQ(after.size(), objects.size());
  for (size_t n = 0; n + 1 < objects.size(); ++n) EXPECT_EQ(after[n], objects[n]) << n;

  for (size_t n = 0; n < std::size(stored); ++n) {
    const std::string fixed = "fixed" + std::to_string(n);
    run = runProgram(std::vector<std::string>{"show", stored[n]}, "");
    EXPECT_EQ(run.exitStatus, 0) << n << ": " << run.err;
    run = runProgram(std::vector<std::string>{"rename", stored[n], fixed}, "");
    EXPECT_EQ(run.exitStatus, 0) << n << ": " << run.err;
    EXPECT_TRUE(run.err.starts_with("brevane: renamed ")) << n << ": " << run.err;
  }
  EXPECT_EQ(runProgram(std::vector<std::string>{"list"}, "").out,
            "fixed0\nfixed1\nfixed2\nfixed3\nfixed4\ndemo\n");
  // The empty name is shown as '' in what the command says.
  writeFile(kFile, held);
  EXPECT_EQ(runProgram(std::vector<std::string>{"rename", "", "fixed"}, "").err,
            "brevane: renamed '' to fixed (6 objects in " + kFile + ")\n");
}

}  // namespace
}  // namespace brevane
