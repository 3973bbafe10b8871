/*
 * Exercises the registry that keeps AppData objects in slots, in the order they were added, and
 * finds them by exact name. Each test builds its own Controler, changes it by name with newData,
 * editName, editData or deleteData, then inspects slots with copyOf or the whole order with
 * viewDataList. Names need not be unique, so several tests pin down that a look-up reaches the
 * lowest matching slot. Others cover growth, removal and what the return codes do and do not tell.
 */
#include <gtest/gtest.h>

#include <string>

#include "registry/Controler.h"

namespace brevane {
namespace {

TEST(ControlerTest, EmptyRegistryFindsNothing) {
  Controler registry;
  EXPECT_EQ(registry.getCount(), 0);
  EXPECT_EQ(registry.getCapacity(), 5);
  EXPECT_EQ(registry.viewDataList(), "");
  EXPECT_FALSE(registry.doesExist(""));
  EXPECT_FALSE(registry.doesExist("a"));
  // A missing name prints as the word null, while the changing calls answer -1.
  EXPECT_EQ(registry.printData("a"), "null");
  EXPECT_EQ(registry.editName("a", "b"), -1);
  EXPECT_EQ(registry.editData("a", 1, 1, 11, 1), -1);
  EXPECT_EQ(registry.deleteData("a"), -1);
  EXPECT_EQ(registry.getCount(), 0);
}

TEST(ControlerTest, ListsInTheOrderOfAdding) {
  Controler registry;
  EXPECT_EQ(registry.newData("b", "r"), 1);
  EXPECT_EQ(registry.newData("a", "l"), 1);
  EXPECT_EQ(registry.newData("", "r"), 1);
  // Every name is followed by a line break, so the object with an empty name shows up as an empty
  // line. Once stored, the empty name can be looked up like the others.
  EXPECT_EQ(registry.viewDataList(), "b\na\n\n");
  EXPECT_EQ(registry.copyOf(1).getDirection(), "l");
  EXPECT_TRUE(registry.doesExist(""));
}

TEST(ControlerTest, RefusedDirectionStillStoresTheObject) {
  for (const char* direction : {"R", "right", ""}) {
    Controler registry;
    // Here -1 does not mean that nothing was added: the object is stored with the default
    // direction r. A caller that tries again after -1 would add a second one.
    EXPECT_EQ(registry.newData("x", direction), -1) << direction;
    EXPECT_EQ(registry.getCount(), 1);
    EXPECT_EQ(registry.copyOf(0).getDirection(), "r");
  }
}

TEST(ControlerTest, GrowsByDoublingAndKeepsEveryObject) {
  Controler registry;
  // Capacity doubles as soon as an add fills the last slot, not at the next add: the fifth add
  // gives 10 and the tenth 20. The twentieth then gives 40, which is still the capacity at 25
  // objects.
  const int expectedCapacity[] = {5, 5, 5, 5, 10, 10, 10, 10, 10, 20};
  for (int i = 0; i < 25; ++i) {
    registry.newData("obj" + std::to_string(i), i % 2 == 0 ? "r" : "l");
    // The range i to i + 10 by 1 has exactly eleven values, so slot 10 must hold i + 10 after all
    // the moves. The next call, with indicator 5, puts its second number, 2 * i, into DeltaV1.
    registry.editData("obj" + std::to_string(i), 1, i, i + 10, 1);
    registry.editData("obj" + std::to_string(i), 5, i, 2 * i, 3 * i);
    if (i < 10) {
      EXPECT_EQ(registry.getCapacity(), expectedCapacity[i]) << "after add " << i + 1;
    }
  }
  EXPECT_EQ(registry.getCount(), 25);
  EXPECT_EQ(registry.getCapacity(), 40);
  std::string list;
  for (int i = 0; i < 25; ++i) {
    AppData object = registry.copyOf(i);
    EXPECT_EQ(object.getName(), "obj" + std::to_string(i));
    EXPECT_EQ(object.getDirection(), i % 2 == 0 ? "r" : "l");
    EXPECT_EQ(object.getR1()[10], i + 10);
    EXPECT_EQ(object.getDeltaV1(), 2 * i);
    list += object.getName() + "\n";
  }
  EXPECT_EQ(registry.viewDataList(), list);
}

TEST(ControlerTest, DuplicateNamesReachTheFirstObject) {
  Controler registry;
  registry.newData("dup", "r");
  registry.newData("dup", "l");
  EXPECT_EQ(registry.editData("dup", 1, 5, 5, 1), 1);
  EXPECT_EQ(registry.copyOf(0).getR1()[0], 5);
  EXPECT_EQ(registry.copyOf(1).getR1()[0], 0);
  // Deleting by name removes only the first match; the second object moves down to slot 0 and
  // answers to the name from then on.
  EXPECT_EQ(registry.deleteData("dup"), 1);
  EXPECT_EQ(registry.getCount(), 1);
  EXPECT_EQ(registry.copyOf(0).getDirection(), "l");
  EXPECT_EQ(registry.printData("dup"), registry.copyOf(0).printData());
}

TEST(ControlerTest, RemovesAnySlotAndKeepsTheOrder) {
  struct Case {
    const char* removed;
    const char* left;
  };
  const Case cases[] = {{"a", "b\nc\n"}, {"b", "a\nc\n"}, {"c", "a\nb\n"}, {"x", "a\nb\nc\n"}};
  for (const Case& c : cases) {
    Controler registry;
    for (const char* name : {"a", "b", "c"}) registry.newData(name, "r");
    // A value in c alone shows that its data moves along with its name when an earlier slot is
    // removed.
    registry.editData("c", 1, 9, 9, 1);
    // x is not in the registry, so deleting it answers -1 and the list stays whole.
    EXPECT_EQ(registry.deleteData(c.removed), std::string(c.removed) == "x" ? -1 : 1);
    EXPECT_EQ(registry.viewDataList(), c.left) << c.removed;
    AppData unchanged("c");
    unchanged.setData(1, 9, 9, 1);
    if (std::string(c.removed) != "c") {
      EXPECT_EQ(registry.printData("c"), unchanged.printData());
    }
  }
}

TEST(ControlerTest, RemovingTheOnlyObjectLeavesAFreshRegistry) {
  Controler registry;
  registry.newData("only", "l");
  EXPECT_EQ(registry.deleteData("only"), 1);
  EXPECT_EQ(registry.viewDataList(), "");
  EXPECT_FALSE(registry.doesExist("only"));
  registry.newData("next", "r");
  EXPECT_EQ(registry.viewDataList(), "next\n");
  // The full comparison shows that nothing of the removed object, such as its direction l, is left
  // in the new one.
  EXPECT_EQ(registry.copyOf(0), AppData("next"));
}

TEST(ControlerTest, RenameOntoAHigherSlotsNameWinsTheLookUp) {
  Controler registry;
  registry.newData("low", "r");
  registry.newData("high", "r");
  registry.editData("high", 1, 2, 2, 1);
  // Renaming does not refuse a name already in use. Slot 0 now hides slot 1, so the next edit of
  // high puts 7 in slot 0 while slot 1 keeps its 2.
  EXPECT_EQ(registry.editName("low", "high"), 1);
  EXPECT_EQ(registry.viewDataList(), "high\nhigh\n");
  registry.editData("high", 1, 7, 7, 1);
  EXPECT_EQ(registry.copyOf(0).getR1()[0], 7);
  EXPECT_EQ(registry.copyOf(1).getR1()[0], 2);
  // Only the first match is renamed, which lets the object in slot 1 be found by its name again.
  EXPECT_EQ(registry.editName("high", ""), 1);
  EXPECT_EQ(registry.viewDataList(), "\nhigh\n");
}

TEST(ControlerTest, NamesMatchExactly) {
  Controler registry;
  registry.newData("Pier", "r");
  // Case, added spaces and a missing letter all count as differences; there is no nearest match
  // here.
  for (const char* other : {"pier", "PIER", "Pier ", " Pier", "Pie"}) {
    EXPECT_FALSE(registry.doesExist(other)) << '"' << other << '"';
    EXPECT_EQ(registry.editData(other, 1, 1, 1, 1), -1);
  }
  EXPECT_TRUE(registry.doesExist("Pier"));
}

TEST(ControlerTest, EditDataAnswersOneWhateverSetDataDoes) {
  Controler registry;
  registry.newData("x", "r");
  // The 1 says only that the name was found. Indicator 9 is refused by setData, and editData does
  // not pass that on, so the object stays as it was.
  EXPECT_EQ(registry.editData("x", 9, 1, 2, 3), 1);
  EXPECT_EQ(registry.copyOf(0), AppData("x"));
}

}  // namespace
}  // namespace brevane
