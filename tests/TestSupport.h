// Helpers shared by the tests: a scratch working directory, whole files,
// console sessions driven in memory, runs of the built program, and guards
// for the process settings that a test changes.
#pragma once

#include <sys/types.h>
#ifndef _WIN32
#include <sys/resource.h>
#endif

#include <csignal>
#include <string>
#include <vector>

#include "TestData.h"
#include "registry/Controler.h"

namespace brevane::testing {

// Makes a fresh directory the working directory for one test and removes it
// afterwards, so files the program writes by relative name land there.
class ScratchDirectory {
 public:
  ScratchDirectory();
  ~ScratchDirectory();
  ScratchDirectory(const ScratchDirectory&) = delete;
  ScratchDirectory& operator=(const ScratchDirectory&) = delete;

  const std::string& path() const { return path_; }

 private:
  std::string previous_;
  std::string path_;
};

/// The whole content of a file, or "<missing>" when it cannot be read.
std::string readFile(const std::string& path);
/// `text` with "(in DIR)" standing for "(in " and the working folder's path ")".
std::string inTheWorkingFolder(std::string text);
/// Writes `contents` to `path`, replacing it.
void writeFile(const std::string& path, const std::string& contents);
/// True when `path` names an existing file or directory.
bool exists(const std::string& path);

/// Runs the main menu over `input` with `registry`; answers all it wrote.
std::string runSession(const std::string& input, Controler& registry);
/// The same with a fresh registry.
std::string runSession(const std::string& input);
/// Runs the main menu as a person at a terminal: an input line "^C" stands
/// for Ctrl-C; the notes go to `notes`. Answers what went to the output.
std::string runSessionAtATerminal(const std::string& input, Controler& registry,
                                  std::string* notes);

/// What a run of the built program gave.
struct BinaryRun {
  int exitStatus;  ///< as the shell reports it: 128 + N after signal N
  std::string output;
};
/// Runs the built brevane in the working directory with `script` as its
/// standard input, after the shell commands `limits` (say "ulimit -f 1"),
/// which apply to the program alone; expects nothing on standard error.
BinaryRun runBinary(const std::string& script, const std::string& limits = "");

/// The temporaries of the program's writers in `directory`, by name.
std::vector<std::string> temporariesIn(const std::string& directory);
/// The saved-state file of the demo object alone.
std::string savedDemo();
#ifndef _WIN32
/// The size of the largest new file that process `pid` is writing in the
/// working folder, named as a temporary or not yet named; -1 when none.
long long bytesBeingWrittenBy(pid_t pid);
/// True when this run of the tests refuses files without a name, so that
/// every writer uses a named temporary beside its target.
bool namedTemporariesOnly();
/// Tests of named temporaries alone (the suite NamedTemporaryTest) are run
/// only where files without a name are refused: CTest leaves them out of the
/// run that takes files without a name, which has no temporaries to look at.
inline constexpr const char* kNamedTemporariesOnly =
    "a test of named temporaries: run it with files without a name refused, as CTest's "
    "NamedTemporaries. tests do (LD_PRELOAD=refuse_unnamed_files.so)";
#endif

/// What a run of the built program wrote to both its streams.
struct ProgramRun {
  int exitStatus;
  std::string out;
  std::string err;
};
/// Runs the built brevane with `arguments` (shell words) and `script` on its
/// standard input, as runBinary does. On Windows there is no shell: the words
/// are split as a POSIX shell splits quoted words, and a line that needs more
/// of a shell (a redirection, a substitution, limits) fails the test, which
/// must then be skipped there (BREVANE_SKIP_WITHOUT_POSIX).
ProgramRun runProgram(const std::string& arguments, const std::string& script,
                      const std::string& limits = "");
/// The same with the arguments as a list, on every platform.
ProgramRun runProgram(const std::vector<std::string>& arguments, const std::string& script);
/// Runs the built brevane with `arguments` and no input, and expects it to
/// end with `status` and to write `out` and `err`, each failure naming the
/// arguments.
void expectRun(const std::string& arguments, int status, const std::string& out,
               const std::string& err);

#ifdef _WIN32
// A run of the built program started and not yet waited for, its standard
// streams on NUL: for what happens while it runs (Windows; POSIX tests fork).
class StartedProgram {
 public:
  explicit StartedProgram(const std::vector<std::string>& arguments);
  ~StartedProgram();
  StartedProgram(const StartedProgram&) = delete;
  StartedProgram& operator=(const StartedProgram&) = delete;

  bool started() const { return process_ != nullptr; }
  /// Ends it at once, as a kill from outside does (TerminateProcess).
  void terminate();
  /// Waits for its end; its exit status.
  int wait();

 private:
  void* process_ = nullptr;
};
#endif

/// Skips the test where there is no POSIX system (Windows): for a test of
/// what only POSIX has (signals, fork, links, modes, limits, a shell line),
/// whose Windows form, where there is one, is a test of its own.
#ifdef _WIN32
#define BREVANE_SKIP_WITHOUT_POSIX(why) GTEST_SKIP() << "POSIX only: " << why
#else
#define BREVANE_SKIP_WITHOUT_POSIX(why) static_cast<void>(0)
#endif

/// True when the CI environment variable is set (and not empty): the suite
/// runs where everything a test needs must be there.
bool underCi();

/// Skips the test when `have` is false: for what a machine may lack and CI
/// has (root, a tmpfs mount, the user nobody, /dev/full). Under CI the lack
/// fails the test instead, so that no run there passes what it left out.
#define BREVANE_NEEDS(have, why)                                                          \
  do {                                                                                    \
    if (!(have)) {                                                                        \
      if (::brevane::testing::underCi()) GTEST_FAIL() << "CI must provide this: " << why; \
      GTEST_SKIP() << why;                                                                \
    }                                                                                     \
  } while (false)

#ifndef _WIN32
// Sets the umask for one scope.
class ScopedUmask {
 public:
  explicit ScopedUmask(mode_t mask);
  ~ScopedUmask();
  ScopedUmask(const ScopedUmask&) = delete;
  ScopedUmask& operator=(const ScopedUmask&) = delete;

 private:
  mode_t previous_;
};

// Limits the size of the files this process writes, for one scope; SIGXFSZ
// is ignored meanwhile so that a write past the limit fails with EFBIG.
class ScopedFileSizeLimit {
 public:
  explicit ScopedFileSizeLimit(rlim_t bytes);
  ~ScopedFileSizeLimit();
  ScopedFileSizeLimit(const ScopedFileSizeLimit&) = delete;
  ScopedFileSizeLimit& operator=(const ScopedFileSizeLimit&) = delete;

 private:
  rlimit previous_{};
  struct sigaction previousAction_ {};
};
#endif

}  // namespace brevane::testing
