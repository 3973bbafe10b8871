/*
 * Builds the sample objects, the console texts and the random inputs that tests share. The demo
 * and the all-accepting samples exist twice, as setData() calls and as typed answers, and the two
 * forms have to change together. The random builders draw from a std::mt19937 that is seeded here
 * or passed in, so with one standard library a seed repeats its data only while the number and
 * order of draws stay the same. The texts are namespace-scope strings, built at start-up in the
 * order they stand.
 */
#include "TestData.h"

#include <algorithm>
#include <climits>
#include <limits>

namespace brevane::testing {

AppData demoObject() {
  AppData object("demo");
  object.setDirection("l");
  object.setData(kR1, 1, 11, 1);
  object.setData(kR2, 300000, 400000, 100000);
  object.setData(kL1, 450000, 451000, 1000);
  object.setData(kL2, 1, 5001, 500);
  object.setData(kVolumes, 1, 2, 3);
  return object;
}

// The answers follow the prompts: name, direction, then low, high and increment for R1, R2, L1 and
// L2, then the three volumes. Each number repeats an argument in demoObject().
const std::string kDemoAnswers =
    "c\ndemo\nl\n1\n11\n1\n300000\n400000\n100000\n450000\n451000\n1000\n1\n5001\n500\n1\n2\n3\n";

// Both values of R2 pass with both of L1, R2 being the outer step. L2 4501 is 1 + 9 * 500, and
// dvchk drops by 100000, from -34430 to -134430, as r2 rises by its increment.
const std::string kDemoLines =
    "r1 11, r2 300000, L1 450000, L2 4501, p1 1, p1 1, dvchk -34430, m1 49412, m2 59\n"
    "r1 11, r2 300000, L1 451000, L2 4501, p1 1, p1 1, dvchk -34430, m1 49412, m2 59\n"
    "r1 11, r2 400000, L1 450000, L2 4501, p1 1, p1 1, dvchk -134430, m1 49412, m2 59\n"
    "r1 11, r2 400000, L1 451000, L2 4501, p1 1, p1 1, dvchk -134430, m1 49412, m2 59\n";

AppData siteObject() {
  AppData object("site");
  object.setData(kR1, 5, 15, 1);
  object.setData(kR2, 100000, 600000, 50000);
  object.setData(kL1, 400000, 410000, 1000);
  object.setData(kL2, 2000, 7000, 500);
  return object;
}

AppData nothingAccepted() {
  AppData object("empty");
  object.setData(kR1, 1, 1, 0);
  object.setData(kL2, 1, 1, 0);
  return object;
}

AppData everythingAccepted() {
  AppData object("big");
  object.setData(kR1, 300000, 300000, 0);
  object.setData(kR2, 400000, 400000, 0);
  object.setData(kL1, 50000, 50000, 0);
  object.setData(kL2, 100000, 100000, 0);
  return object;
}

const std::string kEverythingAcceptedLine =
    "r1 300000, r2 400000, L1 50000, L2 100000, p1 1, p1 1, dvchk 0, m1 0, m2 1\n";

const std::string kEverythingAcceptedAnswers =
    "c\nbig\nr\n300000\n300000\n0\n400000\n400000\n0\n50000\n50000\n0\n100000\n100000\n0\n"
    "0\n0\n0\n";

std::string searchHeading(const std::string& fileName, const std::string& name) {
  return "\t" + fileName + "\n\t" + name + "\n\n";
}

std::string fullProgress() {
  std::string text;
  // Elevenths of a hundred, cut and not rounded at two decimals: 7/11 is 63.636... and shows as
  // 63.63, and 10/11 shows as 90.9 without a final zero. There is no entry for 100.
  for (const char* percent : {"0", "9.09", "18.18", "27.27", "36.36", "45.45", "54.54", "63.63",
                              "72.72", "81.81", "90.9"}) {
    text += '\n';
    text += percent;
    text += " % complete...........";
  }
  return text;
}

const std::string kValuePrompts =
    "enter low R1 value: enter high R1 valut: enter R1 increment value: "
    "enter low R2 value: enter high R2 value: enter R2 increment value: "
    "enter low L1 value: enter high L1 valut: enter L1 increment value: "
    "enter low L2 value: enter high L2 valut: enter L2 increment value: "
    "enter ?Vleft: enter ?Vright: enter ?Vgross: ";

// Has to stand after kValuePrompts: strings in one source file are constructed in the order of
// their definitions, and this one copies the other while it is built.
const std::string kCreatePrompts =
    "please name your data object: "
    "Is the right or left shoreline downdrift? (r) Right OR (l) Left: " +
    kValuePrompts;

std::string viewHeader(const std::string& name) {
  return "\ncurrently viewing: " + name +
         "\n\t(en) Edit Name \n\t(ev) Edit Values \n\t(p) PRINT data \n"
         "\t(c) CALCULATE budget data \n\t(b) go BACK, done viewing\n>> ";
}

const std::string kMenu =
    "\nBREVANE: CONSOLE VERSION 0.1\n\n"
    "MAIN MENU: \n"
    "(c)  to Create a new data object\n"
    "(v)  to VIEW a data object - view and edit data\n"
    "(r)  to REMOVE a data object\n"
    "(ls) to LIST all data objects\n"
    "(cl) to Calculate budget data\n"
    "(s)  to SAVE the state of the environment\n"
    "(ld) to LOAD previous saved state\n"
    "(q)  to QUIT applicaion\n";

const std::string kMenuPrompt = kMenu + "\n>> ";

// A name of the kinds users type: empty, blanks at either end, semicolons,
// header-like text, stray carriage returns (a name ending in one was once
// lost on the way, found by fuzzing); never a line feed.
std::string randomName(std::mt19937& random) {
  static const char* const kPieces[] = {
      "",   " ",  "pier", ";",    "a b",           " R1    ;  R2    ", "\r",         "\t",    "é",
      "11", "-4", "null", "\r\r", "  both ends  ", "a;b;;c",           "\rmid\rdle", "pier\r"};
  std::uniform_int_distribution<int> count(0, 4);
  std::uniform_int_distribution<size_t> piece(0, std::size(kPieces) - 1);
  std::string name;
  for (int n = count(random); n > 0; --n) name += kPieces[piece(random)];
  return name;
}

std::vector<ObjectValues> objectsInRuns(int count, uint32_t seed) {
  std::mt19937 random(seed);
  std::vector<ObjectValues> objects;
  // Kept outside the loop: an object that draws no new values takes those of the one before, and
  // only its name is made anew. With a chance of one in three for new values, a run is about three
  // objects long.
  ObjectValues values;
  for (int n = 0; n < count; ++n) {
    if (n == 0 || random() % 3 == 0) {
      for (Range& range : values.ranges) {
        for (int32_t& value : range) value = randomValue(random);
      }
      values.volumes = {randomValue(random), randomValue(random), randomValue(random)};
      values.direction = random() % 2 == 0 ? Direction::kRight : Direction::kLeft;
    }
    values.name = std::to_string(n) + randomName(random);
    objects.push_back(values);
  }
  return objects;
}

// Mostly anywhere in the 32-bit range, often at or next to its ends.
int32_t randomValue(std::mt19937& random) {
  static const int32_t kEdges[] = {INT_MIN, INT_MIN + 1, -1, 0, 1, INT_MAX - 1, INT_MAX};
  std::uniform_int_distribution<int> kind(0, 3);
  // One value in four comes from the edges, the rest from the whole range. INT_MIN is among the
  // edges because its negation does not fit in 32 bits.
  if (kind(random) == 0) {
    return kEdges[std::uniform_int_distribution<size_t>(0, std::size(kEdges) - 1)(random)];
  }
  return std::uniform_int_distribution<int32_t>(INT_MIN, INT_MAX)(random);
}

std::vector<AppData> randomSearchableObjects(int count, uint32_t seed) {
  std::mt19937 random(seed);
  std::vector<AppData> objects;
  for (int n = 0; n < count; ++n) {
    AppData object("random" + std::to_string(n));
    for (int s = 0; s < AppData::kSlots; ++s) {
      int32_t* r1 = object.getData(kR1) + s;
      int32_t* r2 = object.getData(kR2) + s;
      int32_t* l1 = object.getData(kL1) + s;
      int32_t* l2 = object.getData(kL2) + s;
      if (n % 3 == 0) {
        *r1 = std::uniform_int_distribution<int32_t>(1, 12)(random) * (s % 3 == 0 ? -1 : 1);
        *r2 = std::uniform_int_distribution<int32_t>(-10000, 700000)(random);
        *l1 = std::uniform_int_distribution<int32_t>(430000, 470000)(random);
        *l2 = std::uniform_int_distribution<int32_t>(1, 6000)(random);
      } else if (n % 3 == 1) {
        std::uniform_int_distribution<int32_t> any(INT32_MIN, INT32_MAX);
        for (int32_t* value : {r1, r2, l1, l2}) *value = any(random);
      } else {
        std::uniform_int_distribution<int32_t> small(-200000, 200000);
        for (int32_t* value : {r1, r2, l1, l2}) *value = small(random);
      }
      if (*r1 == 0) *r1 = 1;
      if (*l2 == 0) *l2 = -1;
    }
    objects.push_back(object);
  }
  return objects;
}

std::pair<Range, Range> randomDivisors(std::mt19937& random, int kind) {
  Range r1, l2;
  for (size_t s = 0; s < kSlots; ++s) {
    switch (kind) {
      case 0:
        r1[s] = static_cast<int32_t>(1 + random() % 12);
        // From 1 to 5003: draws of 9 and 0 give 1 + 4500 + 0 = 4501, the L2 of the demo's accepted
        // lines.
        l2[s] = static_cast<int32_t>(1 + 500 * (random() % 11) + random() % 3);
        break;
      case 1:
        r1[s] = static_cast<int32_t>(278092 + random() % 2000000000);
        // The largest magnitude is 179267 + 1999999999 = 2000179266, which still fits in 32 bits,
        // as does R1's 2000278091.
        l2[s] = static_cast<int32_t>(random() % 2
                                         ? 179267 + random() % 2000000000
                                         : -179267 - static_cast<int64_t>(random() % 2000000000));
        break;
      case 2:
        r1[s] = randomValue(random);
        l2[s] = randomValue(random);
        break;
      // Draws nothing from `random`: the pattern holds four different pairs and repeats every six
      // slots.
      default:
        r1[s] = s % 3 == 0 ? 11 : -7;
        l2[s] = s % 2 == 0 ? 4501 : -3;
    }
    // Only kind 2 can bring a 0 here, through randomValue().
    if (r1[s] == 0) r1[s] = 1;
    if (l2[s] == 0) l2[s] = -1;
  }
  return {r1, l2};
}

Range edgesAndRandom(std::mt19937& random, const std::vector<int64_t>& edges) {
  Range range;
  for (size_t s = 0; s < kSlots; ++s) {
    // The test for empty comes first, as it also keeps `% edges.size()` from dividing by zero.
    // With edges, three slots in four take one.
    if (!edges.empty() && random() % 4 != 0) {
      const int64_t value = edges[random() % edges.size()] + static_cast<int64_t>(random() % 3) - 1;
      // The sum is made in 64 bits and then clamped: an edge of 2147483647 with 1 added is stored
      // as 2147483647 instead of wrapping to the negative end.
      range[s] = static_cast<int32_t>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
    } else {
      range[s] = randomValue(random);
    }
  }
  return range;
}

}  // namespace brevane::testing
