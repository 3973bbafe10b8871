/*
 * Gives tests a private working folder and two ways to drive the program: in this process, with
 * runMainMenu() over string streams, or as a child process through runProgram(). The child's
 * input, output and errors pass through script.* files in the working folder, so a
 * ScratchDirectory belongs around such a run and two runs must not overlap in one folder. The
 * Windows branch splits and quotes the command line itself, while the POSIX branch hands it to a
 * shell. The working folder, umask and file-size limit belong to the whole process; their guards
 * save the old value and put it back when the scope ends.
 */
#include "TestSupport.h"

#include <gtest/gtest.h>
#ifdef _WIN32
#include <windows.h>
#else
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <sstream>
#include <string_view>

#include "console/Console.h"
#include "console/MainMenu.h"
#include "state/SavedStateFormat.h"

namespace brevane::testing {

ScratchDirectory::ScratchDirectory() {
  previous_ = std::filesystem::current_path().string();
#ifdef _WIN32
  std::random_device seed;
  // create_directory() answers false for a name already taken, so the loop ends on a folder that
  // this call made, or after 100 tries.
  for (int attempt = 0; attempt < 100 && path_.empty(); ++attempt) {
    const auto candidate =
        std::filesystem::temp_directory_path() / ("brevane-test-" + std::to_string(seed()));
    std::error_code failed;
    if (std::filesystem::create_directory(candidate, failed)) path_ = candidate.string();
  }
  if (path_.empty()) ADD_FAILURE() << "no scratch folder could be made";
#else
  std::string pattern = (std::filesystem::temp_directory_path() / "brevane-test-XXXXXX").string();
  char* made = mkdtemp(pattern.data());
  if (made == nullptr) ADD_FAILURE() << "mkdtemp failed";
  // mkdtemp() has written its chosen letters over the X's in `pattern`, which now holds the real
  // path.
  path_ = pattern;
#endif
  std::filesystem::current_path(path_);
}

ScratchDirectory::~ScratchDirectory() {
  // The folder is left before it is removed: Windows refuses to delete a process's working
  // directory.
  std::filesystem::current_path(previous_);
  std::error_code ignored;
  // A test may have taken the owner's rights from the folder, and without them its entries could
  // not be deleted. Errors go to `ignored` because an exception must not leave a destructor.
  std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                               std::filesystem::perm_options::add, ignored);
  std::filesystem::remove_all(path_, ignored);
}

std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return "<missing>";
  std::ostringstream contents;
  // An empty file sets the fail bit on `contents`, as nothing was inserted, but str() still gives
  // the empty string wanted.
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

#ifndef _WIN32
long long bytesBeingWrittenBy(pid_t pid) {
  namespace fs = std::filesystem;
  // The closing slash keeps a sibling out: without it, /tmp/a would also match /tmp/ab/file.
  const std::string here = fs::current_path().string() + "/";
  long long largest = -1;
  std::error_code error;
  for (const auto& fd : fs::directory_iterator("/proc/" + std::to_string(pid) + "/fd", error)) {
    std::error_code unread;
    // The process runs on meanwhile and may close a descriptor after it was listed, so a link that
    // cannot be read is passed over.
    const std::string target = fs::read_symlink(fd.path(), unread).string();
    if (unread || !target.starts_with(here)) continue;
    const std::string name = target.substr(here.size());
    // A file without a name shows as "#inode (deleted)".
    const bool unnamed = name.starts_with("#") && name.ends_with(" (deleted)");
    const bool temporary = name.starts_with(".brevane-") && name.ends_with(".tmp");
    struct stat info {};
    // stat() goes through the /proc entry to the open file itself, so it works for a file that has
    // no name to look up. A result of 0 thus means a file open but still empty, and -1 means none.
    if ((unnamed || temporary) && stat(fd.path().c_str(), &info) == 0 && S_ISREG(info.st_mode)) {
      largest = std::max<long long>(largest, info.st_size);
    }
  }
  return largest;
}

bool namedTemporariesOnly() {
  const char* preloaded = std::getenv("LD_PRELOAD");
  return preloaded != nullptr &&
         std::string_view(preloaded).find("refuse_unnamed_files") != std::string_view::npos;
}
#endif

bool underCi() {
  const char* ci = std::getenv("CI");
  return ci != nullptr && *ci != '\0';
}

std::string savedDemo() {
  return formatSavedState(std::vector<AppData>{demoObject()});
}

#ifdef _WIN32

