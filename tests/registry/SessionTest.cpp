#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <future>
#include <optional>
#include <string>
#include <thread>

#include "TestSupport.h"
#include "platform/FolderLock.h"
#include "registry/Session.h"

namespace brevane {
namespace {

using testing::exists;
using testing::readFile;
using testing::ScratchDirectory;
using testing::writeFile;

// True when another thread could take the lock on `file`'s folder now: a
// holder in this thread would not keep it from this thread on Windows.
bool lockIsFree(const std::string& file) {
  return std::async(std::launch::async,
                    [&file] {
                      LockWaitNotice noWait;
                      noWait.stopped = [] { return true; };
                      FolderLock probe;
                      return probe.acquire(file, noWait).ok();
                    })
      .get();
}

// A save, a load or a change that did not wait for another holder of the
// folder lock could interleave with a command-line edit and undo it.
TEST(SessionTest, SaveLoadAndChangeWaitForTheFolderLock) {
  ScratchDirectory dir;
  Controler registry;
  registry.newData("pier", "l");
  Session session(registry);
  for (const std::string step : {"save", "load", "change"}) {
    SCOPED_TRACE(step);
    std::optional<FolderLock> other;
    other.emplace();
    ASSERT_TRUE(other->acquire(session.stateFile()).ok());
    std::atomic<bool> done = false;
    Status status;
    std::thread run([&] {
      if (step == "change") {
        status =
            session.change(ChangeFrom::kSavedState, [](Controler&) { return Status(); }).status;
      } else {
        status = step == "save" ? session.save() : session.load();
      }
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

// The one step of every change: what it starts from, where it stops, and
// that a change refused or stopped leaves the file as it was. The change
// adds an object after the registry was seeded with "stale".
TEST(SessionTest, AChangeLoadsChangesAndSavesUnderTheLock) {
  using Stage = ChangeOutcome::Stage;
  const std::string whole = testing::savedDemo();
  const std::string broken = "x\ny\nnone\n";
  struct Case {
    const char* what;
    std::optional<std::string> before;  // the file's content; nullopt: no file
    ChangeFrom from;
    const char* added;  // the name the change adds
    bool refuses;       // the change refuses, after adding it
    Stage stage;
    const char* listed;  // the file's names after a save
  };
  const Case cases[] = {
      {"a saved state changed", whole, ChangeFrom::kSavedState, "pier", false, Stage::kSaved,
       "demo\npier\n"},
      {"no file where one is needed", std::nullopt, ChangeFrom::kSavedState, "pier", false,
       Stage::kLoad, ""},
      {"a file that is not whole", broken, ChangeFrom::kSavedState, "pier", false, Stage::kLoad,
       ""},
      {"no file is no object yet", std::nullopt, ChangeFrom::kSavedStateOrNone, "pier", false,
       Stage::kSaved, "pier\n"},
      {"a file there is loaded", whole, ChangeFrom::kSavedStateOrNone, "pier", false, Stage::kSaved,
       "demo\npier\n"},
      {"the registry replaces a file unread", broken, ChangeFrom::kRegistry, "pier", false,
       Stage::kSaved, "stale\npier\n"},
      {"a refused change", whole, ChangeFrom::kSavedState, "pier", true, Stage::kChange, ""},
      {"a save the reader would refuse", whole, ChangeFrom::kSavedState, "line\nfeed", false,
       Stage::kSave, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScratchDirectory dir;
    if (c.before) writeFile("state.csv", *c.before);
    Controler registry;
    registry.newData("stale", "r");
    Session session(registry, "state.csv");
    bool called = false;
    bool lockedMeanwhile = false;
    const ChangeOutcome outcome = session.change(c.from, [&](Controler& objects) {
      called = true;
      lockedMeanwhile = !lockIsFree("state.csv");
      objects.newData(c.added, "r");
      return c.refuses ? Status::refused("not this one") : Status();
    });
    EXPECT_EQ(outcome.stage, c.stage);
    EXPECT_EQ(outcome.ok(), c.stage == Stage::kSaved);
    EXPECT_EQ(called, c.stage != Stage::kLoad);
    if (called) {
      EXPECT_TRUE(lockedMeanwhile) << "changed without the lock";
    }
    EXPECT_TRUE(lockIsFree("state.csv")) << "the lock outlived the change";
    if (!outcome.ok()) {
      EXPECT_FALSE(outcome.status.ok());
      EXPECT_EQ(exists("state.csv"), c.before.has_value());
      if (c.before) {
        EXPECT_EQ(readFile("state.csv"), *c.before) << "changed by a step that stopped";
      }
      continue;
    }
    Controler reread;
    Session after(reread, "state.csv");
    ASSERT_TRUE(after.load().ok());
    EXPECT_EQ(reread.viewDataList(), c.listed);
    EXPECT_EQ(outcome.saved, static_cast<size_t>(reread.getCount()));
  }
  // Why each stopped: the load's and the change's own Status.
  ScratchDirectory dir;
  Controler registry;
  Session session(registry, "state.csv");
  const ChangeOutcome missing =
      session.change(ChangeFrom::kSavedState, [](Controler&) { return Status(); });
  EXPECT_EQ(missing.status.error(), ENOENT);
  writeFile("state.csv", whole);
  const ChangeOutcome refused = session.change(
      ChangeFrom::kSavedState, [](Controler&) { return Status::refused("not this one"); });
  EXPECT_EQ(refused.status.reason(), "not this one");
  // A folder that cannot be locked stops it first.
  Session nowhere(registry, "gone/state.csv");
  const ChangeOutcome unlocked =
      nowhere.change(ChangeFrom::kRegistry, [](Controler&) { return Status(); });
  EXPECT_EQ(unlocked.stage, ChangeOutcome::Stage::kLock);
  EXPECT_EQ(unlocked.status.error(), ENOENT);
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
  // The count comes from the file, which now holds two objects, while this registry still has one.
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
  // An unreadable count is nullopt, which keeps it apart from a file with zero objects.
  EXPECT_EQ(session.savedObjectCount(), std::nullopt);
}

}  // namespace
}  // namespace brevane
