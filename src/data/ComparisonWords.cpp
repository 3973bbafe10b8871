/*
 * Builds the text cells and column names of a comparison row; each function depends on its
 * arguments alone and keeps no state.
 */
#include "data/ComparisonWords.h"

#include <cctype>

#include "data/ValueWords.h"

namespace brevane {

std::string_view stopWord(TestStop stop) {
  switch (stop) {
    case TestStop::kAccepts:
      return "accepts";
    case TestStop::kP2:
      return "p2";
    case TestStop::kP1:
      return "p1";
    // Leaves the switch for the return after it, so every path answers a word.
    case TestStop::kDvchk:
      break;
  }
  return "dvchk";
}

std::string differsWords(const ObjectValues& first, const ObjectValues& member, bool isFirst) {
  return isFirst ? std::string("(the first)") : differences(first, member);
}

std::string notSearchedWords(std::string_view reason) {
  return "not searched: " + std::string(reason);
}

std::string rangeColumn(RangeId range, std::string_view part) {
  std::string column(labelOf(range));
  // The cast to unsigned char matters because tolower is undefined for negative values other than
  // EOF.
  for (char& c : column) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return column + "_" + std::string(part);
}

}  // namespace brevane
