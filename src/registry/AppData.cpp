/*
 * Carries out one object's edits and its budget search on the values it holds. setData and
 * setDirection look up their code or text before they write, so an unknown one changes nothing.
 * The edits leave p1, p2 and dvchk alone, so these can belong to older values until calculate runs
 * again.
 */
#include "registry/AppData.h"

#include <algorithm>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>

#include "registry/OutputOptions.h"
#include "search/BudgetSearch.h"
#include "state/SavedStateFormat.h"

namespace brevane {

AppData::AppData(std::string n) {
  values_.name = std::move(n);
}

int32_t* AppData::getData(int i) {
  return values_.range(rangeOfIndicator(i).value_or(RangeId::kL1)).data();
}

int AppData::setData(int indicator, int32_t min, int32_t max, int32_t interval) {
  if (indicator == kVolumes) {
    values_.volumes = {.left = min, .right = max, .gross = interval};
    return 1;
  }
  const std::optional<RangeId> range = rangeOfIndicator(indicator);
  if (!range) return -1;
  fillRange(values_.range(*range), min, max, interval);
  return 1;
}

void AppData::storeRange(RangeId range, const int32_t* a) {
  // The caller's array must hold at least kSlots values, as no length comes with it.
  std::copy(a, a + kSlots, values_.range(range).begin());
}

int AppData::setDirection(std::string_view dir) {
  const std::optional<Direction> direction = directionFrom(dir);
  if (!direction) return 0;
  values_.direction = *direction;
  return 1;
}

std::string AppData::printInfo() const {
  return recordBlock(values_);
}

bool AppData::canCalculate() const {
  return search::hasSearchDivisors(values_);
}

int AppData::calculate(std::string fileName, std::ostream& progress, search::SearchOutcome* kept) {
  search::SearchOutcome outcome =
      search::runBudgetSearch(values_, fileName, progress, outputFileOptions());
  const int answer = outcome.ok() ? 1 : kOutputFileFailed;
  // Writing can fail after the search has run: the results are then new although the answer is
  // kOutputFileFailed.
  if (outcome.searched) {
    p1 = outcome.last.p1;
    p2 = outcome.last.p2;
    dvchk = outcome.last.dvchk;
  }
  if (kept != nullptr) *kept = std::move(outcome);
  return answer;
}

}  // namespace brevane
