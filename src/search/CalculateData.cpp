#include <utility>

#include "registry/Controler.h"

namespace brevane {

int Controler::calculateData(std::string name, std::string fileName, std::ostream& progress) {
  int slot = find(name);
  if (slot < 0) return 0;
  AppData& object = items[static_cast<size_t>(slot)];
  if (!object.canCalculate()) return -1;
  return object.calculate(std::move(fileName), progress);
}

}  // namespace brevane
