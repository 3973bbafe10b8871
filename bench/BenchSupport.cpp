/*
 * Forks a child, points its standard streams at files or a pipe, and replaces it with the program
 * to be measured. The parent times from before the forks until the children are reaped, and takes
 * peak memory from wait4. A failed redirect or exec becomes a nonzero child status, which ends the
 * whole benchmark.
 */
#include "BenchSupport.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace brevane::bench {

namespace {

[[noreturn]] void execute(const std::vector<std::string>& arguments) {
  std::vector<char*> argv;
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  execvp(argv[0], argv.data());
  // Reached only when execvp fails; _exit skips the exit handlers and stdio buffers inherited from
  // the parent.
  _exit(127);
}

void redirect(const std::string& path, int flags, int to) {
  const int fd = open(path.c_str(), flags, 0644);
  if (fd < 0 || dup2(fd, to) < 0) _exit(126);
  close(fd);
}

bool succeeded(pid_t pid, rusage* usage) {
  int status = 0;
  if (wait4(pid, &status, 0, usage) != pid) return false;
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace

Run run(const Command& command) {
  std::fflush(nullptr);
  const auto start = std::chrono::steady_clock::now();
  int pipeEnds[2] = {-1, -1};
  pid_t feeder = -1;
  if (command.inputThroughPipe) {
    if (pipe(pipeEnds) != 0) std::exit(1);
    feeder = fork();
    if (feeder == 0) {
      dup2(pipeEnds[1], STDOUT_FILENO);
      close(pipeEnds[0]);
      close(pipeEnds[1]);
      execute({"cat", command.input});
    }
  }
  const pid_t pid = fork();
  if (pid == 0) {
    if (command.inputThroughPipe) {
      dup2(pipeEnds[0], STDIN_FILENO);
      close(pipeEnds[0]);
      close(pipeEnds[1]);
    } else {
      redirect(command.input.empty() ? "/dev/null" : command.input, O_RDONLY, STDIN_FILENO);
    }
    redirect(command.output, O_WRONLY | O_CREAT | O_TRUNC, STDOUT_FILENO);
    redirect("/dev/null", O_WRONLY, STDERR_FILENO);
    execute(command.argv);
  }
  if (command.inputThroughPipe) {
    // While the parent holds a write end, the program never sees end of input and the wait below
    // would hang.
    close(pipeEnds[0]);
    close(pipeEnds[1]);
  }
  rusage usage{};
  rusage feederUsage{};
  // A feeder killed by SIGPIPE, because the program stopped reading early, also counts as failure.
  const bool fine = succeeded(pid, &usage) && (feeder < 0 || succeeded(feeder, &feederUsage));
  const auto end = std::chrono::steady_clock::now();
  if (!fine) {
    std::fprintf(stderr, "%s failed\n", command.argv[0].c_str());
    std::exit(1);
  }
  // Linux gives ru_maxrss in KiB: 2048 becomes 2.0 MiB.
  return {std::chrono::duration<double, std::milli>(end - start).count(), usage.ru_maxrss / 1024.0};
}

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  // An even count takes the upper middle value: 1, 2, 3, 4 gives 3.
  return values.empty() ? 0 : values[values.size() / 2];
}

}  // namespace brevane::bench
