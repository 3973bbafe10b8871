/*
 * Checks, by exact text, the notes that tell a user what a fill, a search, a name lookup or a save
 * did. Four tests call the note functions directly on objects or a registry built in place; the
 * last two play typed input through a console session and read back the notes it collected.
 * Wording, order and line feeds are all compared, and where there is nothing to say the expected
 * note is an empty string.
 */
#include <gtest/gtest.h>

#include <string>

#include "TestSupport.h"
#include "report/Notes.h"

namespace brevane {
namespace {

// The object is filled and the note requested with the same low, high and step, because the note
// sets what the range covers against what eleven slots keep: 0..1000 by 10 covers 1000 / 10 + 1 =
// 101 values, and 0..100 are kept.
TEST(NotesTest, AFillSaysWhatItKeptWhenItKeptLess) {
  struct Case {
    int32_t low, high, step;
    std::string note;
  };
  // The full 32-bit range covers 2147483647 + 2147483648 + 1 = 4294967296 values, so the count
  // itself must be wider than 32 bits. From 2147483600 by 10 the fifth value is 2147483640, and a
  // sixth would pass the largest int32_t.
  const Case cases[] = {
      {1, 100, 1, "note: R1 holds 1..11 (11 values); the range 1..100 by 1 covers 100"},
      {0, 1000, 10, "note: R1 holds 0..100 (11 values); the range 0..1000 by 10 covers 101"},
      {50, 10, 1, "note: R1 is unchanged: its low value 50 is above its high value 10"},
      {1, 11, 1, ""},                    // all of it kept
      {1, 5, 1, ""},                     // fewer than eleven, all kept
      {5, 5, 0, ""},                     // a step of 0 repeats the low value
      {5, 100, -1, ""},                  // a negative step descends
      {2147483600, 2147483647, 10, ""},  // up to the 32-bit end: all five kept
      {-2147483648, 2147483647, 1,
       "note: R1 holds -2147483648..-2147483638 (11 values); the range "
       "-2147483648..2147483647 by 1 covers 4294967296"},
  };
  for (const Case& c : cases) {
    AppData object("x");
    object.setData(kR1, c.low, c.high, c.step);
    EXPECT_EQ(fillNote(object, RangeId::kR1, c.low, c.high, c.step), c.note)
        << c.low << " " << c.high;
  }
}

TEST(NotesTest, ASearchThatAcceptedNothingSaysWhatWouldBalance) {
  AppData moved = testing::demoObject();
  // The highest L1 value is now 11 and the window starts at 449,209, hence the shift of 449,198,
  // which is as many steps of 1. L2 gets there in 45,000 / 500 = 90 steps, so the nearest note
  // names L2.
  moved.setData(kL1, 1, 11, 1);  // out of the one window: nothing accepted
  AppData none("none");
  // With r1 and L2 at 1 in every slot, the condition in the note becomes m1 = m2 + 278091, which
  // the expected text says no choice of this object meets. The step of 0 matters: 1..1 by 1 would
  // leave ten slots at 0.
  none.setData(kR1, 1, 1, 0);
  none.setData(kL2, 1, 1, 0);
  AppData many("many");
  // Each L2 is below each r1, so L2 div r1 and 278091 div r1 are both 0 and the condition shrinks
  // to m1 = 0 whichever pair is taken. Many pairs can then qualify; the notes name three, with r1
  // held and L2 rising, and leave the others to the solve command.
  many.setData(kR1, 300000, 310000, 1000);
  many.setData(kL2, 200000, 210000, 1000);
  struct Case {
    AppData object;
    std::string notes;
    std::string nearest;  // the least shift of one range that balances
  };
  const Case cases[] = {
      {moved,
       "note: r1 11 and L2 4501 balance with L1 in 449,209..453,709 and r2 in 244,837..644,835\n"
       "note: brevane solve demo lists all",
       // L1 by +449,198 balances too, but L2 by 90 of its steps is less.
       "note: moving L2 by -45,000 would balance (brevane nearest demo)"},
      {none,
       "note: no r1, L2, m1 and m2 of this object satisfy m1 = m2 \u00d7 (L2 div r1) + (278091 div "
       "r1): change R1 or L2",
       ""},
      {many,
       "note: r1 300000 and L2 200000 balance with L1 in 101,176..301,175 and r2 in "
       "279,267..679,265\n"
       "note: r1 300000 and L2 201000 balance with L1 in 102,176..303,175 and r2 in "
       "279,267..679,265\n"
       "note: r1 300000 and L2 202000 balance with L1 in 103,176..305,175 and r2 in "
       "279,267..679,265\n"
       "note: brevane solve many lists all",
       ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(balanceNotes(c.object), c.notes) << c.object.getName();
    EXPECT_EQ(nearestNote(c.object), c.nearest) << c.object.getName();
  }
}

TEST(NotesTest, ZerosInTheDivisorsAreCounted) {
  AppData object("x");
  // Filling 1..1 by 1 sets a single slot and leaves ten at 0. L2 is not filled at all, so it
  // counts eleven.
  object.setData(kR1, 1, 1, 1);
  EXPECT_EQ(zeroNote(object, RangeId::kR1),
            "note: R1 holds 0 in 10 of its 11 values; a search needs no 0 in R1 or L2");
  // The notes come R1 first, then L2, with a line feed between them and none at the end.
  EXPECT_EQ(zeroNotes(object),
            "note: R1 holds 0 in 10 of its 11 values; a search needs no 0 in R1 or L2\n"
            "note: L2 holds 0 in 11 of its 11 values; a search needs no 0 in R1 or L2");
  EXPECT_EQ(zeroNotes(testing::demoObject()), "");
}

TEST(NotesTest, AMissingNameSuggestsTheOneMeant) {
  Controler registry;
  for (const char* name : {"north pier", "Jetty", "groyne 12"}) registry.newData(name, "r");
  struct Case {
    const char* typed;
    std::string note;
  };
  // Wrong case, a lost space, a lost last digit and two swapped digits are near enough for a
  // suggestion. Turning 12 into 345 takes three edits and gets none, and an exact name gets no
  // note.
  const Case cases[] = {
      {"north pier", ""},
      {"North Pier", "note: no object is named North Pier; did you mean north pier?"},
      {"northpier", "note: no object is named northpier; did you mean north pier?"},
      {"jetty", "note: no object is named jetty; did you mean Jetty?"},
      {"groyne 1", "note: no object is named groyne 1; did you mean groyne 12?"},
      {"groyne 21", "note: no object is named groyne 21; did you mean groyne 12?"},
      {"groyne 345", "note: no object is named groyne 345"},
      {"harbour", "note: no object is named harbour"},
  };
  for (const Case& c : cases) EXPECT_EQ(missingNameNote(registry, c.typed), c.note) << c.typed;
}

// The input is positional: each prompt takes the next line, so a prompt added or removed shifts
// every later answer. The edit of L2 to 1..1 by 0 clears its zeros, which lets the two searches
// after it reach the complaints about their output files.
TEST(NotesTest, AtATerminalEachAnswerSaysWhatItDid) {
  testing::ScratchDirectory dir;
  Controler registry;
  // A create whose R1 covers 100 values and whose L2 holds zeros; its print;
  // a search of a name typed in the wrong case; a search refused for a zero.
  const std::string input =
      "c\npier\nl\n1\n100\n\n300000\n400000\n100000\n450000\n451000\n1000\n1\n3\n1\n250\n-40\n7\n"
      "v\npier\np\nb\ncl\nPier\nx.csv\n\ncl\npier\nx.csv\n\nv\npier\nev\nl2\n1\n1\n0\nc\n"
      "no/such/x.csv\n\nc\nBrevaneSystemSavedState.csv\n\nb\nq\nq\n";
  // Puts a state file in place before the session starts; the assertion stops the test if that
  // save does not return 1.
  ASSERT_EQ(Controler().saveState(), 1);
  std::string notes;
  testing::runSessionAtATerminal(input, registry, &notes);
  EXPECT_EQ(notes,
            "note: R1 holds 1..11 (11 values); the range 1..100 by 1 covers 100\n"
            "note: R2 slots 3..11 hold 0; the search takes all eleven (a step of 0 fills all "
            "eleven with one value)\n"
            "note: L1 slots 3..11 hold 0; the search takes all eleven (a step of 0 fills all "
            "eleven with one value)\n"
            "note: L2 slots 4..11 hold 0; the search takes all eleven (a step of 0 fills all "
            "eleven with one value)\n"
            "note: L2 holds 0 in 8 of its 11 values; a search needs no 0 in R1 or L2\n"
            "note: downdrift l; left 250, right -40, gross 7\n"
            "note: no object is named Pier; did you mean pier?\n"
            "note: L2 holds 0 in 8 of its 11 values; a search needs no 0 in R1 or L2\n"
            "note: no/such/x.csv: No such file or directory\n"
            "note: BrevaneSystemSavedState.csv is the saved-state file; choose another name\n"
            "There are unsaved changes (1 object). Type s to save them, or q again to quit "
            "without saving.\n");
}

TEST(NotesTest, ASaveThatFailsSaysWhy) {
  BREVANE_SKIP_WITHOUT_POSIX("a file-size limit");
#ifndef _WIN32
  testing::ScratchDirectory dir;
  Controler registry;
  registry.newData("pier", "r");
  std::string notes;
  {
    // A file-size limit makes the write fail, for root as for anybody.
    testing::ScopedFileSizeLimit limit(100);
    // The failed save leaves the new object unsaved, so the first q only warns and the second one
    // quits.
    testing::runSessionAtATerminal("s\nq\nq\n", registry, &notes);
  }
  // Only the first note is compared, since the warning about unsaved changes may follow it.
  // Without any line feed, npos + 1 wraps to 0 and the empty substring fails the comparison.
  EXPECT_EQ(notes.substr(0, notes.find('\n') + 1),
            "note: BrevaneSystemSavedState.csv: File too large\n");
#endif
}

}  // namespace
}  // namespace brevane
