#include "TestSupport.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "console/MainMenu.h"
#include "io/Console.h"
#include "state/SavedStateFormat.h"

namespace brevane::testing {

ScratchDirectory::ScratchDirectory() {
  previous_ = std::filesystem::current_path().string();
  std::string pattern = (std::filesystem::temp_directory_path() / "brevane-test-XXXXXX").string();
  char* made = mkdtemp(pattern.data());
  if (made == nullptr) ADD_FAILURE() << "mkdtemp failed";
  path_ = pattern;
  std::filesystem::current_path(path_);
}

ScratchDirectory::~ScratchDirectory() {
  std::filesystem::current_path(previous_);
  std::error_code ignored;
  std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                               std::filesystem::perm_options::add, ignored);
  std::filesystem::remove_all(path_, ignored);
}

std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return "<missing>";
  std::ostringstream contents;
  contents << in.rdbuf();
  return contents.str();
}

void writeFile(const std::string& path, const std::string& contents) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << contents;
}

std::string inTheWorkingFolder(std::string text) {
  if (const size_t at = text.find("(in DIR)"); at != std::string::npos) {
    text.replace(at, 8, "(in " + std::filesystem::current_path().string() + ")");
  }
  return text;
}

bool exists(const std::string& path) {
  return std::filesystem::exists(path);
}

std::vector<std::string> temporariesIn(const std::string& directory) {
  std::vector<std::string> found;
  for (const auto& entry : std::filesystem::directory_iterator(directory)) {
    const std::string name = entry.path().filename().string();
    if (name.starts_with(".brevane-") && name.ends_with(".tmp")) found.push_back(name);
  }
  return found;
}

std::string savedDemo() {
  return formatSavedState(std::vector<AppData>{demoObject()});
}

ProgramRun runProgram(const std::string& arguments, const std::string& script,
                      const std::string& limits) {
  writeFile("script.in", script);
  // Standard output goes through a pipe, which a file-size limit of the
  // program's own does not cut.
  const std::string command = "{ ( " + (limits.empty() ? "" : limits + "; ") +
                              "exec '" BREVANE_BINARY "' " + arguments +
                              " ) < script.in 2> script.err; echo $? > script.status; } | "
                              "cat > script.out";
  int shell = std::system(command.c_str());
  EXPECT_TRUE(WIFEXITED(shell) && WEXITSTATUS(shell) == 0) << command;
  ProgramRun run{std::atoi(readFile("script.status").c_str()), readFile("script.out"),
                 readFile("script.err")};
  for (const char* file : {"script.in", "script.out", "script.err", "script.status"}) {
    std::remove(file);
  }
  return run;
}

BinaryRun runBinary(const std::string& script, const std::string& limits) {
  ProgramRun run = runProgram("", script, limits);
  EXPECT_EQ(run.err, "");
  return {run.exitStatus, run.out};
}

std::string runSession(const std::string& input, Controler& registry) {
  std::istringstream in(input);
  std::ostringstream out;
  Console console(in, out);
  EXPECT_EQ(runMainMenu(console, registry), 0);
  return out.str();
}

std::string runSessionAtATerminal(const std::string& input, Controler& registry,
                                  std::string* notes) {
  std::istringstream in(input);
  std::ostringstream out;
  std::ostringstream noteStream;
  Console console(in, out);
  console.setInteractive(true);
  console.useNotes(&noteStream);
  console.useLineReader([&](std::string_view prompt, const AnswerKind&) -> Console::Reading {
    std::optional<std::string> line = readPlainLine(in, out, prompt);
    if (line && *line == "^C") return {std::nullopt, true};
    return {line, false};
  });
  EXPECT_EQ(runMainMenu(console, registry), 0);
  *notes = noteStream.str();
  return out.str();
}

std::string runSession(const std::string& input) {
  Controler registry;
  return runSession(input, registry);
}

ScopedUmask::ScopedUmask(mode_t mask) : previous_(umask(mask)) {}

ScopedUmask::~ScopedUmask() {
  umask(previous_);
}

ScopedFileSizeLimit::ScopedFileSizeLimit(rlim_t bytes) {
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigaction(SIGXFSZ, &ignore, &previousAction_);
  getrlimit(RLIMIT_FSIZE, &previous_);
  rlimit limited = previous_;
  limited.rlim_cur = bytes;
  if (setrlimit(RLIMIT_FSIZE, &limited) != 0) ADD_FAILURE() << "setrlimit failed";
}

ScopedFileSizeLimit::~ScopedFileSizeLimit() {
  setrlimit(RLIMIT_FSIZE, &previous_);
  sigaction(SIGXFSZ, &previousAction_, nullptr);
}

}  // namespace brevane::testing
