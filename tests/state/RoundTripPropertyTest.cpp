// Saving and loading any registry gives back the same objects, in order.

#include <gtest/gtest.h>

#include <climits>
#include <random>
#include <string>

#include "TestSupport.h"
#include "registry/Controler.h"

namespace brevane {
namespace {

using testing::ScratchDirectory;

// A name of the kinds users type: empty, blanks at either end, semicolons,
// header-like text, stray carriage returns (a name ending in one was once
// lost on the way, found by fuzzing); never a line feed.
std::string randomName(std::mt19937& random) {
  static const char* const kPieces[] = {
      "",   " ",  "pier", ";",    "a b",           " R1    ;  R2    ", "\r",         "\t",    "é",
      "11", "-4", "null", "\r\r", "  both ends  ", "a;b;;c",           "\rmid\rdle", "pier\r"};
  std::uniform_int_distribution<int> count(0, 4);
  std::uniform_int_distribution<size_t> piece(0, std::size(kPieces) - 1);
  std::string name;
  for (int n = count(random); n > 0; --n) name += kPieces[piece(random)];
  return name;
}

// Mostly anywhere in the 32-bit range, often at or next to its ends.
int32_t randomValue(std::mt19937& random) {
  static const int32_t kEdges[] = {INT_MIN, INT_MIN + 1, -1, 0, 1, INT_MAX - 1, INT_MAX};
  std::uniform_int_distribution<int> kind(0, 3);
  if (kind(random) == 0) {
    return kEdges[std::uniform_int_distribution<size_t>(0, std::size(kEdges) - 1)(random)];
  }
  return std::uniform_int_distribution<int32_t>(INT_MIN, INT_MAX)(random);
}

TEST(RoundTripPropertyTest, RandomRegistriesComeBackIdentical) {
  ScratchDirectory dir;
  std::mt19937 random(6174);
  for (int trial = 0; trial < 300; ++trial) {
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
    registry.replaceContents(expected);
    ASSERT_EQ(registry.saveState(), 1);
    Controler loaded;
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
