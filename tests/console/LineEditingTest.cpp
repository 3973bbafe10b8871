/*
 * Drives the line editor without a terminal: keys go in as values, and the bytes meant for the
 * screen come back as strings. The helper type runs start and then press for each key, and hands
 * back the outcome, the line and the joined screen text. One test checks the edited line, another
 * the exact redraw sequences, and the last one which answers enter the history and under which
 * letter.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/LineEditing.h"

namespace brevane {
namespace {

using K = EditKey;

// One key may carry several characters: text("north") is a single press, which matters where a
// test drops the last key.
EditKey text(const char* typed) {
  return {EditKey::kText, typed};
}

// Presses `keys` on a fresh line with a short history and a few names to
// complete; answers the outcome and the line, and what the screen got.
struct Typed {
  LineEditing::Outcome outcome;
  std::string line;
  // Begins with what start() wrote, before any key was pressed.
  std::string screen;
};
Typed type(const std::vector<EditKey>& keys) {
  // The history is oldest first, so the first Up shows "north groyne" and the second "pier".
  LineEditing edit("name: ", {"pier", "north groyne"}, [](std::string_view typed) {
    std::vector<std::string> found;
    // Two names share "north ", one holds a line feed and one stands alone, which gives Tab a
    // partial, a cut and a full completion.
    for (const char* name : {"north groyne", "north spit", "bay\nline", "zeta"}) {
      if (std::string_view(name).starts_with(typed)) found.push_back(name);
    }
    return found;
  });
  std::string screen = edit.start();
  // Keys are pressed even after the line is finished. The Ctrl-C case relies on this: "more" comes
  // after the cancel and must leave "half" as it is.
  for (const EditKey& key : keys) screen += edit.press(key);
  return {edit.outcome(), edit.line(), screen};
}

TEST(LineEditingTest, KeysEditTheLineAsAShellsEditorDoes) {
  struct Case {
    const char* what;
    std::vector<EditKey> keys;
    LineEditing::Outcome outcome;
    const char* line;
  };
  // In the history case, Up goes to "north groyne", then "pier", stays there on the third press,
  // and Down returns to "north groyne". Deleting a word takes the blanks after it too but leaves
  // those before it, so "north  groyne " becomes "north  ". The end-of-input key ends the dialogue
  // on an empty line alone; on "ab" with the cursor at the start it removes the "a".
  const std::vector<Case> cases = {
      {"typed and entered", {text("a"), text("b"), {K::kEnter}}, LineEditing::kAnswered, "ab"},
      {"inserted at the cursor",
       {text("ac"), {K::kLeft}, text("b"), {K::kEnd}, text("d"), {K::kEnter}},
       LineEditing::kAnswered,
       "abcd"},
      {"home, delete, backspace",
       {text("xabc"), {K::kHome}, {K::kDelete}, {K::kEnd}, {K::kBackspace}, {K::kEnter}},
       LineEditing::kAnswered,
       "ab"},
      {"a word deleted before the cursor",
       {text("north  groyne "), {K::kDeleteWordBefore}, {K::kEnter}},
       LineEditing::kAnswered,
       "north  "},
      {"the whole line cleared, the cursor anywhere (Ctrl-U, Esc)",
       {text("cl"), {K::kLeft}, {K::kClearLine}, text("v"), {K::kEnter}},
       LineEditing::kAnswered,
       "v"},
      {"keys past either end change nothing",
       {{K::kBackspace}, {K::kLeft}, text("x"), {K::kRight}, {K::kDelete}, {K::kEnter}},
       LineEditing::kAnswered,
       "x"},
      {"the history, newest first, and back to what was typed",
       {text("new"), {K::kUp}, {K::kUp}, {K::kUp}, {K::kDown}, {K::kEnter}},
       LineEditing::kAnswered,
       "north groyne"},
      {"down past the newest gives back the typed line",
       {text("new"), {K::kUp}, {K::kDown}, {K::kDown}, {K::kEnter}},
       LineEditing::kAnswered,
       "new"},
      {"Tab completes what the matches share",
       {text("no"), {K::kTab}, {K::kEnter}},
       LineEditing::kAnswered,
       "north "},
      {"Tab completes a single match",
       {text("ze"), {K::kTab}, {K::kEnter}},
       LineEditing::kAnswered,
       "zeta"},
      {"a completion stops before a line feed",
       {text("ba"), {K::kTab}, {K::kEnter}},
       LineEditing::kAnswered,
       "bay"},
      {"control characters typed are dropped",
       {text("a\nb\x01"), {K::kEnter}},
       LineEditing::kAnswered,
       "ab"},
      {"Ctrl-C cancels",
       {text("half"), {K::kCancel}, text("more")},
       LineEditing::kCancelled,
       "half"},
      {"end of input on an empty line", {{K::kEndOfInput}}, LineEditing::kEnded, ""},
      {"end of input on a line deletes under the cursor",
       {text("ab"), {K::kHome}, {K::kEndOfInput}, {K::kEnter}},
       LineEditing::kAnswered,
       "b"},
      {"UTF-8 characters move as one",
       {text("S\xc3\xb8nder"), {K::kHome}, {K::kRight}, {K::kDelete}, {K::kEnter}},
       LineEditing::kAnswered,
       "Snder"},
      {"bytes that are no UTF-8 come back as they were",
       {text("a\xff\xc3"), {K::kEnter}},
       LineEditing::kAnswered,
       "a\xff\xc3"},
  };
  for (const Case& c : cases) {
    const Typed typed = type(c.keys);
    EXPECT_EQ(typed.outcome, c.outcome) << c.what;
    EXPECT_EQ(typed.line, c.line) << c.what;
  }
}

TEST(LineEditingTest, TheScreenIsRedrawnFromThePromptWithTheCursorInPlace) {
  // start writes the prompt. Typing returns to column one, writes prompt and line and erases the
  // rest; Left does the same and then steps back one column; Enter ends the line.
  EXPECT_EQ(type({text("ab"), {K::kLeft}, {K::kEnter}}).screen,
            "name: \rname: ab\x1b[K\rname: ab\x1b[K\x1b[1D\r\n");
  // What the last key adds to the screen.
  const auto lastKeyShows = [](std::vector<EditKey> keys) {
    // Runs the keys twice, with and without the last one, and cuts the shorter screen text off the
    // front of the longer. This works because the same keys give the same bytes.
    const std::string all = type(keys).screen;
    keys.pop_back();
    return all.substr(type(keys).screen.size());
  };
  EXPECT_EQ(lastKeyShows({text("north"), {K::kTab}}), "\rname: north \x1b[K");
  // Several matches that share nothing more are listed, escaped, below the line.
  EXPECT_EQ(lastKeyShows({text("north "), {K::kTab}}),
            "\r\nnorth groyne  north spit  \r\n\rname: north \x1b[K");
  // The match "bay\nline" is cut at its line feed. With "bay" already typed there is nothing to
  // add, so Tab writes nothing, while no match at all rings the bell.
  EXPECT_EQ(lastKeyShows({text("b"), {K::kTab}}), "\rname: bay\x1b[K");
  EXPECT_EQ(lastKeyShows({text("bay"), {K::kTab}}), "");
  EXPECT_EQ(lastKeyShows({text("q"), {K::kTab}}), "\a");
  // The history has two entries, so the third Up has nowhere to go.
  EXPECT_EQ(lastKeyShows({{K::kUp}, {K::kUp}, {K::kUp}}), "\a");
}

TEST(LineEditingTest, OnlyAnswersWorthRecallingAreKeptAndEachKindHasItsHistory) {
  static constexpr std::string_view kWords[] = {"c", "ls", "q"};
  AnswerKind command{AnswerKind::kWords, kWords};
  AnswerKind choice = command;
  // The two kinds differ in this flag alone, and it moves the answers from history 'c' to 'v'.
  choice.subMenu = true;
  EXPECT_TRUE(worthRemembering(command, "ls"));
  // Not in the word list, so it is not kept; a name has no such list and any text will do.
  EXPECT_FALSE(worthRemembering(command, "help"));
  EXPECT_FALSE(worthRemembering(command, ""));
  EXPECT_TRUE(worthRemembering(AnswerKind{AnswerKind::kObjectName}, "anything"));
  EXPECT_EQ(historyKindOf(command), 'c');
  EXPECT_EQ(historyKindOf(choice), 'v');
  EXPECT_EQ(historyKindOf(AnswerKind{AnswerKind::kNewName}), 'n');
  EXPECT_EQ(historyKindOf(AnswerKind{AnswerKind::kFileName}), 'f');
  EXPECT_EQ(historyKindOf(AnswerKind{}), 'a');
}

}  // namespace
}  // namespace brevane
