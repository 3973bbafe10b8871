#pragma once

#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>

namespace brevane {

// Console is the one seam through which every dialogue talks to the user: it
// writes text, and it asks, that is writes a prompt and reads the answer line.
//
// Every answer goes through ask(), so a line editor for terminals replaces the
// reader there without touching a dialogue. ask() answers nothing (nullopt) at
// end of input; the dialogues then return Flow::kStop and the program ends.
//
//   Console console(std::cin, std::cout);
//   std::optional<std::string> name = console.ask("name: ");
//   if (!name) return Flow::kStop;
class Console {
 public:
  /// Reads one answer after showing `prompt`; nullopt at end of input.
  using LineReader = std::function<std::optional<std::string>(std::string_view prompt)>;

  /// A console reading plain lines from `in` and writing to `out`.
  Console(std::istream& in, std::ostream& out);

  /// Writes `prompt`, flushes, and reads one line without its line end
  /// (a carriage return directly before the line feed included); nullopt
  /// when the input ended or failed before a byte of the line was read.
  std::optional<std::string> ask(std::string_view prompt);
  /// The stream that everything but answers is written to.
  std::ostream& out() { return out_; }
  /// Replaces the plain line reader, for instance with a line editor.
  void useLineReader(LineReader reader) { reader_ = std::move(reader); }

 private:
  std::istream& in_;
  std::ostream& out_;
  LineReader reader_;
};

/// The plain reader: writes `prompt` to `out`, flushes, and reads one line of
/// `in` without its line end; nullopt at end of input.
std::optional<std::string> readPlainLine(std::istream& in, std::ostream& out,
                                         std::string_view prompt);

/// What a command handler tells the loop that called it.
enum class Flow {
  kContinue,  ///< show the menu again
  kStop,      ///< end the program: "q", or the input has ended
};

}  // namespace brevane
