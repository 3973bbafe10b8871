/*
 * Plays sessions at the main menu, both through plain streams and as if at a terminal. With plain
 * streams runSession returns the complete output, which must match to the byte. At a terminal the
 * menu also gives notes and guards unsaved work, and runSessionAtATerminal collects those messages
 * separately, so they can be compared apart from the console's own text.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <filesystem>

#include "TestSupport.h"
#include "console/MainMenu.h"

namespace brevane {
namespace {

using testing::kMenuPrompt;
using testing::runSession;
using testing::ScratchDirectory;

TEST(MainMenuTest, QuitAfterTheMenu) {
  // The line feed after the prompt belongs to an accepted answer; where input ends at the prompt
  // instead, it is absent.
  EXPECT_EQ(runSession("q\n"), kMenuPrompt + "\n");
}

TEST(MainMenuTest, UnknownLinesAreInvalidInput) {
  // Commands match exactly, with no trimming and no change of case. "b" is an option inside the
  // view and means nothing here.
  for (const char* line : {"", "C", " c", "c ", "Q", "quit", "cl ", "b", "\t"}) {
    EXPECT_EQ(runSession(std::string(line) + "\nq\n"),
              kMenuPrompt + "\ninvalid input\n" + kMenuPrompt + "\n")
        << '"' << line << '"';
  }
}

// At a terminal alone, an answer one edit from a command gets the command
// meant as a note; what the console writes is the same.
TEST(MainMenuTest, ASlipOfACommandIsNotedAtATerminal) {
  struct Case {
    const char* line;
    std::string notes;
  };
  // "lst", "cll" and "lss" each lose one letter to become a command. "Q" is one replacement away
  // from any command of one letter, yet the note must name q, which differs in case alone.
  const Case cases[] = {
      {"lst", "note: did you mean ls?\n"},
      {"Q", "note: did you mean q?\n"},
      {"cll", "note: did you mean cl?\n"},
      {"lss", "note: did you mean ls?\n"},
      // Two edits from "ls" are too many for a command of two letters.
      {"lsss", ""},
      // Two commands as near ("s" and "v"), or none near.
      {"sv", ""},
      {"quit", ""},
      {"xyz", ""},
  };
  for (const Case& c : cases) {
    // At a terminal the start looks for a saved state in the working directory, and one found
    // there would add its own note.
    ScratchDirectory dir;
    Controler registry;
    std::string notes;
    const std::string out =
        testing::runSessionAtATerminal(std::string(c.line) + "\nq\n", registry, &notes);
    EXPECT_EQ(notes, c.notes) << c.line;
    // The note is an addition: the usual error must still be in the console's output.
    EXPECT_NE(out.find("invalid input\n"), std::string::npos) << c.line;
  }
}

TEST(MainMenuTest, EndOfInputEndsTheProgram) {
  struct Case {
    const char* input;
    std::string output;
  };
  // A last "ls" without a line feed still counts as an answer, so the menu appears once more
  // before the end is noticed.
  const Case cases[] = {
      {"", kMenuPrompt},
      {"ls\n", kMenuPrompt + "\n" + kMenuPrompt},
      {"ls", kMenuPrompt + "\n" + kMenuPrompt},
      {"x\r\n", kMenuPrompt + "\ninvalid input\n" + kMenuPrompt},
  };
  for (const Case& c : cases) EXPECT_EQ(runSession(c.input), c.output) << '"' << c.input << '"';
}

TEST(MainMenuTest, CarriageReturnBelongsToTheLineEnd) {
  EXPECT_EQ(runSession("ls\r\nq\r\n"), kMenuPrompt + "\n" + kMenuPrompt + "\n");
}

TEST(MainMenuTest, AtATerminalUnsavedWorkIsGuardedAndCancelsUndo) {
  ScratchDirectory dir;
  // A guard lets the command through only when it is repeated at once. In the case with ls between
  // two q, the second q warns again and the third one quits.
  const std::string q =
      "There are unsaved changes (1 object). Type s to save them, or q again "
      "to quit without saving.\n";
  const std::string ld =
      "Loading replaces the 1 object here, which has unsaved changes. Type "
      "ld again to load anyway.\n";
  // An object whose search accepts nothing.
  const std::string create = "c\nx\nr\n1\n1\n0\n\n\n\n\n\n\n1\n1\n0\n\n\n\n";
  // Fifteen empty answers: every range and volume 0.
  const std::string blanks(15, '\n');
  const std::string kFile = "BrevaneSystemSavedState.csv";
  // The wording follows the count: 0 objects, 1 object, 2 objects.
  const std::string saved0 = "note: saved 0 objects to " + kFile + "\n";
  const std::string saved1 = "note: saved 1 object to " + kFile + "\n";
  const std::string loaded0 = "note: loaded 0 objects from " + kFile + "\n";
  const std::string loaded2 = "note: loaded 2 objects from " + kFile + "\n";
  // Comes after a create answered with blanks, which leaves both divisor ranges full of zeros.
  const std::string zeros =
      "note: R1 holds 0 in 11 of its 11 values; a search needs no 0 in R1 or L2\n"
      "note: L2 holds 0 in 11 of its 11 values; a search needs no 0 in R1 or L2\n";
  // Shown at the start, before any command, when the directory already holds a saved state.
  const std::string here =
      "note: " + kFile + " here holds 2 objects, saved 2025-06-01 09:30; type ld to load them\n";
  // The guard for s when the file holds objects that were never loaded in this session. Loading
  // first removes the need for it.
  const std::string other = kFile +
                            " holds 2 objects that are not loaded here; saving replaces them with "
                            "the 1 object here. Type s again to save anyway.\n";
  struct Case {
    const char* what;
    std::string input;
    std::string notes;
    // Tells apart outcomes that the notes alone might not, such as a cancelled create that left an
    // object behind.
    int objects;  // stored at the end
  };
  // A create takes a name, a side and fifteen more answers: three for each of four ranges, then
  // three volumes. A line "^C" in an input stands for pressing Ctrl-C. The ld case saves first,
  // with nothing stored, so that there is an empty state to load, and its count drops from 1 to 0.
  const Case cases[] = {
      {"no changes: q quits", "q\n", "", 0},
      {"q twice quits", create + "q\nq\n", q, 1},
      {"q, then another command, then q warns again", create + "q\nls\nq\nq\n", q + q, 1},
      {"ld twice loads", "s\n" + create + "ld\nld\n", saved0 + ld + loaded0, 0},
      {"after a save, q quits at once", create + "s\nq\n", saved1, 1},
      {"a search changes nothing", create + "s\ncl\nx\nn.csv\n\nq\n",
       saved1 + "\n0 of 1,771,561 combinations accepted, written to n.csv\n  no combination "
                "gives p2 = 1\nnote: no r1, L2, m1 and m2 of this object satisfy m1 = m2 \u00d7 "
                "(L2 div r1) + (278091 div r1): change R1 or L2\nnote: two ranges at once: no "
                "pair of ranges within 100 steps each balances\n",
       1},
      {"a saved state not loaded here is guarded", "c\nx\nr\n" + blanks + "s\nq\nq\n",
       here + zeros + other + q, 1},
      {"s again saves anyway", "c\nx\nr\n" + blanks + "s\ns\nq\n", here + zeros + other + saved1,
       1},
      {"after ld, s saves at once", "ld\ns\nq\n",
       here + "note: loaded 2 objects from " + kFile + "\n" + "note: saved 2 objects to " + kFile +
           "\n",
       2},
      // After Ctrl-C the note starts with a line feed: the cursor stands after
      // the dropped text.
      // With nothing here, what is unsaved is a removal.
      {"a saved state whose objects were all removed here is guarded", "ld\nr\na\nr\nb\nq\nq\n",
       here + loaded2 + "There are unsaved changes: " + kFile +
           " holds 2 objects that are no longer here. Type s to save without them, or q again "
           "to quit without saving.\n",
       0},
      {"the one object saved, then removed", create + "s\nr\nx\nq\ns\nq\n",
       saved1 + "There are unsaved changes: " + kFile +
           " holds 1 object that is no longer here. Type s to save without it, or q again to "
           "quit without saving.\n" +
           saved0,
       0},
      {"made and removed, never saved: q quits at once", create + "r\nx\nq\n", "", 0},
      {"all removed from a saved state, ld loads at once", "ld\nr\na\nr\nb\nld\nq\n",
       here + loaded2 + loaded2, 2},
      {"a create cancelled halfway leaves no object and no change", "c\ny\nr\n5\n^C\nq\n",
       "\n(cancelled)\n", 0},
      {"end of input inside a dialogue cancels it", "c\ny\n", "(cancelled)\n", 0},
      {"Ctrl-C at the main prompt asks again", "^C\n^C\nq\n", "", 0},
  };
  // The cases share one directory, so a file saved by one would otherwise meet the next at its
  // start.
  for (const Case& c : cases) {
    // The guarded cases find a saved state of two objects; the others none.
    std::filesystem::remove(kFile);
    // The setup is chosen by the wording of the title. Rewording a title, or giving a new case one
    // of these phrases, changes whether it starts with a saved state.
    if (std::string(c.what).find("saved state") != std::string::npos ||
        std::string(c.what).find("again saves") != std::string::npos ||
        std::string(c.what).find("after ld") != std::string::npos ||
        std::string(c.what).find("ld loads") != std::string::npos) {
      Controler two;
      two.newData("a", "r");
      two.newData("b", "l");
      ASSERT_EQ(two.saveState(), 1);
      // Saved at a known local time, which the start note shows.
      std::tm when{};
      // tm_year counts from 1900 and tm_mon from 0, so 5 is June.
      when.tm_year = 2025 - 1900;
      when.tm_mon = 5;
      when.tm_mday = 1;
      when.tm_hour = 9;
      when.tm_min = 30;
      // Lets mktime work out whether daylight saving applies, so that 09:30 is local time in any
      // zone.
      when.tm_isdst = -1;
      // Must follow saveState, since writing the file sets its time anew. File times have a clock
      // of their own, hence the conversion from the system clock.
      std::filesystem::last_write_time(
          kFile, std::chrono::file_clock::from_sys(
                     std::chrono::system_clock::from_time_t(std::mktime(&when))));
    }
    Controler registry;
    std::string notes;
    // The returned screen text is not used here; the notes and the final count decide.
    testing::runSessionAtATerminal(c.input, registry, &notes);
    EXPECT_EQ(notes, c.notes) << c.what;
    EXPECT_EQ(registry.getCount(), c.objects) << c.what;
  }
}

TEST(MainMenuTest, ListWritesTheNamesOnly) {
  Controler registry;
  EXPECT_EQ(runSession("ls\nq\n", registry), kMenuPrompt + "\n" + kMenuPrompt + "\n");
  registry.newData("pier", "r");
  // An empty name is allowed and shows up in the list as an empty line.
  registry.newData("", "l");
  registry.newData("a b", "r");
  EXPECT_EQ(runSession("ls\nq\n", registry), kMenuPrompt + "\npier\n\na b\n" + kMenuPrompt + "\n");
}

TEST(MainMenuTest, RemoveFindsTheNameOrSaysSo) {
  Controler registry;
  registry.newData("pier", "r");
  registry.newData("jetty", "r");
  const std::string prompt = "name of data object you wish to remove: ";
  // Names are matched with their case, so "Pier" finds nothing. A removal that succeeds writes no
  // message; the list after it shows that jetty is gone.
  EXPECT_EQ(runSession("r\nPier\nr\njetty\nls\nq\n", registry),
            kMenuPrompt + "\n" + prompt + "could not find a data object named Pier\n" +
                kMenuPrompt + "\n" + prompt + kMenuPrompt + "\npier\n" + kMenuPrompt + "\n");
  // Input that ends at the name question removes nothing, so pier is still counted below.
  EXPECT_EQ(runSession("r\n", registry), kMenuPrompt + "\n" + prompt);
  EXPECT_EQ(registry.getCount(), 1);
}

}  // namespace
}  // namespace brevane
