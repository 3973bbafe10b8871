/*
 * Keeps the objects in one vector, in the order they were added, with count equal to its size.
 * Calls by name find the slot with slotOf and hand it to the call by slot, which tests it with
 * holds before use. Changes raise revision_, and a save or load copies it to savedRevision_, so
 * the two differ once something has changed since.
 */
#include "registry/Controler.h"

#include <span>
#include <utility>
#include <vector>

#include "search/BudgetSearch.h"
#include "state/SavedStateFile.h"

namespace brevane {

Controler::Controler() {
  items.reserve(static_cast<size_t>(capacity));
}

void Controler::doubleSpace() {
  capacity *= 2;
  items.reserve(static_cast<size_t>(capacity));
}

int Controler::newData(std::string name, std::string dir) {
  // Space doubles while one place is still free: at a capacity of 8, the add that finds 7 objects
  // makes it 16.
  if (count >= capacity - 1) doubleSpace();
  revisionBeforeAdd_ = revision_++;
  AppData object(std::move(name));
  // A refused direction does not stop the add: the object is stored with its default "r" and the
  // answer is -1. cancelAdd can take it back.
  int result = object.setDirection(std::move(dir)) == 0 ? -1 : 1;
  items.push_back(std::move(object));
  ++count;
  return result;
}

int Controler::slotOf(const std::string& name) const {
  // Names are not kept unique here; among equal ones the lowest slot answers.
  for (int slot = 0; slot < count; ++slot) {
    if (items[slot].getName() == name) return slot;
  }
  return -1;
}

int Controler::editName(std::string currName, std::string newName) {
  return editNameAt(slotOf(currName), std::move(newName));
}

int Controler::editNameAt(int slot, std::string newName) {
  if (!holds(slot)) return -1;
  items[slot].setName(std::move(newName));
  ++revision_;
  return 1;
}

int Controler::editData(std::string name, int indicator, int32_t min, int32_t max,
                        int32_t interval) {
  return editDataAt(slotOf(name), indicator, min, max, interval);
}

int Controler::editDataAt(int slot, int indicator, int32_t min, int32_t max, int32_t interval) {
  if (!holds(slot)) return -1;
  items[slot].setData(indicator, min, max, interval);
  ++revision_;
  return 1;
}

int Controler::deleteData(std::string name) {
  return deleteDataAt(slotOf(name));
}

int Controler::deleteDataAt(int slot) {
  if (!holds(slot)) return -1;
  // Later objects move down one slot, so slot numbers above this one that a caller still holds now
  // name other objects.
  items.erase(items.begin() + slot);
  --count;
  ++revision_;
  return 1;
}

int Controler::editDirectionAt(int slot, std::string_view dir) {
  if (!holds(slot) || items[slot].setDirection(dir) == 0) return -1;
  ++revision_;
  return 1;
}

int Controler::copyDataAt(int slot, std::string newName) {
  if (!holds(slot)) return -1;
  // The copy is made before the storage can grow, since growing moves the objects and would leave
  // a reference into it dangling. It takes the last search's results along.
  AppData copy = items[slot];
  copy.setName(std::move(newName));
  if (count >= capacity - 1) doubleSpace();
  revisionBeforeAdd_ = revision_++;
  items.push_back(std::move(copy));
  ++count;
  return 1;
}

void Controler::addData(const ObjectValues& values) {
  if (count >= capacity - 1) doubleSpace();
  revisionBeforeAdd_ = revision_++;
  items.emplace_back(values);
  ++count;
}

void Controler::cancelAdd() {
  if (count == 0) return;
  --count;
  items.pop_back();
  // This fits only straight after an add: a change made in between would drop out of the revision
  // too.
  revision_ = revisionBeforeAdd_;
}

std::string Controler::viewDataList() const {
  std::string list;
  for (int slot = 0; slot < count; ++slot) list += items[slot].getName() + "\n";
  return list;
}

bool Controler::doesExist(std::string name) const {
  return slotOf(name) >= 0;
}

std::string Controler::printData(std::string name) const {
  return printDataAt(slotOf(name));
}

std::string Controler::printDataAt(int slot) const {
  return holds(slot) ? items[slot].printData() : "null";
}

void Controler::replaceContents(Storage objects) {
  // The storage keeps its capacity and grows as adding the objects one by one
  // to the emptied registry would grow it.
  while (static_cast<int64_t>(objects.size()) > capacity - 1) capacity *= 2;
  count = static_cast<int32_t>(objects.size());
  ++revision_;
  // The loaded objects become the storage, as they are: moving them into a
  // storage of the full capacity would hold two copies for a moment.
  items = std::move(objects);
}

int Controler::calculateData(std::string name, std::string fileName, std::ostream& progress,
                             search::SearchOutcome* outcome) {
  return calculateDataAt(slotOf(name), std::move(fileName), progress, outcome);
}

int Controler::calculateDataAt(int slot, std::string fileName, std::ostream& progress,
                               search::SearchOutcome* outcome) {
  // The answers keep the cases apart: 0 for no such object, -1 for a 0 among the divisors,
  // otherwise what calculate answers.
  if (!holds(slot)) return 0;
  AppData& object = items[static_cast<size_t>(slot)];
  if (!object.canCalculate()) return -1;
  return object.calculate(std::move(fileName), progress, outcome);
}

int Controler::saveStateTo(const std::string& path) {
  const std::span<const AppData> stored(items.data(), static_cast<size_t>(count));
  // Every object is in this one file: it goes to disk before it replaces the old one.
  ReplaceOptions options;
  options.durable = true;
  // A FIFO or a device would block the save or swallow every object.
  options.regularFileOnly = true;
  const Status status = writeSavedStateFile(path, stored, options);
  // Kept on success as well as failure, so the reason behind a -1 can be read afterwards.
  fileStatus_ = status;
  if (!status.ok()) return -1;
  savedRevision_ = revision_;
  return 1;
}

int Controler::loadStateFrom(const std::string& path) {
  // Reading into a separate storage leaves the registry as it was when the file cannot be read.
  Storage objects;
  const Status status = readSavedStateFile(path, &objects);
  fileStatus_ = status;
  if (!status.ok()) return -1;
  replaceContents(std::move(objects));
  // Must follow replaceContents, which raises the revision; taken earlier, it would make a fresh
  // load look changed.
  savedRevision_ = revision_;
  return 1;
}

}  // namespace brevane
