// The registry at scale: the built program creates 200,000 objects through
// its create dialogue, saves them and loads them back, from a piped script;
// prints the wall time of the whole run and its peak memory.

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "TestData.h"

namespace {

constexpr int kObjects = 200000;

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
  return 0;
}
