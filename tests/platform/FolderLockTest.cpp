#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <optional>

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

// A wait that `stopped` may end ends when it answers true, with ECANCELED
// and the lock not taken; until then it still takes a lock that comes free.
TEST(FolderLockTest, AWaitEndsWhenItIsStopped) {
  ScratchDirectory dir;
  for (bool freed : {false, true}) {
    SCOPED_TRACE(freed ? "the holder lets go first" : "stopped first");
    std::optional<FolderLock> holder;
    holder.emplace();
    ASSERT_TRUE(holder->acquire("state.csv").ok());
    int asked = 0;
    LockWaitNotice notice;
    notice.stopped = [&] {
      // The third question: let go, or stop the wait.
      if (++asked == 3 && freed) holder.reset();
      return asked >= 3 && !freed;
    };
    FolderLock waiter;
    const Status waited = waiter.acquire("state.csv", notice);
    EXPECT_EQ(waited.ok(), freed);
    if (!freed) {
      EXPECT_EQ(waited.error(), ECANCELED);
    }
    EXPECT_EQ(asked, 3);
  }
}

// A saved state reached through a link is locked in the folder of the file
// the link leads to, so that an edit through the link and one in that folder
// exclude each other.
TEST(FolderLockTest, ALinkedFileIsLockedInItsTargetsFolder) {
  ScratchDirectory dir;
  ASSERT_EQ(mkdir("here", 0755), 0);
  ASSERT_EQ(mkdir("there", 0755), 0);
  testing::writeFile("there/state.csv", "");
  ASSERT_EQ(symlink("../there/state.csv", "here/state.csv"), 0);
  FolderLock lock;
  ASSERT_TRUE(lock.acquire("here/state.csv").ok());
  for (const char* folder : {"there", "here"}) {
    const int fd = open(folder, O_RDONLY | O_DIRECTORY);
    ASSERT_GE(fd, 0);
    const bool taken = flock(fd, LOCK_EX | LOCK_NB) != 0;
    close(fd);
    EXPECT_EQ(taken, std::string(folder) == "there") << folder;
  }
}

}  // namespace
}  // namespace brevane
