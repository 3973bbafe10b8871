#include <gtest/gtest.h>

#ifdef __linux__
#include <sched.h>
#include <sys/wait.h>
#include <unistd.h>
#endif
#ifdef _WIN32
#include <windows.h>
#endif

#include <atomic>
#include <cstddef>
#include <vector>

#include "platform/Crew.h"
#include "platform/System.h"
#include "state/RecordRuns.h"
#include "state/RecordsOnThreads.h"

namespace brevane {
namespace {

// Every piece of every step done exactly once, by a thread of the crew, and
// all of a step done before run() returns: crews of one and of several
// threads, steps of no piece, of fewer pieces than threads and of many.
TEST(CrewTest, RunsEveryPieceOnceAndEndsEachStepWhenAllAreDone) {
  for (unsigned threads : {1u, 2u, 4u}) {
    Crew crew(threads);
    for (size_t pieces : {size_t{0}, size_t{1}, size_t{3}, size_t{100}, size_t{7}}) {
      std::vector<std::atomic<int>> done(pieces);
      std::atomic<bool> strangeThread{false};
      crew.run(pieces, [&](size_t piece, unsigned thread) {
        if (thread >= threads) strangeThread = true;
        ++done[piece];
      });
      for (size_t piece = 0; piece < pieces; ++piece) {
        ASSERT_EQ(done[piece].load(), 1)
            << threads << " threads, piece " << piece << " of " << pieces;
      }
      EXPECT_FALSE(strangeThread) << threads << " threads";
    }
  }
}

// The crew's threads follow the CPUs the process may run on, as `taskset -c
// 0` narrows them (the machine may have many), until a command's --jobs sets
// them, and again once it is taken back.
TEST(CrewTest, TakesAsManyThreadsAsTheProcessMayRunOn) {
  // What a process held to some CPUs finds: its processors, its crew's
  // threads by default, with 3 set, and with the setting taken back.
  struct Found {
    unsigned processors, threads, set, takenBack;
  };
  const auto found = [] {
    Found found{};
    found.processors = usableProcessors();
    found.threads = crewThreads();
    setCrewThreads(3);
    found.set = crewThreads();
    setCrewThreads(0);
    found.takenBack = crewThreads();
    return found;
  };
#ifdef __linux__
  cpu_set_t allowed;
  ASSERT_EQ(sched_getaffinity(0, sizeof allowed, &allowed), 0);
  std::vector<int> cpus;
  for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
    if (CPU_ISSET(cpu, &allowed)) cpus.push_back(cpu);
  }
  EXPECT_EQ(usableProcessors(), cpus.size());
  for (const unsigned held : {1u, 2u}) {
    if (held > cpus.size()) continue;
    // In a child of its own, as taskset starts a program: the whole process held.
    int answer[2];
    ASSERT_EQ(pipe(answer), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      cpu_set_t mask;
      CPU_ZERO(&mask);
      for (unsigned n = 0; n < held; ++n) CPU_SET(cpus[n], &mask);
      if (sched_setaffinity(0, sizeof mask, &mask) != 0) _exit(1);
      const Found inChild = found();
      _exit(write(answer[1], &inChild, sizeof inChild) == sizeof inChild ? 0 : 1);
    }
    close(answer[1]);
    Found inChild{};
    EXPECT_EQ(read(answer[0], &inChild, sizeof inChild), static_cast<ssize_t>(sizeof inChild));
    close(answer[0]);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << held;
    EXPECT_EQ(inChild.processors, held);
    EXPECT_EQ(inChild.threads, held);
    EXPECT_EQ(inChild.set, 3u);
    EXPECT_EQ(inChild.takenBack, held);
  }
#elif defined(_WIN32)
  DWORD_PTR process = 0, system = 0;
  ASSERT_TRUE(GetProcessAffinityMask(GetCurrentProcess(), &process, &system));
  const DWORD_PTR lowest = process & (~process + 1);
  ASSERT_TRUE(SetProcessAffinityMask(GetCurrentProcess(), lowest));
  const Found held = found();
  SetProcessAffinityMask(GetCurrentProcess(), process);
  EXPECT_EQ(held.processors, 1u);
  EXPECT_EQ(held.threads, 1u);
  EXPECT_EQ(held.set, 3u);
  EXPECT_EQ(held.takenBack, 1u);
#else
  GTEST_SKIP() << "no affinity mask to narrow here";
#endif
}

// A load and a save take the crew's threads unless told a count, at most
// 8 of them; a load at most one per MiB of its file, and a file below 4 MiB
// none but this one.
TEST(CrewTest, LoadsAndSavesTakeTheCrewsThreadsUpToEight) {
  constexpr size_t kMiB = size_t{1} << 20;
  struct Case {
    unsigned crew;     // setCrewThreads
    unsigned told;     // RecordReading::threads, RecordFormatting::threads
    size_t fileBytes;  // for the load
    unsigned loading, formatting;
  };
  const Case cases[] = {
      {1, 0, 100 * kMiB, 1, 1},  {3, 0, 100 * kMiB, 3, 3},    {8, 0, 100 * kMiB, 8, 8},
      {20, 0, 100 * kMiB, 8, 8}, {20, 5, 100 * kMiB, 5, 5},   {20, 12, 100 * kMiB, 12, 12},
      {20, 0, 6 * kMiB, 6, 8},   {20, 0, 4 * kMiB - 1, 1, 8},
  };
  for (const Case& c : cases) {
    setCrewThreads(c.crew);
    RecordReading reading;
    reading.threads = c.told;
    RecordFormatting formatting;
    formatting.threads = c.told;
    EXPECT_EQ(threadsForReading(c.fileBytes, reading), c.loading)
        << c.crew << " " << c.told << " " << c.fileBytes;
    EXPECT_EQ(formattingThreads(formatting), c.formatting) << c.crew << " " << c.told;
  }
  setCrewThreads(0);
}

}  // namespace
}  // namespace brevane
