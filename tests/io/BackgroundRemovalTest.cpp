#include <gtest/gtest.h>
#ifndef _WIN32
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "TestSupport.h"
#include "io/BackgroundRemoval.h"

namespace brevane {
namespace {

using testing::exists;
using testing::ScratchDirectory;
using testing::writeFile;

// The removals are done on a thread of this process: none starts another
// process, which could outlive a command and hold its files.
TEST(BackgroundRemovalTest, RemovalsAreDoneWithoutAnotherProcess) {
  BREVANE_SKIP_WITHOUT_POSIX("child processes (waitpid)");
#ifndef _WIN32
  // The removal thread lasts for the rest of a process: try it in a new one.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        std::string failure;
        {
          ScratchDirectory dir;
          writeFile("old.txt", std::string(1 << 20, 'o'));
          removeInBackground("old.txt");
          removeInBackground("missing.txt");  // gone already: nothing to do
          waitForBackgroundRemovals();
          if (exists("old.txt")) failure += "the file is still there; ";
          // Any process started for a removal would be this one's child.
          int status = 0;
          if (!(waitpid(-1, &status, WNOHANG) == -1 && errno == ECHILD)) {
            failure += "a process was started for a removal; ";
          }
        }
        if (!failure.empty()) std::fprintf(stderr, "%s\n", failure.c_str());
        std::exit(failure.empty() ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
#endif
}

}  // namespace
}  // namespace brevane
