#include "report/SolveText.h"

#include <algorithm>
#include <vector>

#include "data/NumberText.h"
#include "data/TextRules.h"
#include "report/PairText.h"

namespace brevane::report {

namespace {

// The text form lists this many choices; the CSV form all.
constexpr size_t kListedChoices = 20;

// The choices whose pairs of the object's own values the text names.
constexpr size_t kNamedChoices = 3;

// "a", "a and b", "a, b and c", each as the windows are written.
std::string listed(const std::vector<int32_t>& values) {
  std::string text;
  for (size_t n = 0; n < values.size(); ++n) {
    if (n > 0) text += n + 1 == values.size() ? " and " : ", ";
    text += numberText(values[n]);
  }
  return text;
}

// The distinct values of `range`, in slot order, that lie in [low, high].
std::vector<int32_t> valuesWithin(const Range& range, int32_t low, int32_t high) {
  std::vector<int32_t> inside;
  for (int32_t value : range) {
    if (value >= low && value <= high &&
        std::find(inside.begin(), inside.end(), value) == inside.end()) {
      inside.push_back(value);
    }
  }
  return inside;
}

// Which of the object's own L1 and r2 values the two windows of one choice
// hold together, choice by choice: those are the combinations the search
// accepts. Or, plainly, that no choice holds one of each.
std::string ownValuesThatBalance(const AppData& object,
                                 const std::vector<search::BalanceWindow>& windows) {
  std::vector<std::string> lines;
  size_t holding = 0;
  for (const search::BalanceWindow& w : windows) {
    const std::vector<int32_t> l1 = valuesWithin(object.getL1(), w.l1Low, w.l1High);
    const std::vector<int32_t> r2 = valuesWithin(object.getR2(), w.r2Low, w.r2High);
    if (l1.empty() || r2.empty()) continue;
    if (++holding > kNamedChoices) continue;
    lines.push_back("r1 " + std::to_string(w.r1) + ", L2 " + std::to_string(w.l2) + ", m1 " +
                    std::to_string(w.m1) + ", m2 " + std::to_string(w.m2) + ": L1 " + listed(l1) +
                    " with r2 " + listed(r2) + "\n");
  }
  if (holding == 0) {
    return "its own values: none; no choice's two windows hold one of its L1 and one of its R2 "
           "values, so the search accepts nothing\n";
  }
  std::string text = "its own values in the windows of " + withThousands(holding) +
                     (holding == 1 ? " choice" : " choices") + ":\n";
  for (const std::string& line : lines) text += line;
  if (holding > kNamedChoices) {
    text += "... and " + withThousands(holding - kNamedChoices) + " more\n";
  }
  return text;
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

std::string solveText(const AppData& object, const search::BalanceSolution& solution,
                      std::string_view stateFile) {
  const std::vector<search::BalanceWindow>& windows = solution.windows;
  std::string text = nameText(object.getName()) + ": " + withThousands(windows.size()) +
                     " of its " + withThousands(solution.choices) +
                     " choices of r1, L2, m1 and m2 can balance\n";
  // "change R1 or L2", and by how much: the best pair of two ranges.
  if (windows.empty()) {
    return text + search::noBalanceReason(solution) + "\n" + pairAdvice(object, stateFile) + "\n";
  }
  for (size_t n = 0; n < std::min(windows.size(), kListedChoices); ++n) {
    const search::BalanceWindow& w = windows[n];
    text += "r1 " + std::to_string(w.r1) + ", L2 " + std::to_string(w.l2) + ", m1 " +
            std::to_string(w.m1) + ", m2 " + std::to_string(w.m2) + ": L1 " +
            search::windowText(w.l1Low, w.l1High) + ", r2 " +
            search::windowText(w.r2Low, w.r2High) + "\n";
  }
  if (windows.size() > kListedChoices) {
    text +=
        "... and " + withThousands(windows.size() - kListedChoices) + " more (--csv lists all)\n";
  }
  return text + ownValuesThatBalance(object, windows);
}

}  // namespace brevane::report