namespace {

// The built program's path as this process names it: under wine, a path of
// the Linux build folder lies on drive Z:.
std::wstring programPath() {
  std::string path = BREVANE_BINARY;
  if (path.starts_with("/")) path = "Z:" + path;
  return std::filesystem::path(path).wstring();
}

// `arguments` split into words as a POSIX shell splits plain and quoted
// words; nullopt for a line that needs more of a shell.
std::optional<std::vector<std::string>> shellWords(const std::string& arguments) {
  std::vector<std::string> words;
  std::string word;
  // Tells an empty quoted word from no word at all: -o '' gives two words, the second empty.
  // Quoted and plain pieces that touch join into one word, as in a'b c'd.
  bool inWord = false;
  for (size_t i = 0; i < arguments.size(); ++i) {
    const char c = arguments[i];
    if (c == ' ' || c == '\t' || c == '\n') {
      if (inWord) words.push_back(word);
      word.clear();
      inWord = false;
    } else if (c == '\'') {
      const size_t end = arguments.find('\'', i + 1);
      if (end == std::string::npos) return std::nullopt;
      word += arguments.substr(i + 1, end - i - 1);
      i = end;
      inWord = true;
    } else if (c == '"') {
      for (++i; i < arguments.size() && arguments[i] != '"'; ++i) {
        if (arguments[i] == '$' || arguments[i] == '`') return std::nullopt;
        // Within double quotes a backslash vanishes only before one of these four characters;
        // before any other it stays in the word.
        if (arguments[i] == '\\' && i + 1 < arguments.size() &&
            std::string_view("\"\\$`").find(arguments[i + 1]) != std::string_view::npos) {
          ++i;
        }
        word += arguments[i];
      }
      if (i == arguments.size()) return std::nullopt;
      inWord = true;
    } else if (c == '\\' && i + 1 < arguments.size()) {
      word += arguments[++i];
      inWord = true;
    } else if (std::string_view("$<>|;&`()*?").find(c) != std::string_view::npos) {
      return std::nullopt;
    } else {
      word += c;
      inWord = true;
    }
  }
  if (inWord) words.push_back(word);
  return words;
}

// One argument quoted as CommandLineToArgvW reads it back.
std::wstring quotedArgument(const std::wstring& argument) {
  std::wstring quoted = L"\"";
  size_t backslashes = 0;
  for (wchar_t c : argument) {
    if (c == L'\\') {
      ++backslashes;
      continue;
    }
    // Backslashes are special only before a quote. There each is doubled and one more escapes the
    // quote, so one backslash and a quote become three backslashes and a quote; elsewhere the run
    // is copied as it is.
    quoted.append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
    backslashes = 0;
    quoted += c;
  }
  // A run at the end meets the closing quote, so it is doubled too; otherwise its last backslash
  // would escape that quote.
  quoted.append(backslashes * 2, L'\\');
  return quoted + L"\"";
}

HANDLE inheritedFile(const wchar_t* name, bool writing) {
  SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
  return CreateFileW(name, writing ? GENERIC_WRITE : GENERIC_READ,
                     FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit,
                     writing ? CREATE_ALWAYS : OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
}

// Starts the built program with `arguments` and the three standard streams
// given; the process's handle, or nullptr.
HANDLE startWith(const std::vector<std::string>& arguments, HANDLE in, HANDLE out, HANDLE err) {
  const std::wstring program = programPath();
  std::wstring commandLine = quotedArgument(program);
  for (const std::string& argument : arguments) {
    commandLine += L" " + quotedArgument(std::filesystem::u8path(argument).wstring());
  }
  STARTUPINFOW start{};
  start.cb = sizeof start;
  start.dwFlags = STARTF_USESTDHANDLES;
  start.hStdInput = in;
  start.hStdOutput = out;
  start.hStdError = err;
  PROCESS_INFORMATION process{};
  // wine now and then fails to start a process under load (an internal
  // error, before the program runs): that start is tried again.
  bool started = false;
  DWORD failure = 0;
  for (int attempt = 0; attempt < 5 && !started; ++attempt) {
    // CreateProcessW may write into the command line, hence the mutable buffer. The TRUE lets the
    // child inherit the stream handles.
    started = CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, TRUE, 0,
                             nullptr, nullptr, &start, &process) != 0;
    failure = started ? 0 : GetLastError();
    // Success leaves `failure` at 0, so this ends the loop for it as well as for any error that is
    // not worth another try.
    if (failure != ERROR_INTERNAL_ERROR) break;
    Sleep(100);
  }
  EXPECT_TRUE(started) << "CreateProcessW failed: " << failure;
  if (!started) return nullptr;
  CloseHandle(process.hThread);
  return process.hProcess;
}

int waitFor(HANDLE process) {
  DWORD status = 255;
  if (process == nullptr) return static_cast<int>(status);
  WaitForSingleObject(process, INFINITE);
  GetExitCodeProcess(process, &status);
  return static_cast<int>(status);
}

}  // namespace

StartedProgram::StartedProgram(const std::vector<std::string>& arguments) {
  HANDLE in = inheritedFile(L"NUL", false);
  HANDLE out = inheritedFile(L"NUL", true);
  process_ = startWith(arguments, in, out, out);
  // The child holds inherited copies by now, so closing these does not cut its streams.
  CloseHandle(in);
  CloseHandle(out);
}

StartedProgram::~StartedProgram() {
  if (process_ == nullptr) return;
  // Waits without a time limit: a test whose program does not end by itself has to call
  // terminate() first.
  wait();
  CloseHandle(process_);
}

void StartedProgram::terminate() {
  // 137 is 128 + 9, what a POSIX shell reports after SIGKILL.
  if (process_ != nullptr) TerminateProcess(process_, 137);
}

