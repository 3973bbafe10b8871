/*
 * Asks for answers and writes side notes. ask goes through the installed reader, or through
 * readPlainLine when there is none, and sets cancelled_ on both paths.
 */
#include "io/Console.h"

#include <istream>
#include <ostream>

#include "io/TextRules.h"

namespace brevane {

Console::Console(std::istream& in, std::ostream& out) : in_(in), out_(out) {}

std::optional<std::string> Console::ask(std::string_view prompt, const AnswerKind& kind) {
  if (!reader_) {
    cancelled_ = false;
    return readPlainLine(in_, out_, prompt);
  }
  Reading reading = reader_(prompt, kind);
  cancelled_ = reading.cancelled;
  return std::move(reading.answer);
}

void Console::note(std::string_view text) {
  if (notes_ == nullptr || text.empty()) return;
  // Flushed first, so that earlier output appears before the note when both streams reach the same
  // terminal.
  out_ << std::flush;
  *notes_ << text << '\n' << std::flush;
}

std::optional<std::string> readPlainLine(std::istream& in, std::ostream& out,
                                         std::string_view prompt) {
  out << prompt << std::flush;
  std::string line;
  // Fails at end of input only when no byte was read; an unfinished last line still counts.
  if (!std::getline(in, line)) return std::nullopt;
  // A last line without a line feed keeps a final carriage return.
  if (!in.eof()) dropCarriageReturn(line);
  return line;
}

}  // namespace brevane
