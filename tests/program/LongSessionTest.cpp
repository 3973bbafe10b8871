// A scripted session of thousands of commands, run by the built program: its
// final listing and saved file must be what the script implies.

#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "registry/AppData.h"
#include "state/SavedStateFormat.h"

namespace brevane {
namespace {

using testing::kMenuPrompt;
using testing::readFile;
using testing::runBinary;
using testing::ScratchDirectory;

// What the script does to the objects, kept apart from the program's registry.
class Model {
 public:
  // Names can repeat, and the first match in order of creation is the one meant. The pointer holds
  // only until an object is added, removed or restored.
  AppData* find(const std::string& name) {
    for (AppData& object : objects_) {
      if (object.getName() == name) return &object;
    }
    return nullptr;
  }
  AppData* last() { return &objects_.back(); }
  void add(const std::string& name, const std::string& direction) {
    objects_.emplace_back(name);
    objects_.back().setDirection(direction);
  }
  // Takes away the first match only; later objects of the same name stay.
  bool remove(const std::string& name) {
    for (auto it = objects_.begin(); it != objects_.end(); ++it) {
      if (it->getName() == name) {
        objects_.erase(it);
        return true;
      }
    }
    return false;
  }
  std::string list() const {
    std::string text;
    for (const AppData& object : objects_) text += object.getName() + "\n";
    return text;
  }
  const std::vector<AppData>& objects() const { return objects_; }
  void restore(const std::vector<AppData>& objects) { objects_ = objects; }

 private:
  std::vector<AppData> objects_;
};

class ScriptWriter {
 public:
  // The fixed seed makes a failing session repeatable with the same standard library.
  explicit ScriptWriter(uint32_t seed) : random_(seed) {}

  int pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }

  // Only 401 names for over a thousand creations, so duplicates are frequent, and many commands
  // also name an object that does not exist.
  std::string name() { return "site " + std::to_string(pick(0, 400)); }

  // Three range answers; an empty increment means 1.
  std::string fill(int indicator, AppData* target) {
    int low = pick(-1000, 1000);
    // The upper end can fall up to 10 below the lower, and the increment can be zero or negative.
    // Low 5, high 4 and an empty increment give the answers "5", "4", "" and setData(indicator, 5,
    // 4, 1).
    int high = low + pick(-10, 2000);
    bool emptyIncrement = pick(0, 3) == 0;
    int increment = emptyIncrement ? 1 : pick(-5, 300);
    if (target != nullptr) target->setData(indicator, low, high, increment);
    return std::to_string(low) + "\n" + std::to_string(high) + "\n" +
           (emptyIncrement ? "" : std::to_string(increment)) + "\n";
  }

  // Three volume answers: left, right, gross in the create dialogue; right,
  // left, gross in the view, which stores them as the create dialogue does.
  std::string volumes(AppData* target, bool inTheView) {
    // In the view the answers 1, 2, 3 mean right 1, left 2, gross 3 and are stored as (2, 1, 3);
    // in the create dialogue they are stored as (1, 2, 3).
    int a = pick(-99999, 99999), b = pick(-99999, 99999), c = pick(-99999, 99999);
    if (target != nullptr) {
      if (inTheView) {
        target->setData(kVolumes, b, a, c);
      } else {
        target->setData(kVolumes, a, b, c);
      }
    }
    return std::to_string(a) + "\n" + std::to_string(b) + "\n" + std::to_string(c) + "\n";
  }

 private:
  std::mt19937 random_;
};

TEST(LongSessionTest, ThousandsOfCommands) {
  ScratchDirectory dir;
  ScriptWriter writer(424242);
  Model model;
  // Empty until the first save. A load before that finds no file in the scratch folder and must
  // leave the objects alone.
  std::optional<std::vector<AppData>> saved;
  std::string script;
  int created = 0;
  for (int command = 0; command < 4000; ++command) {
    const int kind = writer.pick(0, 99);
    if (kind < 35) {
      std::string name = writer.name();
      const char* directions[] = {"r", "l", "R", ""};
      std::string direction = directions[writer.pick(0, 3)];
      model.add(name, direction);
      ++created;
      // The dialogue's answers go to the new object, whatever its name.
      AppData* added = model.last();
      script += "c\n" + name + "\n" + direction + "\n";
      // The order of the answers is that of the dialogue: four ranges, then the volumes. `added`
      // stays valid because nothing is added to the model in between.
      for (int indicator : {kR1, kR2, kL1, kL2}) script += writer.fill(indicator, added);
      script += writer.volumes(added, false);
    } else if (kind < 50) {
      std::string name = writer.name();
      std::string newName = writer.name();
      script += "v\n" + name + "\n";
      // An unknown name opens no view, so the script sends nothing more; further lines would be
      // taken as menu commands.
      if (AppData* object = model.find(name)) {
        object->setName(newName);
        script += "en\n" + newName + "\np\nb\n";
      }
    } else if (kind < 65) {
      std::string name = writer.name();
      script += "v\n" + name + "\n";
      if (AppData* object = model.find(name)) {
        int indicator = writer.pick(1, 5);
        const char* choices[] = {"r1", "r2", "l1", "l2", "dv"};
        // The chosen call does two things at once: it changes the model's object and returns the
        // answers for the script. The index works because the indicators run from 1 to 5 in the
        // order of `choices`.
        script += "ev\n" + std::string(choices[indicator - 1]) + "\n" +
                  (indicator == kVolumes ? writer.volumes(object, true)
                                         : writer.fill(indicator, object)) +
                  "b\n";
      }
    } else if (kind < 82) {
      std::string name = writer.name();
      // If the name is unknown the model stays as it is, and the program gets the command all the
      // same.
      model.remove(name);
      script += "r\n" + name + "\n";
    } else if (kind < 87) {
      saved = model.objects();
      script += "s\n";
    } else if (kind < 91) {
      if (saved) model.restore(*saved);
      script += "ld\n";
    } else {
      script += writer.pick(0, 1) ? "ls\n" : "x\n";
    }
  }
  script += "ls\ns\nq\n";
  // Guards against a change to the odds or the seed that would leave the session too small to
  // prove much.
  ASSERT_GT(created, 1000);
  ASSERT_GT(model.objects().size(), 100u);

  testing::BinaryRun run = runBinary(script);
  EXPECT_EQ(run.exitStatus, 0);
  // The three prompts are those answered by "ls", "s" and "q"; only the first is followed by a
  // listing.
  const std::string ending =
      kMenuPrompt + "\n" + model.list() + kMenuPrompt + "\n" + kMenuPrompt + "\n";
  // Must stop the test here: with a shorter output the subtraction below would wrap around and
  // substr would throw.
  ASSERT_GE(run.output.size(), ending.size());
  EXPECT_EQ(run.output.substr(run.output.size() - ending.size()), ending);
  EXPECT_EQ(readFile("BrevaneSystemSavedState.csv"), formatSavedState(model.objects()));
}

}  // namespace
}  // namespace brevane
