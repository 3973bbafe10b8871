// The budget search's figures: CPU time of a search that accepts nothing, time
// of a search that accepts everything against `cp` of the same bytes into the
// same directory, and the peak memory of the program running the large search.

#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <ostream>
#include <streambuf>
#include <string>

#include "TestData.h"
#include "data/AppData.h"

namespace {

using brevane::AppData;
using brevane::testing::everythingAccepted;
using brevane::testing::nothingAccepted;

// A stream that drops everything, standing in for the console's progress.
class NullBuffer : public std::streambuf {
 protected:
  int overflow(int c) override { return c; }
};

NullBuffer nullBuffer;
std::ostream nullStream(&nullBuffer);

std::filesystem::path scratch;

const std::string kBigFile = "big.csv";

void BM_SearchNothingAccepted(benchmark::State& state) {
  AppData object = nothingAccepted();
  for (auto _ : state) benchmark::DoNotOptimize(object.calculate("empty.csv", nullStream));
}
BENCHMARK(BM_SearchNothingAccepted)->Unit(benchmark::kMillisecond)->Repetitions(5);

void BM_SearchEverythingAccepted(benchmark::State& state) {
  AppData object = everythingAccepted();
  for (auto _ : state) {
    state.PauseTiming();
    std::filesystem::remove(kBigFile);
    state.ResumeTiming();
    benchmark::DoNotOptimize(object.calculate(kBigFile, nullStream));
  }
  state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(kBigFile));
}
BENCHMARK(BM_SearchEverythingAccepted)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Repetitions(5);

// Runs a program to completion; answers its resource usage.
rusage runChild(const char* program, char* const argv[], const char* stdinPath) {
  pid_t pid = fork();
  if (pid == 0) {
    if (stdinPath != nullptr) {
      if (std::freopen(stdinPath, "r", stdin) == nullptr) _exit(126);
      if (std::freopen("/dev/null", "w", stdout) == nullptr) _exit(126);
    }
    execvp(program, argv);
    _exit(127);
  }
  int status = 0;
  rusage usage{};
  wait4(pid, &status, 0, &usage);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    std::fprintf(stderr, "%s failed\n", program);
    std::exit(1);
  }
  return usage;
}

void BM_CopyWithCp(benchmark::State& state) {
  // The same bytes as the everything-accepted search, made here so that this
  // benchmark runs alone too.
  {
    AppData object = everythingAccepted();
    object.calculate("cp-source.csv", nullStream);
  }
  char cp[] = "cp";
  char source[] = "cp-source.csv";
  char target[] = "big-copy.csv";
  char* argv[] = {cp, source, target, nullptr};
  for (auto _ : state) {
    state.PauseTiming();
    std::filesystem::remove(target);
    state.ResumeTiming();
    runChild("cp", argv, nullptr);
  }
}
BENCHMARK(BM_CopyWithCp)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5);

// Keeps the median times of each benchmark for the summary; the machine is
// shared, so the median of several repetitions is the figure that repeats.
class SummaryReporter : public benchmark::ConsoleReporter {
 public:
  SummaryReporter() : ConsoleReporter(OO_None) {}
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median") {
        realMs[run.run_name.function_name] = run.GetAdjustedRealTime();
        cpuMs[run.run_name.function_name] = run.GetAdjustedCPUTime();
      }
    }
    ConsoleReporter::ReportRuns(runs);
  }
  std::map<std::string, double> realMs;
  std::map<std::string, double> cpuMs;
};

// Peak resident memory, in MiB, of the program running the large search.
double programPeakMiB() {
  std::ofstream script("big-session.in");
  script << brevane::testing::kEverythingAcceptedAnswers << "cl\nbig\nprogram.csv\n\nq\n";
  script.close();
  char program[] = BREVANE_BINARY;
  char* argv[] = {program, nullptr};
  rusage usage = runChild(program, argv, "big-session.in");
  return usage.ru_maxrss / 1024.0;
}

}  // namespace

int main(int argc, char** argv) {
  scratch = std::filesystem::temp_directory_path() / ("brevane-bench-" + std::to_string(getpid()));
  std::filesystem::create_directories(scratch);
  std::filesystem::current_path(scratch);

  benchmark::Initialize(&argc, argv);
  SummaryReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);

  double nothing = reporter.cpuMs["BM_SearchNothingAccepted"];
  double search = reporter.realMs["BM_SearchEverythingAccepted"];
  double copy = reporter.realMs["BM_CopyWithCp"];
  double peak = programPeakMiB();
  std::uintmax_t bytes = std::filesystem::file_size("program.csv");
  std::printf("\nmedians of 5 repetitions\n");
  std::printf("nothing accepted: search %.2f ms of CPU (target under 5 ms)\n", nothing);
  std::printf(
      "everything accepted: %ju bytes; search %.1f ms, cp %.1f ms, ratio %.2f (target at most 2)\n",
      bytes, search, copy, search / copy);
  std::printf(
      "peak resident memory of brevane running that search: %.1f MiB (target under 16 MiB)\n",
      peak);

  std::filesystem::current_path("/");
  std::filesystem::remove_all(scratch);
  benchmark::Shutdown();
  return 0;
}
