// Saving and loading any registry gives back the same objects, in order.

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "TestSupport.h"
#include "registry/Controler.h"

namespace brevane {
namespace {

using testing::randomName;
using testing::randomValue;
using testing::ScratchDirectory;

// Builds 300 random registries and sends each through the saved file into a second registry. The
// seed is fixed, so a failing trial comes back on the next run with the same library.
TEST(RoundTripPropertyTest, RandomRegistriesComeBackIdentical) {
  ScratchDirectory dir;
  std::mt19937 random(6174);
  for (int trial = 0; trial < 300; ++trial) {
    // Zero is among the sizes, so the empty registry makes the round trip too.
    const int objects = std::uniform_int_distribution<int>(0, 12)(random);
    std::vector<AppData> expected;
    for (int n = 0; n < objects; ++n) {
      AppData object(randomName(random));
      object.setDirection(std::uniform_int_distribution<int>(0, 1)(random) ? "l" : "r");
      for (int indicator : {kR1, kR2, kL1, kL2}) {
        int32_t* range = object.getData(indicator);
        for (int s = 0; s < 11; ++s) range[s] = randomValue(random);
      }
      object.setData(kVolumes, randomValue(random), randomValue(random), randomValue(random));
      expected.push_back(object);
    }
    Controler registry;
    // The registry gets copies, which leaves the expected objects untouched for the comparison
    // after loading.
    registry.replaceContents(Controler::Storage(expected.begin(), expected.end()));
    ASSERT_EQ(registry.saveState(), 1);
    Controler loaded;
    // Loading must replace this object, not add to it. The count below would be one too high if it
    // stayed, even in a trial with no objects.
    loaded.newData("to be replaced", "r");
    ASSERT_EQ(loaded.loadState(), 1) << "trial " << trial;
    ASSERT_EQ(loaded.getCount(), objects) << "trial " << trial;
    for (int n = 0; n < objects; ++n) {
      ASSERT_EQ(loaded.copyOf(n), expected[n]) << "trial " << trial << ", object " << n;
    }
  }
}

}  // namespace
}  // namespace brevane
