#include "report/SolveText.h"

#include <algorithm>
#include <vector>

#include "search/SearchReport.h"

namespace brevane::report {

namespace {

// The text form lists this many choices; the CSV form all.
constexpr size_t kListedChoices = 20;

// "a", "a and b", "a, b and c".
std::string listed(const std::vector<int32_t>& values) {
  std::string text;
  for (size_t n = 0; n < values.size(); ++n) {
    if (n > 0) text += n + 1 == values.size() ? " and " : ", ";
    text += std::to_string(values[n]);
  }
  return text;
}

// "L1: 450000 and 451000 of 11 values lie in a window": the distinct values
// of `range` that some window of `inWindow` holds, in slot order.
template <typename InWindow>
std::string valuesInAWindow(const char* label, const Range& range, InWindow inWindow) {
  std::vector<int32_t> inside;
  for (int32_t value : range) {
    if (inWindow(value) && std::find(inside.begin(), inside.end(), value) == inside.end()) {
      inside.push_back(value);
    }
  }
  const std::string of = " of " + std::to_string(kSlots) + " values ";
  if (inside.empty()) return std::string(label) + ": none" + of + "lie in a window\n";
  return std::string(label) + ": " + listed(inside) + of + (inside.size() == 1 ? "lies" : "lie") +
         " in a window\n";
}

}  // namespace

std::string solveCsv(const search::BalanceSolution& solution) {
  std::string csv = "r1,L2,m1,m2,L1_low,L1_high,r2_low,r2_high\n";
  for (const search::BalanceWindow& w : solution.windows) {
    for (int64_t value : {w.r1, w.l2, w.m1, w.m2, w.l1Low, w.l1High, w.r2Low}) {
      csv += std::to_string(value) + ",";
    }
    csv += std::to_string(w.r2High) + "\n";
  }
  return csv;
}

std::string solveText(const AppData& object, const search::BalanceSolution& solution) {
  const std::vector<search::BalanceWindow>& windows = solution.windows;
  std::string text = object.getName() + ": " + search::withThousands(windows.size()) + " of its " +
                     search::withThousands(solution.choices) +
                     " choices of r1, L2, m1 and m2 can balance\n";
  if (windows.empty()) return text + search::noBalanceReason(solution) + "\n";
  for (size_t n = 0; n < std::min(windows.size(), kListedChoices); ++n) {
    const search::BalanceWindow& w = windows[n];
    text += "r1 " + std::to_string(w.r1) + ", L2 " + std::to_string(w.l2) + ", m1 " +
            std::to_string(w.m1) + ", m2 " + std::to_string(w.m2) + ": L1 " +
            search::windowText(w.l1Low, w.l1High) + ", r2 " +
            search::windowText(w.r2Low, w.r2High) + "\n";
  }
  if (windows.size() > kListedChoices) {
    text += "... and " + search::withThousands(windows.size() - kListedChoices) +
            " more (--csv lists all)\n";
  }
  text += valuesInAWindow("L1", object.getL1(), [&windows](int32_t l1) {
    return std::any_of(windows.begin(), windows.end(), [l1](const search::BalanceWindow& w) {
      return l1 >= w.l1Low && l1 <= w.l1High;
    });
  });
  text += valuesInAWindow("R2", object.getR2(), [&windows](int32_t r2) {
    return std::any_of(windows.begin(), windows.end(), [r2](const search::BalanceWindow& w) {
      return r2 >= w.r2Low && r2 <= w.r2High;
    });
  });
  return text;
}

}  // namespace brevane::report
