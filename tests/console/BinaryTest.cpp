// Runs the built program with a script on standard input, in a scratch
// working directory, and compares every byte it writes.

#include <gtest/gtest.h>

#include <string>

#include "TestSupport.h"
#include "data/AppData.h"

namespace brevane {
namespace {

using testing::fullProgress;
using testing::kMenuPrompt;
using testing::BinaryRun;
using testing::readFile;
using testing::runBinary;
using testing::ScratchDirectory;
using testing::writeFile;

// The prompts of one whole "c" dialogue run together, because the program writes no line break
// after a prompt and piped answers are not echoed. Order and spelling must match the program to
// the byte, and the end-of-input test below cuts this string by length.
const std::string kCreatePrompts =
    "please name your data object: "
    "Is the right or left shoreline downdrift? (r) Right OR (l) Left: "
    "enter low R1 value: enter high R1 valut: enter R1 increment value: "
    "enter low R2 value: enter high R2 value: enter R2 increment value: "
    "enter low L1 value: enter high L1 valut: enter L1 increment value: "
    "enter low L2 value: enter high L2 valut: enter L2 increment value: "
    "enter ?Vleft: enter ?Vright: enter ?Vgross: ";

// The command "c" and its seventeen answers: name, direction, then low, high and increment for R1,
// R2, L1 and L2, then three volumes. With one answer too few, the dialogue would take the next
// command of a longer script as a value.
const std::string kDemoAnswers =
    "c\ndemo\nl\n1\n11\n1\n300000\n400000\n100000\n450000\n451000\n1000\n1\n5001\n500\n1\n2\n3\n";

TEST(BinaryTest, SessionCreateSearchViewSaveQuit) {
  ScratchDirectory dir;
  BinaryRun run = runBinary(kDemoAnswers + "ls\ncl\ndemo\nout.txt\n\nv\ndemo\np\nb\ns\nq\n");
  AppData demo("demo");
  // The first argument picks the range: 1 to 4 for R1, R2, L1 and L2. The direction and volumes
  // that the script enters are not set here, so the expected view holds only if printData gives
  // the same text without them.
  demo.setData(1, 1, 11, 1);
  demo.setData(2, 300000, 400000, 100000);
  demo.setData(3, 450000, 451000, 1000);
  demo.setData(4, 1, 5001, 500);
  const std::string m = kMenuPrompt + "\n";
  EXPECT_EQ(run.exitStatus, 0);
  EXPECT_EQ(
      run.output,
      m + kCreatePrompts + m + "demo\n" + m +
          "enter the name of the data object that you wish to run calculations: "
          "enter desired file name (leave blank for default): "
          "Operation may take several minutes.  Please hit enter to start." +
          fullProgress() + m + "name of data object you wish to view: " +
          "\ncurrently viewing: demo\n\t(en) Edit Name \n\t(ev) Edit Values \n"
          "\t(p) PRINT data \n\t(c) CALCULATE budget data \n\t(b) go BACK, done viewing\n>> " +
          demo.printData() + "\n" +
          "\ncurrently viewing: demo\n\t(en) Edit Name \n\t(ev) Edit Values \n"
          "\t(p) PRINT data \n\t(c) CALCULATE budget data \n\t(b) go BACK, done viewing\n>> " +
          m + m);
  // The two R2 values form the outer order and the two L1 values the inner one. L2 4501 is 1 + 9 *
  // 500, and raising R2 by 100000 lowers dvchk by the same amount, from -34430 to -134430.
  EXPECT_EQ(readFile("out.txt"),
            "\tout.txt\n\tdemo\n\n"
            "r1 11, r2 300000, L1 450000, L2 4501, p1 1, p1 1, dvchk -34430, m1 49412, m2 59\n"
            "r1 11, r2 300000, L1 451000, L2 4501, p1 1, p1 1, dvchk -34430, m1 49412, m2 59\n"
            "r1 11, r2 400000, L1 450000, L2 4501, p1 1, p1 1, dvchk -134430, m1 49412, m2 59\n"
            "r1 11, r2 400000, L1 451000, L2 4501, p1 1, p1 1, dvchk -134430, m1 49412, m2 59\n");
  // Compared as a prefix: the title, the number of objects and the first name. The lines after
  // them are left to the round trip in the next test.
  const std::string savedStart = "Brevane Saved State System File  - do not alter!\n\n1\ndemo\n";
  EXPECT_EQ(readFile("BrevaneSystemSavedState.csv").substr(0, savedStart.size()), savedStart);
}

TEST(BinaryTest, SavedObjectsComeBackInTheNextRun) {
  ScratchDirectory dir;
  BinaryRun first =
      runBinary(kDemoAnswers + "c\nsecond one\nr\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\ns\nq\n");
  EXPECT_EQ(first.exitStatus, 0);
  // Must be read before the second run, whose own "s" writes the file again; read later, the file
  // would be compared with itself.
  const std::string saved = readFile("BrevaneSystemSavedState.csv");
  BinaryRun second = runBinary("ld\nls\ns\nq\n");
  EXPECT_EQ(second.exitStatus, 0);
  EXPECT_EQ(second.output, kMenuPrompt + "\nprevious envioronment state has been loaded.\n\n" +
                               kMenuPrompt + "\ndemo\nsecond one\n" + kMenuPrompt + "\n" +
                               kMenuPrompt + "\n");
  EXPECT_EQ(readFile("BrevaneSystemSavedState.csv"), saved);
}

TEST(BinaryTest, EndOfInputEndsWithStatusZero) {
  ScratchDirectory dir;
  struct Case {
    const char* script;
    std::string output;
  };
  // An unfinished last line still counts as an answer: "half" is taken as the name, so the output
  // goes on through the direction prompt, 30 + 65 characters. In the last case the carriage
  // returns are dropped, and "ls" on an empty registry prints nothing.
  const Case cases[] = {
      {"", kMenuPrompt},
      {"c\nhalf", kMenuPrompt + "\n" + kCreatePrompts.substr(0, 30 + 65)},
      {"v\n", kMenuPrompt + "\nname of data object you wish to view: "},
      {"ls\r\nq\r\n", kMenuPrompt + "\n" + kMenuPrompt + "\n"},
  };
  for (const Case& c : cases) {
    BinaryRun run = runBinary(c.script);
    EXPECT_EQ(run.exitStatus, 0) << c.script;
    EXPECT_EQ(run.output, c.output) << c.script;
  }
}

}  // namespace
}  // namespace brevane
