/*
 * Feeds Console::ask from a string stream until it returns no answer, then compares the collected
 * answers and the prompts written on the way. An empty line is an answer, distinct from the end of
 * input.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <vector>

#include "console/Console.h"

namespace brevane {
namespace {

TEST(ConsoleTest, AnswersAreLinesWithoutTheirLineEnd) {
  struct Case {
    const char* what;
    std::string input;
    std::vector<std::string> answers;  // until the end of input
  };
  // A single carriage return goes with the line feed after it, so "b\r\r\n" answers "b\r".
  const Case cases[] = {
      {"line feeds", "a\nb c\n\n", {"a", "b c", ""}},
      {"carriage return before a line feed", "a\r\nb\r\r\n", {"a", "b\r"}},
      {"a last line without a line feed", "a\nb", {"a", "b"}},
      {"and with a final carriage return, which it keeps", "s\r", {"s\r"}},
      {"a carriage return inside a line", "a\rb\n", {"a\rb"}},
      {"nothing", "", {}},
  };
  for (const Case& c : cases) {
    std::istringstream in(c.input);
    std::ostringstream out;
    Console console(in, out);
    std::vector<std::string> answers;
    while (std::optional<std::string> answer = console.ask("? ")) answers.push_back(*answer);
    EXPECT_EQ(answers, c.answers) << c.what;
    // Every read, the last one that finds the end included, shows the prompt.
    std::string prompts;
    // One prompt more than there are answers: "a\nb" gives two answers and three prompts.
    for (size_t n = 0; n <= c.answers.size(); ++n) prompts += "? ";
    EXPECT_EQ(out.str(), prompts) << c.what;
  }
}

}  // namespace
}  // namespace brevane
