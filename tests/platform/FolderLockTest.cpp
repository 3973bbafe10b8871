#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include "TestSupport.h"
#include "platform/FolderLock.h"

namespace brevane {
namespace {

using testing::ScratchDirectory;

TEST(FolderLockTest, TheLockGoesWithItsHolderThoughAChildKeepsACopy) {
  ScratchDirectory dir;
  int gate[2];
  ASSERT_EQ(pipe(gate), 0);
  pid_t child = -1;
  {
    FolderLock lock;
    ASSERT_TRUE(lock.acquire("state.csv").ok());
    // The child holds every descriptor of this process, the lock's among
    // them, until the gate closes.
    child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(gate[1]);
      char byte;
      while (read(gate[0], &byte, 1) < 0) {
      }
      _exit(0);
    }
  }
  const int other = open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  ASSERT_GE(other, 0);
  EXPECT_EQ(flock(other, LOCK_EX | LOCK_NB), 0) << "the folder is still locked";
  close(other);
  close(gate[0]);
  close(gate[1]);
  int status = 0;
  EXPECT_EQ(waitpid(child, &status, 0), child);
}

}  // namespace
}  // namespace brevane
