#include "registry/Controler.h"

#include <utility>

namespace brevane {

Controler::Controler() : items(static_cast<size_t>(capacity)) {}

void Controler::doubleSpace() {
  capacity *= 2;
  std::vector<AppData> grown(static_cast<size_t>(capacity));
  for (int slot = 0; slot < count; ++slot) grown[slot] = items[slot];
  items = std::move(grown);
}

int Controler::newData(std::string name, std::string dir) {
  if (count >= capacity - 1) doubleSpace();
  AppData object(std::move(name));
  int result = object.setDirection(std::move(dir)) == 0 ? -1 : 1;
  items[static_cast<size_t>(count)] = object;
  ++count;
  return result;
}

int Controler::find(const std::string& name) const {
  for (int slot = 0; slot < count; ++slot) {
    if (items[slot].getName() == name) return slot;
  }
  return -1;
}

int Controler::editName(std::string currName, std::string newName) {
  int slot = find(currName);
  if (slot < 0) return -1;
  items[slot].setName(std::move(newName));
  return 1;
}

int Controler::editData(std::string name, int indicator, int32_t min, int32_t max,
                        int32_t interval) {
  int slot = find(name);
  if (slot < 0) return -1;
  items[slot].setData(indicator, min, max, interval);
  return 1;
}

int Controler::deleteData(std::string name) {
  int slot = find(name);
  if (slot < 0) return -1;
  for (int next = slot + 1; next < count; ++next) items[next - 1] = items[next];
  --count;
  return 1;
}

std::string Controler::viewDataList() const {
  std::string list;
  for (int slot = 0; slot < count; ++slot) list += items[slot].getName() + "\n";
  return list;
}

bool Controler::doesExist(std::string name) const {
  return find(name) >= 0;
}

std::string Controler::printData(std::string name) const {
  int slot = find(name);
  return slot < 0 ? "null" : items[slot].printData();
}

void Controler::replaceContents(const std::vector<AppData>& objects) {
  count = 0;
  for (const AppData& object : objects) {
    newData(object.getName(), "r");
    items[static_cast<size_t>(count - 1)] = object;
  }
}

}  // namespace brevane
