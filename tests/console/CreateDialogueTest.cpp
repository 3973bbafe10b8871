/*
 * Runs the create dialogue through the main menu and checks both sides of it: the exact transcript
 * and the object left in the registry. The helpers build the two halves of a session, the answers
 * to type and the output they should cause, so a test varies just the part it is about. Every
 * number question is asked whatever the earlier answers were, which is why one transcript fits
 * most cases and the stored values carry the difference.
 */
#include <gtest/gtest.h>

#include <climits>

#include "TestSupport.h"
#include "console/CreateDialogue.h"

namespace brevane {
namespace {

using testing::kMenuPrompt;
using testing::kValuePrompts;
using testing::runSession;

const std::string kNamePrompt = "please name your data object: ";
const std::string kDirectionPrompt =
    "Is the right or left shoreline downdrift? (r) Right OR (l) Left: ";
const std::string kBadDirection =
    "invalid direction input.  direction has been set to default value (right).\n";

// The output of one session: "c", the dialogue's answers, "q".
std::string createTranscript(bool badDirection) {
  return kMenuPrompt + "\n" + kNamePrompt + kDirectionPrompt + (badDirection ? kBadDirection : "") +
         kValuePrompts + kMenuPrompt + "\n";
}

// The create dialogue's answers: name, direction, 12 range answers, 3 volumes.
std::string answers(const std::string& name, const std::string& direction,
                    const std::string& values) {
  return "c\n" + name + "\n" + direction + "\n" + values + "q\n";
}

// The demo object's fifteen number answers.
std::string demoValues() {
  // Drops the command, name and direction from the shared script, so that tests can put their own
  // in front of the same fifteen numbers.
  return testing::kDemoAnswers.substr(std::string("c\ndemo\nl\n").size());
}

TEST(CreateDialogueTest, FullDialogueStoresEveryAnswer) {
  Controler registry;
  EXPECT_EQ(runSession(answers("demo", "l", demoValues()), registry), createTranscript(false));
  ASSERT_EQ(registry.getCount(), 1);
  EXPECT_EQ(registry.copyOf(0), testing::demoObject());
}

TEST(CreateDialogueTest, WrongDirectionsFallBackToRight) {
  // Just the exact answers "r" and "l" count: there is no trimming and no change of case, so "L"
  // gives right, not left. The dialogue goes on after the message, and the values are still
  // stored.
  for (const char* direction : {"R", "right", "", " r", "L"}) {
    Controler registry;
    EXPECT_EQ(runSession(answers("x", direction, demoValues()), registry), createTranscript(true))
        << '"' << direction << '"';
    EXPECT_EQ(registry.copyOf(0).getDirection(), "r");
    EXPECT_EQ(registry.copyOf(0).getR1()[10], 11);
  }
}

TEST(CreateDialogueTest, NumberAnswers) {
  struct Case {
    const char* what;
    std::string r1Answers;  // low, high, increment
    AppData::Range r1;
  };
  // An empty increment means 1, but a lone blank is read as the number 0, so the low value 4 fills
  // all eleven places. Reading stops at the first character that is no digit: "12abc" is 12 and
  // "x" is 0. A lone "\r" counts as empty, hence 3, 4 and not 3, 3.
  const Case cases[] = {
      {"empty increment is 1", "1\n11\n\n", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}},
      {"blank increment is 0", "4\n9\n \n", {4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4}},
      {"trailing letters and a leading blank", "12abc\n 14\n1\n", {12, 13, 14}},
      {"negative and no digits", "-5\nx\n5\n", {-5, 0}},
      {"twenty digits saturate", "2147483646\n12345678901234567890\n\n", {2147483646, 2147483647}},
      {"carriage returns", "3\r\n4\r\n\r\n", {3, 4}},
  };
  for (const Case& c : cases) {
    Controler registry;
    // Nine zeros for R2, L1 and L2, then three empty volumes. An empty volume is stored as 0,
    // unlike an empty increment.
    std::string rest = "0\n0\n0\n0\n0\n0\n0\n0\n0\n\n\n\n";
    EXPECT_EQ(runSession(answers("n", "r", c.r1Answers + rest), registry), createTranscript(false))
        << c.what;
    EXPECT_EQ(registry.copyOf(0).getR1(), c.r1) << c.what;
    EXPECT_EQ(registry.copyOf(0).getDeltaV1(), 0) << c.what;
  }
}

TEST(CreateDialogueTest, DuplicateNameKeepsTheEarlierObjectsValues) {
  Controler registry;
  registry.newData("demo", "r");
  registry.editData("demo", kR1, 5, 5, 1);
  const AppData earlier = registry.copyOf(0);
  EXPECT_EQ(runSession(answers("demo", "l", demoValues()), registry), createTranscript(false));
  ASSERT_EQ(registry.getCount(), 2);
  // The second "demo" is added beside the first, and the answers go to the new object at index 1
  // although both have the same name.
  EXPECT_EQ(registry.copyOf(0), earlier);
  EXPECT_EQ(registry.copyOf(1), testing::demoObject());
}

TEST(CreateDialogueTest, EndOfInputInsideTheDialogue) {
  // After the name, after the direction, inside R1, and before the last volume.
  struct Case {
    std::string input;
    std::string output;
  };
  const std::string start = kMenuPrompt + "\n" + kNamePrompt;
  // The last case cuts the final "3\n", so the last volume has been asked for but not answered:
  // all the prompts appear, with no menu after them.
  const Case cases[] = {
      {"c\n", start},
      {"c\nx\n", start + kDirectionPrompt},
      {"c\nx\nr\n1\n", start + kDirectionPrompt + "enter low R1 value: enter high R1 valut: "},
      {"c\nx\nr\n" + demoValues().substr(0, demoValues().size() - 2),
       start + kDirectionPrompt + kValuePrompts},
  };
  for (const Case& c : cases) {
    Controler registry;
    EXPECT_EQ(runSession(c.input, registry), c.output);
  }
  // The object exists from the direction on, with what was answered so far.
  Controler registry;
  runSession("c\nx\nr\n1\n11\n1\n5", registry);
  ASSERT_EQ(registry.getCount(), 1);
  // R1 is complete after its three answers and stays stored, though the input ends inside R2: 1 +
  // 10 * 1 = 11 in the last place.
  EXPECT_EQ(registry.copyOf(0).getR1()[10], 11);
}

}  // namespace
}  // namespace brevane
