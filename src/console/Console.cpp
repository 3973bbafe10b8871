/*
 * Asks a question through the installed line reader, or else by prompt and plain line.
 */
#include "console/Console.h"

#include <istream>
#include <ostream>

#include "data/TextRules.h"

namespace brevane {

Console::Console(std::istream& in, std::ostream& out) : in_(in), out_(out) {}

std::optional<std::string> Console::ask(std::string_view prompt) {
  if (reader_) return reader_(prompt);
  return readPlainLine(prompt);
}

std::optional<std::string> Console::readPlainLine(std::string_view prompt) {
  out_ << prompt << std::flush;
  std::string line;
  // A last line without a line break still counts as an answer.
  if (!std::getline(in_, line)) return std::nullopt;
  dropCarriageReturn(line);
  return line;
}

}  // namespace brevane
