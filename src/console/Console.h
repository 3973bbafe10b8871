#pragma once

#include <functional>
#include <iosfwd>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace brevane {

/// What an answer is, for a reader that helps a person give it.
struct AnswerKind {
  enum Source {
    kFree,        ///< anything: a number, a direction, Enter
    kWords,       ///< one of `words`: a command, an option
    kObjectName,  ///< the name of a stored object
    kNewName,     ///< a name for an object: nothing to complete, but a name
    kFileName,    ///< the name of a file
  };
  Source source = kFree;
  std::span<const std::string_view> words = {};
  /// For kWords: true when the words are a sub-menu's (the view's), whose
  /// earlier answers a line editor recalls apart from the main menu's.
  bool subMenu = false;
};

// Console is the one seam through which every dialogue talks to the user: it
// writes text, and it asks, that is writes a prompt and reads the answer line.
//
// Every answer goes through ask(), so a line editor for terminals replaces the
// reader there without touching a dialogue. A dialogue says what kind of
// answer it asks for (one of some words, an object's name, a file's name), so
// that the editor can complete it. ask() answers nothing (nullopt) at end of
// input, or when a person at a terminal cancels; the dialogue then gives up
// its command.
//
// Messages for a person (notes) go to a stream of their own, standard error
// when it is a terminal, and nowhere otherwise.
//
//   Console console(std::cin, std::cout);
//   std::optional<std::string> name = console.ask("name: ", {AnswerKind::kObjectName});
//   if (!name) return abandon(console);
class Console {
 public:
  /// What one read gives: the answer, or none because the input ended or,
  /// at a terminal, the person cancelled (Ctrl-C).
  struct Reading {
    std::optional<std::string> answer;
    bool cancelled = false;
  };
  /// Reads one answer of `kind` after showing `prompt`.
  using LineReader = std::function<Reading(std::string_view prompt, const AnswerKind& kind)>;

  /// A console reading plain lines from `in` and writing to `out`.
  Console(std::istream& in, std::ostream& out);

  /// Writes `prompt`, flushes, and reads one line without its line end
  /// (a carriage return directly before the line feed included); nullopt
  /// when the input ended or failed before a byte of the line was read.
  std::optional<std::string> ask(std::string_view prompt, const AnswerKind& kind = {});
  /// True when the last ask() found no answer because the person cancelled.
  bool cancelled() const { return cancelled_; }
  /// The stream that everything but answers and notes is written to.
  std::ostream& out() { return out_; }
  /// Replaces the plain line reader, for instance with a line editor.
  void useLineReader(LineReader reader) { reader_ = std::move(reader); }

  /// A person is at a terminal: a dialogue without its answer is cancelled,
  /// and unsaved work is guarded.
  void setInteractive(bool interactive) { interactive_ = interactive; }
  bool interactive() const { return interactive_; }

  /// Sends notes to `notes`; nullptr (the start) drops them.
  void useNotes(std::ostream* notes) { notes_ = notes; }
  /// True when notes reach a person.
  bool takesNotes() const { return notes_ != nullptr; }
  /// Flushes the output, then writes `text` and a line feed as a note;
  /// nothing for the empty text.
  void note(std::string_view text);

 private:
  std::istream& in_;
  std::ostream& out_;
  LineReader reader_;
  bool cancelled_ = false;
  bool interactive_ = false;
  std::ostream* notes_ = nullptr;
};

/// The longest answer kept: the rest of a longer line is read and dropped,
/// so that an endless line takes no more memory than this.
inline constexpr size_t kMaxAnswerBytes = size_t{1} << 20;

/// The plain reader: writes `prompt` to `out`, flushes, and reads one line of
/// `in` without its line end; nullopt at end of input. Of a longer line it
/// keeps kMaxAnswerBytes + 1 bytes, which ask() cuts, and drops the rest.
std::optional<std::string> readPlainLine(std::istream& in, std::ostream& out,
                                         std::string_view prompt);

}  // namespace brevane
