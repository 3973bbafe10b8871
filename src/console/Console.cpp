#include "console/Console.h"

#include <istream>
#include <ostream>

#include "data/TextRules.h"

namespace brevane {

Console::Console(std::istream& in, std::ostream& out) : in_(in), out_(out) {}

std::optional<std::string> Console::ask(std::string_view prompt, const AnswerKind& kind) {
  Reading reading{std::nullopt, false};
  if (reader_) {
    reading = reader_(prompt, kind);
  } else {
    reading.answer = readPlainLine(in_, out_, prompt);
  }
  cancelled_ = reading.cancelled;
  // An answer is cut where the plain reader cuts it, whatever read it.
  const bool cut = reading.answer && reading.answer->size() > kMaxAnswerBytes;
  if (cut) reading.answer->resize(kMaxAnswerBytes);
  if (cut) note("note: the answer was cut at 1 MiB; the rest of its line was dropped");
  return std::move(reading.answer);
}

void Console::note(std::string_view text) {
  if (notes_ == nullptr || text.empty()) return;
  out_ << std::flush;
  *notes_ << text << '\n' << std::flush;
}

std::optional<std::string> readPlainLine(std::istream& in, std::ostream& out,
                                         std::string_view prompt) {
  out << prompt << std::flush;
  std::streambuf* buffer = in.rdbuf();
  if (!in.good() || buffer == nullptr) {
    in.setstate(std::ios::failbit);
    return std::nullopt;
  }
  std::string line;
  bool read = false;
  bool ended = false;  // by a line feed
  bool over = false;   // longer than kept
  // One byte more than an answer keeps tells ask() that the line was cut.
  constexpr size_t kKept = kMaxAnswerBytes + 1;
  for (int c = buffer->sbumpc(); c != std::char_traits<char>::eof(); c = buffer->sbumpc()) {
    read = true;
    if (c == '\n') {
      ended = true;
      break;
    }
    if (line.size() < kKept) {
      line.push_back(static_cast<char>(c));
    } else {
      over = true;
    }
  }
  if (!ended) in.setstate(read ? std::ios::eofbit : std::ios::eofbit | std::ios::failbit);
  if (!read) return std::nullopt;
  // A last line without a line feed keeps a final carriage return; a line
  // cut short has lost its end, carriage return and all.
  if (ended && !over) dropCarriageReturn(line);
  return line;
}

}  // namespace brevane
