/*
 * Checks the choice of the one candidate a mistyped name most likely meant, first on a table of
 * hand-picked cases. The bounded edit distance is then compared, on random short words, with a
 * full-table distance written here as the reference. An empty answer stands for no candidate or a
 * tie.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "registry/NearestCandidate.h"

namespace brevane {
namespace {

TEST(NearestCandidateTest, TakesTheNearestAndNothingOnATie) {
  struct Case {
    const char* why;
    std::string typed;
    std::vector<std::string> candidates;
    size_t edits;
    std::string meant;
  };
  const std::vector<std::string> alts = {"alt0", "alt1", "alt2", "alt3", "alt4"};
  const std::string longName(10000, 'x');
  std::string spaced;
  // A blank after each of the 10,000 letters puts this name 10,000 edits away, yet it must win
  // over a candidate one edit away, as blanks are compared before edits.
  for (char c : longName) spaced += std::string(1, c) + " ";
  const Case cases[] = {
      {"case before edits, not the first near one", "Alt3", alts, 2, "alt3"},
      {"blanks before edits", "northpier", {"northpie", "north pier"}, 2, "north pier"},
      {"the fewest edits, not the first", "groyne 1", {"groyne 22", "groyne 12"}, 2, "groyne 12"},
      {"two as near", "alt", alts, 2, ""},
      {"two of case alone", "ALT", {"alt", "Alt"}, 2, ""},
      {"a nearer one ends a tie", "pier", {"piers", "pies", "Pier"}, 2, "Pier"},
      {"a tie below a nearer one does not count", "pier", {"Pier", "piers", "pies"}, 2, "Pier"},
      {"one name twice is no tie", "alt", {"alt0", "alt0"}, 2, "alt0"},
      {"the typed text itself is no slip", "alt0", {"alt0", "alt10"}, 2, "alt10"},
      {"beyond the edits", "groyne 345", {"groyne 12"}, 2, ""},
      {"beyond one edit", "lss", {"l"}, 1, ""},
      {"within one edit", "lss", {"ls"}, 1, "ls"},
      {"a long name near none", longName, alts, 2, ""},
      {"a long name an edit away", longName, {"site 1", longName + "y"}, 2, longName + "y"},
      {"a long name with blanks between", longName, {spaced, longName.substr(1)}, 2, spaced},
      {"nothing to choose from", "alt", {}, 2, ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(nearestCandidate(c.typed, c.candidates, c.edits), c.meant) << c.why;
  }
}

// The plain distance over the whole table.
size_t plainEditDistance(const std::string& a, const std::string& b) {
  // Cell d[i][j] holds the edits between the first i characters of a and the first j of b; the
  // extra row and column stand for empty prefixes.
  std::vector<std::vector<size_t>> d(a.size() + 1, std::vector<size_t>(b.size() + 1));
  for (size_t i = 0; i <= a.size(); ++i) d[i][0] = i;
  for (size_t j = 0; j <= b.size(); ++j) d[0][j] = j;
  for (size_t i = 1; i <= a.size(); ++i) {
    for (size_t j = 1; j <= b.size(); ++j) {
      d[i][j] = std::min(
          {d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + (a[i - 1] == b[j - 1] ? 0 : 1)});
    }
  }
  return d[a.size()][b.size()];
}

TEST(NearestCandidateTest, TheBandedDistanceIsThePlainOneUpToItsLimit) {
  // The fixed seed repeats the same words on each run, so a failure can be reproduced.
  std::mt19937 random(56);
  const auto word = [&random] {
    std::string text(random() % 9, 'a');
    // Three letters make chance matches common; lengths run from 0 to 8, so empty words occur too.
    for (char& c : text) c = static_cast<char>('a' + random() % 3);
    return text;
  };
  for (int n = 0; n < 20000; ++n) {
    const std::string a = word(), b = word();
    const size_t limit = random() % 4;
    // Beyond the limit the result is limit + 1, whatever the true distance: 5 edits with limit 2
    // give 3.
    EXPECT_EQ(editDistanceWithin(a, b, limit), std::min(plainEditDistance(a, b), limit + 1))
        << a << " " << b << " within " << limit;
  }
}

}  // namespace
}  // namespace brevane
