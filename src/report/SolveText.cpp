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

// "L1: 450000 and 451000 of 11 values lie in one choice's windows with one
// of its R2 values": the distinct values of `range`, in slot order, for which
// `hasPartner` finds a partner in the other range.
template <typename HasPartner>
std::string valuesWithAPartner(const char* label, const char* other, const Range& range,
                               HasPartner hasPartner) {
  std::vector<int32_t> paired;
  for (int32_t value : range) {
    if (hasPartner(value) && std::find(paired.begin(), paired.end(), value) == paired.end()) {
      paired.push_back(value);
    }
  }
  return std::string(label) + ": " + listed(paired) + " of " + std::to_string(kSlots) + " values " +
         (paired.size() == 1 ? "lies" : "lie") + " in one choice's windows with one of its " +
         other + " values\n";
}

// The object's own L1 and r2 values that one choice's two windows hold
// together: those are the combinations the search accepts.
std::string ownValuesThatBalance(const AppData& object,
                                 const std::vector<search::BalanceWindow>& windows) {
  const Range& l1s = object.getL1();
  const Range& r2s = object.getR2();
  const auto together = [&windows](int32_t l1, int32_t r2) {
    return std::any_of(windows.begin(), windows.end(), [l1, r2](const search::BalanceWindow& w) {
      return search::balances(w, l1, r2);
    });
  };
  const auto withSomeR2 = [&](int32_t l1) {
    return std::any_of(r2s.begin(), r2s.end(), [&](int32_t r2) { return together(l1, r2); });
  };
  const auto withSomeL1 = [&](int32_t r2) {
    return std::any_of(l1s.begin(), l1s.end(), [&](int32_t l1) { return together(l1, r2); });
  };
  if (std::none_of(l1s.begin(), l1s.end(), withSomeR2)) {
    return "L1, R2: none of their values lie in one choice's windows together, so the search "
           "accepts nothing\n";
  }
  return valuesWithAPartner("L1", "R2", l1s, withSomeR2) +
         valuesWithAPartner("R2", "L1", r2s, withSomeL1);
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
  return text + ownValuesThatBalance(object, windows);
}

}  // namespace brevane::report