int StartedProgram::wait() {
  return waitFor(process_);
}

ProgramRun runProgram(const std::vector<std::string>& arguments, const std::string& script) {
  writeFile("script.in", script);
  HANDLE streams[] = {inheritedFile(L"script.in", false), inheritedFile(L"script.out", true),
                      inheritedFile(L"script.err", true)};
  HANDLE process = startWith(arguments, streams[0], streams[1], streams[2]);
  const int status = waitFor(process);
  if (process != nullptr) CloseHandle(process);
  // Closed before the files are removed: the handles were opened without FILE_SHARE_DELETE, so
  // Windows would refuse to delete them.
  for (HANDLE handle : streams) CloseHandle(handle);
  ProgramRun run{status, readFile("script.out"), readFile("script.err")};
  for (const char* file : {"script.in", "script.out", "script.err"}) std::remove(file);
  return run;
}

ProgramRun runProgram(const std::string& arguments, const std::string& script,
                      const std::string& limits) {
  const std::optional<std::vector<std::string>> words = shellWords(arguments);
  if (!words || !limits.empty()) {
    ADD_FAILURE() << "needs a POSIX shell, and the test a BREVANE_SKIP_WITHOUT_POSIX: " << arguments
                  << " " << limits;
    return {-1, "", ""};
  }
  return runProgram(*words, script);
}

#else

namespace {

// A word in single quotes for the shell, whatever it holds.
std::string shellQuoted(const std::string& word) {
  std::string quoted = "'";
  // A single quote cannot stand inside single quotes, so the word is closed, an escaped quote
  // added and the word reopened: it's becomes 'it'\''s'.
  for (char c : word) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

}  // namespace

ProgramRun runProgram(const std::vector<std::string>& arguments, const std::string& script) {
  std::string line;
  for (const std::string& argument : arguments) {
    if (!line.empty()) line += ' ';
    line += shellQuoted(argument);
  }
  return runProgram(line, script);
}

ProgramRun runProgram(const std::string& arguments, const std::string& script,
                      const std::string& limits) {
  // In the command below, the inner parentheses make a subshell, so `limits` bind the program but
  // neither the echo that stores its status nor cat. With exec the program takes the subshell's
  // place.
  writeFile("script.in", script);
  // Standard output goes through a pipe, which a file-size limit of the
  // program's own does not cut.
  const std::string command = "{ ( " + (limits.empty() ? "" : limits + "; ") +
                              "exec '" BREVANE_BINARY "' " + arguments +
                              " ) < script.in 2> script.err; echo $? > script.status; } | "
                              "cat > script.out";
  int shell = std::system(command.c_str());
  EXPECT_TRUE(WIFEXITED(shell) && WEXITSTATUS(shell) == 0) << command;
  // The shell's own status is that of cat, so the program's comes from script.status. That file is
  // complete by now: cat ends only when the group before it, echo included, has closed the pipe.
  ProgramRun run{std::atoi(readFile("script.status").c_str()), readFile("script.out"),
                 readFile("script.err")};
  for (const char* file : {"script.in", "script.out", "script.err", "script.status"}) {
    std::remove(file);
  }
  return run;
}

#endif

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
  // Stands in for a terminal's line editor. The second member marks an interrupt, which keeps "^C"
  // apart from the end of input, where the line is also missing but the flag is false.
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

#ifndef _WIN32
// umask() sets the new mask and returns the old one, so a single call does both.
ScopedUmask::ScopedUmask(mode_t mask) : previous_(umask(mask)) {}

ScopedUmask::~ScopedUmask() {
  umask(previous_);
}

ScopedFileSizeLimit::ScopedFileSizeLimit(rlim_t bytes) {
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  // Ignored before the limit drops, since the default action of SIGXFSZ ends the process.
  sigaction(SIGXFSZ, &ignore, &previousAction_);
  getrlimit(RLIMIT_FSIZE, &previous_);
  rlimit limited = previous_;
  // Only the soft limit is lowered. The hard one stays, so the destructor can raise the limit
  // again without privileges.
  limited.rlim_cur = bytes;
  if (setrlimit(RLIMIT_FSIZE, &limited) != 0) ADD_FAILURE() << "setrlimit failed";
}

ScopedFileSizeLimit::~ScopedFileSizeLimit() {
  // The reverse of the constructor's order: the limit is lifted before the signal gets its old
  // action back.
  setrlimit(RLIMIT_FSIZE, &previous_);
  sigaction(SIGXFSZ, &previousAction_, nullptr);
}
#endif

void expectRun(const std::string& arguments, int status, const std::string& out,
               const std::string& err) {
  const ProgramRun run = runProgram(arguments, "");
  // The program's error text goes into this message, as it often explains a wrong status. The
  // checks do not stop the test, so all three are reported.
  EXPECT_EQ(run.exitStatus, status) << arguments << ": " << run.err;
  EXPECT_EQ(run.out, out) << arguments;
  EXPECT_EQ(run.err, err) << arguments;
}

}  // namespace brevane::testing
