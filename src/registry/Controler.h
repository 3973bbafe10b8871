#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Status.h"
#include "registry/AppData.h"
#include "state/SavedStateFormat.h"

namespace brevane {

// Controler is the registry: the one ordered collection of data objects that
// the program keeps for a whole run. Objects are stored by value in slots
// 0 to count - 1, in the order of adding; names need not be unique, and every
// operation that takes a name acts on the first stored object of that name.
//
// Operations answer result codes (1 success, -1 not found or refused) or
// texts; only the console turns them into messages. The slot storage starts at
// 5 slots and doubles whenever an add would fill the last free slot.
//
// A dialogue that must stay with one object whatever names come and go (the
// create dialogue after its add, the view after a rename) holds its slot and
// uses the operations that take a slot (slotOf, lastSlot, the ...At forms);
// a slot stays valid until an object is removed or the contents replaced.
//
//   Controler registry;
//   registry.newData("pier", "l");
//   registry.editData("pier", 1, 100, 1100, 100);
//   std::string table = registry.printData("pier");
class Controler {
 public:
  /// An empty registry of 5 slots.
  Controler();

  /// Doubles the slot storage, keeping every stored object in its slot.
  void doubleSpace();
  /// Appends a new object; answers -1 (storing it with direction "r") when
  /// `dir` is refused, else 1.
  int newData(std::string name, std::string dir);
  /// Renames the first object named `currName`; -1 when there is none.
  int editName(std::string currName, std::string newName);
  /// Calls setData on the first object named `name`; 1 whenever it is found.
  int editData(std::string name, int indicator, int32_t min, int32_t max, int32_t interval);
  /// Removes the first object named `name`, closing the gap; -1 when there is none.
  int deleteData(std::string name);
  /// The stored names in order, each followed by "\n".
  std::string viewDataList() const;
  /// True when a stored object has exactly this name.
  bool doesExist(std::string name) const;
  /// The value table of the first object named `name`, or "null".
  std::string printData(std::string name) const;

  /// The slot of the first stored object named `name`, or -1.
  int slotOf(const std::string& name) const;
  /// The slot of the object added last, or -1 when there is none.
  int lastSlot() const { return count - 1; }
  /// Renames the object in `slot`; -1 when no object is stored there.
  int editNameAt(int slot, std::string newName);
  /// Calls setData on the object in `slot`; -1 when no object is stored there.
  int editDataAt(int slot, int indicator, int32_t min, int32_t max, int32_t interval);
  /// The value table of the object in `slot`, or "null".
  std::string printDataAt(int slot) const;
  /// Sets the direction of the object in `slot` as setDirection does: 1, or
  /// -1 when no object is stored there or `dir` is neither "r" nor "l".
  int editDirectionAt(int slot, std::string_view dir);
  /// Appends a copy of the object in `slot` named `newName`; -1 when no
  /// object is stored there.
  int copyDataAt(int slot, std::string newName);
  /// Appends an object of `values`, with no search's results yet.
  void addData(const ObjectValues& values);
  /// Removes the object in `slot`, closing the gap; -1 when no object is stored there.
  int deleteDataAt(int slot);

  /// Runs the budget search on the first object named `name`: 0 when there is
  /// none, -1 when it has a zero in R1 or L2, else what calculate answers.
  /// The search's whole outcome goes to `outcome` when given and a search was tried.
  int calculateData(std::string name, std::string fileName, std::ostream& progress,
                    search::SearchOutcome* outcome = nullptr);
  /// The same for the object in `slot`: 0 when no object is stored there.
  int calculateDataAt(int slot, std::string fileName, std::ostream& progress,
                      search::SearchOutcome* outcome = nullptr);

  /// Writes every stored object to the saved-state file, replacing it only
  /// once the new file is whole; 1 on success, -1 when nothing was replaced.
  int saveState() { return saveStateTo(kSavedStateFileName); }
  /// Replaces the registry's contents with the saved-state file's objects;
  /// 1 on success, -1 (registry unchanged) when the file cannot be read or
  /// is not whole.
  int loadState() { return loadStateFrom(kSavedStateFileName); }
  /// saveState and loadState for the saved-state file at `path`.
  int saveStateTo(const std::string& path);
  int loadStateFrom(const std::string& path);
  /// How the last saveState or loadState ended: on failure its errno and its
  /// reason, in words that can follow "FILE: " ("No such file or directory
  /// (in /home/ann)", "line 3 holds no count of objects").
  const Status& fileStatus() const { return fileStatus_; }

  /// Where the objects are kept, in order.
  using Storage = std::vector<AppData>;

  /// Replaces the registry's contents with `objects`, in order; the storage
  /// keeps its capacity and grows as adding them one by one would grow it.
  void replaceContents(Storage objects);

  /// True when objects were added, removed, renamed or edited since the
  /// start or the last successful save or load.
  bool hasUnsavedChanges() const { return revision_ != savedRevision_; }
  /// Removes the object that newData added last and forgets the change, so
  /// that the registry is as it was before (a cancelled create dialogue).
  void cancelAdd();

  /// The number of stored objects.
  int getCount() const { return count; }
  /// The number of slots in the storage.
  int getCapacity() const { return capacity; }
  /// A copy of the object in `slot` (0 to getCount() - 1).
  AppData copyOf(int slot) const { return items[static_cast<size_t>(slot)]; }
  /// The name of the object in `slot` (0 to getCount() - 1), not copied.
  const std::string& nameAt(int slot) const {
    return items[static_cast<size_t>(slot)].values().name;
  }

 private:
  bool holds(int slot) const { return slot >= 0 && slot < count; }

  int32_t capacity = 5;
  // The objects in slots 0 to count - 1; room for `capacity` of them is
  // reserved as the registry grows, except after a load.
  Storage items;
  int32_t count = 0;
  // Counts the changes; savedRevision_ is the count at the last save or load.
  uint64_t revision_ = 0;
  uint64_t savedRevision_ = 0;
  Status fileStatus_;
  uint64_t revisionBeforeAdd_ = 0;
};

}  // namespace brevane
