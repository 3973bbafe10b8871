// The registry at scale: the built program creates 200,000 objects through
// its create dialogue, saves them and loads them back, from a piped script;
// prints the wall time of the whole run and its peak memory. Then a name of
// 10,000 characters that no object has, among 300,000: the suggestion of the
// name meant, in memory and from the program.

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "TestData.h"
#include "report/Notes.h"
#include "state/SavedStateFile.h"

namespace {

constexpr int kObjects = 200000;

double secondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The program run as `brevane ARGS...` in the current folder, its output
// dropped; answers its exit status, or -1 when it did not exit.
int runQuietly(const std::vector<std::string>& args) {
  // The child's freopen would write out what this process has buffered.
  std::fflush(nullptr);
  pid_t pid = fork();
  if (pid == 0) {
    if (std::freopen("/dev/null", "w", stdout) == nullptr) _exit(126);
    if (std::freopen("/dev/null", "w", stderr) == nullptr) _exit(126);
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(BREVANE_BINARY));
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    execv(BREVANE_BINARY, argv.data());
    _exit(127);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A missing name of 10,000 characters among 300,000 stored ones: how long
// the "did you mean" takes over the names in memory, and how long `brevane
// show` takes to say that no object has it (two scans of the saved state).
int longMissingName() {
  constexpr int kStored = 300000;
  constexpr int kRounds = 5;
  const std::string typed(10000, 'x');
  std::vector<brevane::ObjectValues> objects(kStored, brevane::testing::demoObject().values());
  std::vector<std::string> names;
  for (int n = 0; n < kStored; ++n) {
    objects[n].name = "site " + std::to_string(n);
    names.push_back(objects[n].name);
  }
  std::vector<double> inMemory, program;
  std::string said;
  for (int round = 0; round < kRounds; ++round) {
    const auto start = std::chrono::steady_clock::now();
    said = brevane::didYouMean(typed, names);
    inMemory.push_back(secondsSince(start));
  }
  if (!said.empty()) {
    std::fprintf(stderr, "a suggestion for a name like none stored\n");
    return 1;
  }
  if (!brevane::writeSavedStateFile("BrevaneSystemSavedState.csv", objects, {}).ok()) {
    std::fprintf(stderr, "cannot write the saved state\n");
    return 1;
  }
  for (int round = 0; round < kRounds; ++round) {
    const auto start = std::chrono::steady_clock::now();
    if (runQuietly({"show", typed}) != 1) {
      std::fprintf(stderr, "brevane show did not fail on a missing name\n");
      return 1;
    }
    program.push_back(secondsSince(start));
  }
  std::sort(inMemory.begin(), inMemory.end());
  std::sort(program.begin(), program.end());
  std::printf(
      "a missing name of %zu characters among %d: the name meant looked for in %.2f ms, "
      "brevane show answers in %.0f ms (medians of %d)\n",
      typed.size(), kStored, inMemory[kRounds / 2] * 1e3, program[kRounds / 2] * 1e3, kRounds);
  return 0;
}

}  // namespace

int main() {
  const std::filesystem::path scratch = std::filesystem::temp_directory_path() /
                                        ("brevane-registry-bench-" + std::to_string(getpid()));
  std::filesystem::create_directories(scratch);
  std::filesystem::current_path(scratch);
  {
    // The demo object's answers under a new name each time.
    const std::string values =
        brevane::testing::kDemoAnswers.substr(std::string("c\ndemo\n").size());
    std::ofstream script("script.in");
    for (int n = 0; n < kObjects; ++n) script << "c\nsite " << n << "\n" << values;
    script << "s\nld\nq\n";
  }
  const auto start = std::chrono::steady_clock::now();
  pid_t pid = fork();
  if (pid == 0) {
    if (std::freopen("script.in", "r", stdin) == nullptr) _exit(126);
    if (std::freopen("/dev/null", "w", stdout) == nullptr) _exit(126);
    // Notes go to standard error only when it is a terminal; a piped script has none.
    if (std::freopen("/dev/null", "w", stderr) == nullptr) _exit(126);
    execl(BREVANE_BINARY, BREVANE_BINARY, static_cast<char*>(nullptr));
    _exit(127);
  }
  int status = 0;
  rusage usage{};
  wait4(pid, &status, 0, &usage);
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  const auto saved = std::filesystem::file_size("BrevaneSystemSavedState.csv");
  std::filesystem::current_path("/");
  std::filesystem::remove_all(scratch);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    std::fprintf(stderr, "brevane failed\n");
    return 1;
  }
  std::printf(
      "%d creates, a save (%ju bytes) and a load: %.1f s (target within 30 s), peak %.0f MiB\n",
      kObjects, static_cast<std::uintmax_t>(saved), seconds, usage.ru_maxrss / 1024.0);
  std::filesystem::create_directories(scratch);
  std::filesystem::current_path(scratch);
  const int missing = longMissingName();
  std::filesystem::current_path("/");
  std::filesystem::remove_all(scratch);
  return missing;
}
