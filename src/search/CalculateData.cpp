/*
 * Gives 0 for a slot that is not held and -1 for an object that cannot calculate; otherwise the
 * object's own result is passed on.
 */
#include <utility>

#include "registry/Controler.h"

namespace brevane {

int Controler::calculateData(std::string name, std::string fileName, std::ostream& progress,
                             search::SearchSummary* summary) {
  return calculateDataAt(slotOf(name), std::move(fileName), progress, summary);
}

int Controler::calculateDataAt(int slot, std::string fileName, std::ostream& progress,
                               search::SearchSummary* summary) {
  // Must precede the indexing: a negative slot cast to size_t becomes a huge index.
  if (!holds(slot)) return 0;
  AppData& object = items[static_cast<size_t>(slot)];
  if (!object.canCalculate()) return -1;
  return object.calculate(std::move(fileName), progress, summary);
}

}  // namespace brevane
