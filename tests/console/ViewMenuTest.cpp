/*
 * Plays sessions that open the view of one object with v, use its options and leave with b,
 * comparing the whole output or the object stored afterwards. registryWithDemo supplies an object
 * that can be searched, and viewTranscript puts the menu, the name question and the first header
 * around the expected text. The view shows its header again after each option, so the expected
 * text has to include these headers itself. Tests that write files do so in a ScratchDirectory.
 */
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "console/ViewMenu.h"

namespace brevane {
namespace {

using testing::fullProgress;
using testing::kMenuPrompt;
using testing::readFile;
using testing::runSession;
using testing::ScratchDirectory;

const std::string kViewPrompt = "name of data object you wish to view: ";
// Compared to the byte, so the tabs and the blanks at the line ends count.
const std::string kEditPrompt =
    "Which value do you want to edit?\n\t\t(dv) delta volumes \n\t\t(r1) R1 values \n"
    "\t\t(r2) R2 values \n\t\t(l1) L1 values, \n\t\t(l2) L2 values\n\t\t () to go back\n>> ";
const std::string kFilePrompt = "enter desired file name (leave blank for default): ";
const std::string kSearchPrompts =
    kFilePrompt + "Operation may take several minutes.  Please hit enter to start.";

std::string header(const std::string& name) {
  return testing::viewHeader(name);
}

// The output of "v", `name`, then the view's own output, then "b" and "q".
std::string viewTranscript(const std::string& name, const std::string& inside) {
  // Leaving with "b" writes nothing of its own: the next menu follows directly on the last header.
  return kMenuPrompt + "\n" + kViewPrompt + header(name) + inside + kMenuPrompt + "\n";
}

// Both divisor ranges are free of 0, eleven values each, so a calculation from the view is not
// refused.
Controler registryWithDemo() {
  Controler registry;
  registry.newData("demo", "r");
  registry.editData("demo", kR1, 1, 11, 1);
  registry.editData("demo", kL2, 1, 5001, 500);
  return registry;
}

TEST(ViewMenuTest, MissingNameShowsNoView) {
  Controler registry;
  EXPECT_EQ(runSession("v\nghost\nq\n", registry),
            kMenuPrompt + "\n" + kViewPrompt + "ghost does not exist\n\n" + kMenuPrompt + "\n");
}

TEST(ViewMenuTest, BackReturnsStraightToTheMenu) {
  Controler registry = registryWithDemo();
  EXPECT_EQ(runSession("v\ndemo\nb\nq\n", registry), viewTranscript("demo", ""));
}

TEST(ViewMenuTest, EveryOptionShowsTheHeaderAgain) {
  ScratchDirectory dir;
  // Printing is compared with printData of an equal object. The case therefore checks that p
  // passes that text on with one line feed added, not how the text is laid out.
  AppData demoObject = registryWithDemo().copyOf(0);
  struct Case {
    const char* what;
    std::string input;   // answers inside the view, before "b"
    std::string output;  // what the view writes for them, before the last header
  };
  // An unknown option gets an error, but an unknown or empty choice after "ev" goes back without a
  // word. The error text has a blank before its line feeds, unlike the one at the main menu. The
  // calculation is "c" here, and "cl" is refused.
  const Case cases[] = {
      {"unknown option", "x\n", "invalid input \n\n"},
      {"empty line", "\n", "invalid input \n\n"},
      {"cl is not an option here", "cl\n", "invalid input \n\n"},
      {"unknown sub-choice", "ev\nzz\n", kEditPrompt},
      {"empty sub-choice", "ev\n\n", kEditPrompt},
      {"dv", "ev\ndv\n1\n2\n3\n",
       kEditPrompt + "enter new value for delta Vr: enter new value for delta Vl: "
                     "enter new value for delta Vg: "},
      {"r1", "ev\nr1\n1\n11\n\n",
       kEditPrompt + "enter low R1 value: enter high R1 value: enter R1 increment value: "},
      {"r2", "ev\nr2\n1\n11\n\n",
       kEditPrompt + "enter low R2 value: enter high R2 value: enter R2 increment value: "},
      {"l1", "ev\nl1\n1\n11\n\n",
       kEditPrompt + "enter low L1 value: enter high L1 value: enter L1 increment value: "},
      {"l2", "ev\nl2\n1\n11\n\n",
       kEditPrompt + "enter low L2 value: enter high L2 value: enter L2 increment value: "},
      {"print", "p\n", demoObject.printData() + "\n"},
      {"calculate", "c\nv.csv\n\n", kSearchPrompts + fullProgress()},
  };
  for (const Case& c : cases) {
    // A new registry for each case, so that values edited in one do not show up in the print of
    // another.
    Controler registry = registryWithDemo();
    EXPECT_EQ(runSession("v\ndemo\n" + c.input + "b\nq\n", registry),
              viewTranscript("demo", c.output + header("demo")))
        << c.what;
  }
}

TEST(ViewMenuTest, VolumesEditedInTheViewLandWhereTheCreateDialoguePutsThem) {
  // Created with left 250, right -40, gross 7; then the same volumes
  // given again in the view (Vr, Vl, Vg) change nothing.
  Controler registry;
  // The four ranges take 1, 1 and a blank each; the last three numbers are the volumes.
  runSession("c\npier\nl\n1\n1\n\n1\n1\n\n1\n1\n\n1\n1\n\n250\n-40\n7\nq\n", registry);
  const AppData created = registry.copyOf(0);
  // The left volume is asked for first but is stored as V3, and the right one as V1. The view asks
  // in the order right, left, gross, so the same volumes are typed there as -40, 250, 7.
  EXPECT_EQ(created.getDeltaV3(), 250);
  EXPECT_EQ(created.getDeltaV1(), -40);
  runSession("v\npier\nev\ndv\n-40\n250\n7\nb\nq\n", registry);
  // Compares the complete objects, so an edit that disturbed another field would show as well.
  EXPECT_EQ(registry.copyOf(0), created);
}

TEST(ViewMenuTest, EditValuesStoreTheAnswers) {
  Controler registry = registryWithDemo();
  // Three edits in one visit to the view: the volumes, then R2 with a blank increment, then L1 by
  // 3.
  runSession("v\ndemo\nev\ndv\n1\n2\n3\nev\nr2\n5\n7\n\nev\nl1\n-3\n3\n3\nb\nq\n", registry);
  AppData object = registry.copyOf(0);
  // Vr 1 is the right volume, Vl 2 the left one, as the create dialogue stores them.
  EXPECT_EQ(object.getDeltaV1(), 1);
  EXPECT_EQ(object.getDeltaV2(), 3);
  EXPECT_EQ(object.getDeltaV3(), 2);
  // A blank increment counts as 1, so 5 to 7 gives 5, 6, 7; from -3 to 3 by 3 gives -3, 0, 3.
  EXPECT_EQ(object.getR2(), (AppData::Range{5, 6, 7}));
  EXPECT_EQ(object.getL1(), (AppData::Range{-3, 0, 3}));
  // A blank volume is stored as 0; it does not keep the earlier value.
  runSession("v\ndemo\nev\ndv\n\n\n\nb\nq\n", registry);
  EXPECT_EQ(registry.copyOf(0).getDeltaV1(), 0);
  EXPECT_EQ(registry.copyOf(0).getDeltaV2(), 0);
  EXPECT_EQ(registry.copyOf(0).getDeltaV3(), 0);
}

TEST(ViewMenuTest, RenameFollowsTheNewName) {
  Controler registry = registryWithDemo();
  // This copy keeps the name demo, yet its print must equal the one shown after the rename, so the
  // printed text does not depend on the name.
  AppData renamed = registry.copyOf(0);
  EXPECT_EQ(runSession("v\ndemo\nen\nharbour\np\nb\nq\n", registry),
            viewTranscript("demo", "new name: " + header("harbour") + renamed.printData() + "\n" +
                                       header("harbour")));
  EXPECT_EQ(registry.viewDataList(), "harbour\n");
}

TEST(ViewMenuTest, RenameOntoAnEarlierNameKeepsTheViewedObject) {
  ScratchDirectory dir;
  // After the rename two objects are called "first". A lookup by name could land on the one at
  // index 0, so the view has to hold on to the object it was opened with.
  Controler registry;
  registry.newData("first", "r");
  registry.newData("second", "r");
  registry.editData("second", kL2, 1, 5001, 500);
  const std::string edit =
      kEditPrompt + "enter low R1 value: enter high R1 value: enter R1 increment value: ";
  // The expected object is built by hand, with the same rename and the same R1 edit that the
  // session makes.
  AppData viewed = registry.copyOf(1);
  viewed.setName("first");
  viewed.setData(kR1, 1, 11, 1);
  // Renamed onto "first", the view still edits, prints and searches "second".
  EXPECT_EQ(runSession("v\nsecond\nen\nfirst\nev\nr1\n1\n11\n\np\nc\nv.csv\n\nb\nq\n", registry),
            viewTranscript("second", "new name: " + header("first") + edit + header("first") +
                                         viewed.printData() + "\n" + header("first") +
                                         kSearchPrompts + fullProgress() + header("first")));
  // The object that had the name already must be unchanged, as if just created.
  EXPECT_EQ(registry.copyOf(0), AppData("first"));
  AppData searched = registry.copyOf(1);
  EXPECT_EQ(searched.getName(), "first");
  EXPECT_EQ(searched.getR1(), viewed.getR1());
  EXPECT_NE(searched.getDvchk(), 0);
  // A tab, five characters, a line feed, a tab, five more and a line feed: 14 in all.
  EXPECT_EQ(readFile("v.csv").substr(0, 14), "\tv.csv\n\tfirst\n");
}

TEST(ViewMenuTest, CalculateWithTheDefaultFileAndRefusals) {
  ScratchDirectory dir;
  Controler registry = registryWithDemo();
  runSession("v\ndemo\nc\n\n\nb\nq\n", registry);
  // A blank answer writes to app.csv, but the first line of the file shows the name as typed,
  // which is a tab and nothing after it.
  EXPECT_EQ(readFile("app.csv").substr(0, 8), "\t\n\tdemo\n");

  const std::string refusal = "Could not calculate.  Can not divide by zero\n\n";
  // A 0 in either range alone is enough for the refusal, so each is tried on a registry where the
  // other is still good.
  for (int indicator : {kR1, kL2}) {
    Controler zeros = registryWithDemo();
    zeros.editData("demo", indicator, 0, 0, 1);
    // The file name and Enter are asked for before the refusal comes, and the view stays open
    // after it.
    EXPECT_EQ(runSession("v\ndemo\nc\nz.csv\n\nb\nq\n", zeros),
              viewTranscript("demo", kSearchPrompts + refusal + header("demo")));
    // The refusal comes before the output file is created.
    EXPECT_FALSE(testing::exists("z.csv"));
  }
  EXPECT_EQ(
      runSession("v\ndemo\nc\nno/such/dir.csv\n\nb\nq\n", registry),
      viewTranscript("demo", kSearchPrompts + "could not write output file no/such/dir.csv\n\n" +
                                 header("demo")));
}

TEST(ViewMenuTest, EndOfInputInsideTheView) {
  const std::string start = kMenuPrompt + "\n" + kViewPrompt;
  struct Case {
    std::string input;
    std::string output;
  };
  // Nothing follows the question at which the input ends, neither a header nor a menu. This holds
  // for the increment too: a blank line there would be accepted as an answer, but the end of input
  // is not a blank line.
  const Case cases[] = {
      {"v\n", start},
      {"v\ndemo\n", start + header("demo")},
      {"v\ndemo\nen\n", start + header("demo") + "new name: "},
      {"v\ndemo\nev\n", start + header("demo") + kEditPrompt},
      {"v\ndemo\nev\ndv\n1\n", start + header("demo") + kEditPrompt +
                                   "enter new value for delta Vr: enter new value for delta Vl: "},
      {"v\ndemo\nev\nl2\n1\n2\n",
       start + header("demo") + kEditPrompt +
           "enter low L2 value: enter high L2 value: enter L2 increment value: "},
      {"v\ndemo\nc\n", start + header("demo") + kFilePrompt},
      {"v\ndemo\nc\nx.csv\n", start + header("demo") + kSearchPrompts},
  };
  for (const Case& c : cases) {
    Controler registry = registryWithDemo();
    EXPECT_EQ(runSession(c.input, registry), c.output) << c.input;
  }
}

}  // namespace
}  // namespace brevane
