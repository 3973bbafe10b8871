#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "io/BackgroundRemoval.h"

namespace brevane {
namespace {

using testing::exists;
using testing::readFile;
using testing::ScratchDirectory;
using testing::writeFile;

// The descriptors this process has open.
std::vector<int> openDescriptors() {
  std::vector<int> open;
  for (int fd = 0; fd < 256; ++fd) {
    if (fcntl(fd, F_GETFD) != -1) open.push_back(fd);
  }
  return open;
}

// Ends a forked test process: status 0 when `failure` is empty, else 1 after
// saying what failed.
[[noreturn]] void endWith(const std::string& failure) {
  if (!failure.empty()) std::fprintf(stderr, "%s\n", failure.c_str());
  std::fflush(nullptr);
  _exit(failure.empty() ? 0 : 1);
}

TEST(BackgroundRemovalTest, OnlyTheTwoDescriptorsKeptStayOpen) {
  // Kept descriptors below, between and above the others, side by side, and
  // descriptor 0 itself.
  const std::vector<std::vector<int>> keptPairs = {{5, 9}, {9, 5}, {3, 4}, {0, 12}, {12, 12}};
  for (const std::vector<int>& kept : keptPairs) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      for (int fd = 0; fd <= 14; ++fd) {
        if (fcntl(fd, F_GETFD) == -1 && dup2(STDERR_FILENO, fd) != fd) endWith("no dup2");
      }
      closeDescriptorsExcept(kept[0], kept[1]);
      std::vector<int> expected = {kept[0], kept[1]};
      if (kept[0] == kept[1]) expected.pop_back();
      std::sort(expected.begin(), expected.end());
      // Standard error may be closed now: the verdict is the status alone.
      _exit(openDescriptors() == expected ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
        << "keeping " << kept[0] << " and " << kept[1];
  }
}

TEST(BackgroundRemovalTest, InChildProcessesTheNameGoesAtOnceAndAChildFreesTheContent) {
  // The mode lasts for the rest of a process: try it in a new process that
  // runs this test alone.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        std::string failure;
        {
          ScratchDirectory dir;
          const std::string content(1 << 20, 'o');
          writeFile("old.txt", content);
          if (link("old.txt", "kept.txt") != 0) endWith("no link");
          removeInChildProcesses();
          const std::vector<int> before = openDescriptors();
          removeInBackground("old.txt");
          if (exists("old.txt")) failure += "the name is still there; ";
          if (openDescriptors() != before) failure += "a descriptor was left open; ";
          if (readFile("kept.txt") != content) failure += "another name lost the content; ";
          int status = 0;
          const pid_t child = waitpid(-1, &status, 0);
          if (child <= 0) failure += "no child process was started; ";
          if (child > 0 && !(WIFEXITED(status) && WEXITSTATUS(status) == 0)) {
            failure += "the child failed; ";
          }
          // A file that does not exist is no one's to remove, in either mode.
          removeInBackground("missing.txt");
          waitForBackgroundRemovals();
          if (waitpid(-1, &status, WNOHANG) != -1) failure += "a child for a missing file; ";
        }
        endWith(failure);
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace brevane
