#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "TestSupport.h"
#include "platform/FolderLock.h"
#include "registry/Session.h"

namespace brevane {
namespace {

using testing::ScratchDirectory;

// A save or a load that did not wait for another holder of the folder lock
// could interleave with a command-line edit and undo it.
TEST(SessionTest, SaveAndLoadWaitForTheFolderLock) {
  ScratchDirectory dir;
  Controler registry;
  registry.newData("pier", "l");
  Session session(registry);
  for (const char* step : {"save", "load"}) {
    SCOPED_TRACE(step);
    std::optional<FolderLock> other;
    other.emplace();
    ASSERT_TRUE(other->acquire(session.stateFile()).ok());
    std::atomic<bool> done = false;
    Status status;
    std::thread run([&] {
      status = std::string(step) == "save" ? session.save() : session.load();
      done = true;
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_FALSE(done) << "ran while another held the lock";
    other.reset();
    run.join();
    EXPECT_TRUE(status.ok()) << status.reason();
  }
  EXPECT_EQ(registry.viewDataList(), "pier\n");
}

TEST(SessionTest, KnowsTheFileAsItLastLoadedOrSavedIt) {
  ScratchDirectory dir;
  Controler registry;
  Session session(registry);
  EXPECT_TRUE(session.knowsTheFile()) << "a missing file replaces nothing";
  registry.newData("pier", "l");
  ASSERT_TRUE(session.save().ok());
  EXPECT_TRUE(session.knowsTheFile());

  // Another program replaces the file: this session has not seen it.
  Controler otherRegistry;
  Session other(otherRegistry);
  otherRegistry.newData("groyne", "r");
  otherRegistry.newData("jetty", "r");
  ASSERT_TRUE(other.save().ok());
  EXPECT_FALSE(session.knowsTheFile());
  EXPECT_EQ(session.savedObjectCount(), 2u);

  ASSERT_TRUE(session.load().ok());
  EXPECT_TRUE(session.knowsTheFile());
  EXPECT_EQ(registry.viewDataList(), "groyne\njetty\n");
}

TEST(SessionTest, AFailedLoadKeepsTheRegistryAndSaysWhy) {
  ScratchDirectory dir;
  Controler registry;
  registry.newData("pier", "l");
  Session session(registry, "missing.csv");
  const Status loaded = session.load();
  EXPECT_FALSE(loaded.ok());
  EXPECT_EQ(loaded.error(), ENOENT);
  EXPECT_EQ(registry.viewDataList(), "pier\n");
  EXPECT_EQ(session.savedObjectCount(), std::nullopt);
}

}  // namespace
}  // namespace brevane
