/*
 * Pins the saved-state text in both directions: the exact bytes written, the loose input that is
 * still read, and the input that is refused with its reason. kPierFile and pier() are the same
 * object as text and as values, so they must change together. The reading tests alter one piece of
 * that text and expect the matching change in the object. For longer lists, printInfo of each
 * object serves as the reference for the formatter and the file writer.
 */
#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "state/SavedStateFile.h"
#include "state/SavedStateFormat.h"

namespace brevane {
namespace {

const std::string kPierFile =
    "Brevane Saved State System File  - do not alter!\n"
    "\n"
    "1\n"
    "pier\n"
    " R1    ;  R2    ;  L1    ;  L2    \n"
    "100 ; -50 ; 0 ; 1\n"
    "200 ; -40 ; 0 ; 2\n"
    "300 ; -30 ; 0 ; 3\n"
    "400 ; -20 ; 0 ; 4\n"
    "500 ; -10 ; 0 ; 5\n"
    "600 ; 0 ; 0 ; 6\n"
    "700 ; 10 ; 0 ; 7\n"
    "800 ; 20 ; 0 ; 8\n"
    "900 ; 30 ; 0 ; 9\n"
    "1000 ; 40 ; 0 ; 10\n"
    "1100 ; 50 ; 0 ; 11\n"
    "250\n"
    "-40\n"
    "7\n"
    "l\n"
    "11\n"
    " 200000\n"
    "\n"
    "4";

AppData named(AppData object, const std::string& name) {
  object.setName(name);
  return object;
}

AppData pier() {
  AppData object("pier");
  object.setDirection("l");
  object.setData(kR1, 100, 1100, 100);
  object.setData(kR2, -50, 50, 10);
  object.setData(kL2, 1, 11, 1);
  // The file holds these as 250, -40, 7: the first argument is written last.
  object.setData(kVolumes, 7, 250, -40);
  return object;
}

TEST(SavedStateFormatTest, WritesTheFileToTheByte) {
  EXPECT_EQ(formatSavedState(std::vector<AppData>{}),
            "Brevane Saved State System File  - do not alter!\n\n0\n4");
  std::vector<AppData> one = {pier()};
  EXPECT_EQ(formatSavedState(one), kPierFile);
  // The substring runs from the name to just before the final 4, so printInfo gives exactly one
  // record less its last line feed.
  EXPECT_EQ(
      pier().printInfo() + "\n",
      kPierFile.substr(kPierFile.find("pier\n"), kPierFile.size() - 1 - kPierFile.find("pier\n")));
}

TEST(SavedStateFormatTest, EachRecordIsWrittenForItsOwnValues) {
  // Neighbours that differ in one value each, and some that differ in none.
  std::vector<AppData> objects = {pier(), pier()};
  for (int change = 0; change < 8; ++change) {
    // Each round starts from the last object, so the changes add up, and `next` differs from the
    // object before it in one value besides the name. The copy named "again" then differs in its
    // name only. A writer that reuses the previous record's text must therefore notice each change
    // and still write the new name.
    AppData next = objects.back();
    next.setName("pier " + std::to_string(change));
    switch (change) {
      case 0:
        next.getData(kR1)[10] += 1;
        break;
      case 1:
        next.getData(kR2)[0] -= 1;
        break;
      case 2:
        next.getData(kL1)[5] = 9;
        break;
      case 3:
        next.getData(kL2)[3] = -9;
        break;
      case 4:
        next.setData(kVolumes, 7, 251, -40);
        break;
      case 5:
        next.setData(kVolumes, 7, 251, -41);
        break;
      case 6:
        next.setData(kVolumes, 8, 251, -41);
        break;
      case 7:
        next.setDirection("r");
        break;
    }
    objects.push_back(next);
    objects.push_back(named(next, "again"));
  }
  std::string expected = "Brevane Saved State System File  - do not alter!\n\n" +
                         std::to_string(objects.size()) + "\n";
  for (const AppData& object : objects) expected += object.printInfo() + "\n";
  expected += "4";
  // printInfo formats each object on its own.
  EXPECT_EQ(formatSavedState(objects), expected);
  testing::ScratchDirectory dir;
  ASSERT_TRUE(writeSavedStateFile("state.csv", objects, {}).ok());
  EXPECT_EQ(testing::readFile("state.csv"), expected);
}

TEST(SavedStateFormatTest, ReadsLeniently) {
  struct Case {
    const char* what;
    std::string text;
    std::vector<AppData> objects;
  };
  auto crlf = [](std::string text) {
    std::string out;
    for (char c : text) out += c == '\n' ? std::string("\r\n") : std::string(1, c);
    return out;
  };
  // Replaces the line at a 0-based index but keeps its line feed: withLine(kPierFile, 5, "12")
  // puts "12" in place of "100 ; -50 ; 0 ; 1". The line must exist: past the last one, find gives
  // npos, and npos + 1 wraps to the start of the text.
  auto withLine = [](std::string text, size_t lineIndex, const std::string& line) {
    size_t begin = 0;
    for (size_t i = 0; i < lineIndex; ++i) begin = text.find('\n', begin) + 1;
    return text.replace(begin, text.find('\n', begin) - begin, line);
  };
  AppData pierRight = pier();
  pierRight.setDirection("r");
  AppData pierRow0 = pier();
  // Expected from " 5 ;; 7 ; 8 ; 99": the empty second field reads 0 and the fifth is dropped.
  int32_t row0[4] = {5, 0, 7, 8};
  for (int c = 0; c < 4; ++c) pierRow0.getData(c + 1)[0] = row0[c];
  AppData pierShortRow = pier();
  pierShortRow.getData(1)[0] = 12;
  for (int c = 2; c <= 4; ++c) pierShortRow.getData(c)[0] = 0;
  // pier with its first row (R1, R2, L1, L2 of slot 0) replaced.
  auto pierWithRow0 = [](std::array<int32_t, 4> row) {
    AppData o = pier();
    for (int c = 0; c < 4; ++c) o.getData(c + 1)[0] = row[static_cast<size_t>(c)];
    return o;
  };
  AppData pierSemicolons = pier();
  pierSemicolons.setName("1 ; 2 ; 3 ; 4");
  // A line loses one carriage return, and only before a line feed: "pier\r\r\n" keeps one, and a
  // final "l\r" no longer equals "l" and reads as "r". Numbers may follow white space and end at
  // the first character that is not a digit, so "\t+0abc" counts 0. In a row, a sign without a
  // digit right after it reads 0, and values beyond 32 bits go to the nearer end: 2147483648
  // becomes 2147483647.
  const Case cases[] = {
      {"empty file", "", {}},
      {"count 0", "x\ny\n0\n", {}},
      {"a count after blanks and a sign, then text", "x\ny\n \t+0abc\n", {}},
      {"CR LF line ends", crlf(kPierFile), {pier()}},
      {"a name line ending in two carriage returns keeps one",
       "x\ny\n1\npier\r\r\n" + kPierFile.substr(kPierFile.find(" R1")),
       {[] {
         AppData o = pier();
         o.setName("pier\r");
         return o;
       }()}},
      {"first lines and discarded lines unchecked",
       withLine(withLine(withLine(kPierFile, 0, "anything"), 4, "junk"), 21, "x"),
       {pier()}},
      {"direction L", withLine(kPierFile, 19, "L"), {pierRight}},
      {"direction left", withLine(kPierFile, 19, "left"), {pierRight}},
      {"empty second field and a fifth", withLine(kPierFile, 5, " 5 ;; 7 ; 8 ; 99"), {pierRow0}},
      {"a row with one field", withLine(kPierFile, 5, "12"), {pierShortRow}},
      {"count below the records",
       withLine(formatSavedState(std::vector<AppData>{pier(), AppData("b")}), 2, "1"),
       {pier()}},
      {"last record without its closing lines",
       kPierFile.substr(0, kPierFile.find("l\n11") + 1),
       {pier()}},
      {"a last line without a line feed keeps its carriage return",
       kPierFile.substr(0, kPierFile.find("l\n11") + 1) + "\r",
       {pierRight}},
      {"white space before the numbers",
       withLine(withLine(kPierFile, 5, " \t100 ;\t -50 ; \v0 ;  1"), 16, "\f\t 250"),
       {pier()}},
      {"carriage returns inside a row", withLine(kPierFile, 5, "\r100\r; -50\r ; 0 ; 1"), {pier()}},
      {"plus and minus signs", withLine(kPierFile, 5, "+100 ; -50 ; -0 ; +1"), {pier()}},
      {"a sign not before a digit reads 0",
       withLine(kPierFile, 5, "+-5 ; --5 ; - 5 ; +"),
       {pierWithRow0({0, 0, 0, 0})}},
      {"row fields beyond 32 bits saturate",
       withLine(kPierFile, 5, "99999999999 ; -99999999999 ; 2147483648 ; -2147483649"),
       {pierWithRow0({INT_MAX, INT_MIN, INT_MAX, INT_MIN})}},
      {"the 32-bit ends themselves",
       withLine(kPierFile, 5, "2147483647 ; -2147483648 ; 0 ; 1"),
       {pierWithRow0({INT_MAX, INT_MIN, 0, 1})}},
      {"forty digits of which the leading ones are zeros",
       withLine(kPierFile, 5, "0000000000000000000000000000000000000012 ; -50 ; 0 ; 1"),
       {pierWithRow0({12, -50, 0, 1})}},
      {"a row with two fields", withLine(kPierFile, 5, "12 ; 13"), {pierWithRow0({12, 13, 0, 0})}},
      {"a row with three fields",
       withLine(kPierFile, 5, "12;13;14"),
       {pierWithRow0({12, 13, 14, 0})}},
      {"a last field of blanks before a row of numbers reads 0",
       withLine(kPierFile, 5, "12 ; 13 ; 14 ; "),
       {pierWithRow0({12, 13, 14, 0})}},
      {"a name holding semicolons, like a row",
       withLine(kPierFile, 3, "1 ; 2 ; 3 ; 4"),
       {pierSemicolons}},
      {"numbers beyond 32 bits saturate", withLine(kPierFile, 16, "99999999999"), {[] {
         AppData o = pier();
         o.setData(kVolumes, 7, INT_MAX, -40);
         return o;
       }()}},
  };
  for (const Case& c : cases) {
    std::vector<AppData> objects;
    EXPECT_TRUE(parseSavedState(c.text, &objects).ok()) << c.what;
    EXPECT_EQ(objects, c.objects) << c.what;
  }
}

TEST(SavedStateFormatTest, RefusesFilesThatAreNotWholeAndSaysWhy) {
  const std::string two = formatSavedState(std::vector<AppData>{pier(), pier()});
  const std::string noCount = "line 3 holds no count of objects";
  const std::string early = "it ends before line 3, its count of objects";
  struct Case {
    std::string text;
    std::string reason;
    size_t line;  // the line the refusal points to
  };
  // The size of the count is judged before the records: 2147483647 is refused as too many, though
  // the file also ends long before that. A negative number is still a count and has its own
  // reason, while "- 1" and "+" hold none. A last record may stop after its direction, as
  // ReadsLeniently shows, but one cut just before the "l" is refused.
  const Case cases[] = {
      {"x", early, 3},
      {"x\n", early, 3},
      {"x\ny\n", early, 3},
      {"x\ny\n-1\n", "line 3 counts -1 objects", 3},
      {"x\ny\n1\n", "it ends inside record 1 of 1", 4},
      {"x\ny\n1", "it ends inside record 1 of 1", 4},
      {kPierFile.substr(0, kPierFile.find("l\n11")), "it ends inside record 1 of 1", 4},
      {kPierFile.substr(0, kPierFile.find("7\nl")), "it ends inside record 1 of 1", 4},
      {kPierFile.substr(0, kPierFile.find("1100")), "it ends inside record 1 of 1", 4},
      {two.substr(0, two.rfind("pier")), "it ends inside record 2 of 2", 24},
      {"x\ny\n2147483647\n" + kPierFile.substr(kPierFile.find("pier\n")),
       "line 3 counts 2147483647 objects, more than 1,000,000", 3},
      // Not a saved state at all: a password file, a search output, a count of words.
      {"root:x:0:0:root:/root:/bin/bash\ndaemon:x:1:1::/:/usr/sbin/nologin\nbin:x:2:2::/bin:\n",
       noCount, 3},
      {"\tout.txt\n\tpier\n\nr1 11, r2 300000, L1 450000, L2 4501, p1 1, p1 1\n", noCount, 3},
      {"x\ny\nnone\n", noCount, 3},
      {"x\ny\n\n", noCount, 3},
      {"x\ny\n- 1\n", noCount, 3},
      {"x\ny\n+\n", noCount, 3},
  };
  for (const Case& c : cases) {
    // The vector starts with an object so that the check below proves that a refusal empties it.
    std::vector<AppData> objects = {pier()};
    const Status parsed = parseSavedState(c.text, &objects);
    EXPECT_FALSE(parsed.ok()) << c.text;
    EXPECT_TRUE(objects.empty()) << c.text;
    EXPECT_EQ(parsed.reason(), c.reason) << c.text;
    EXPECT_EQ(refusedLine(parsed.reason()), c.line) << c.reason;
  }
  // Reasons that name neither a line nor a record give no line, even when they hold a number such
  // as 1,000,000 or the word "lines".
  EXPECT_EQ(refusedLine("it holds more lines than 1,000,000 objects take"), std::nullopt);
  EXPECT_EQ(refusedLine("larger than 256 MiB"), std::nullopt);
}

}  // namespace
}  // namespace brevane
