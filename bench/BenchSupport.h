// Running the built program, and other programs beside it, as child
// processes: the wall time and the peak memory of each run.
#pragma once

#include <sys/resource.h>

#include <string>
#include <vector>

namespace brevane::bench {

/// One run of a program: its arguments, and where its standard input comes from.
struct Command {
  std::vector<std::string> argv;  // argv[0] is looked up in PATH
  /// A file for standard input; empty for /dev/null.
  std::string input;
  /// When set, the input comes through a pipe that `cat input` fills.
  bool inputThroughPipe = false;
  /// Where standard output goes.
  std::string output = "/dev/null";
};

/// What one run took.
struct Run {
  double ms = 0;
  double peakMiB = 0;
};

/// Runs `command` to its end; exits this process when it fails.
Run run(const Command& command);

/// The built program's path.
inline const char* program() {
  return BREVANE_BINARY;
}

/// The median of `values`.
double median(std::vector<double> values);

}  // namespace brevane::bench
