// Every option of the command line, once: its names, whether it takes a
// value, the check of that value, where the parser puts it and its line in
// a command's help. The commands' table names which of them each takes.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace brevane::cli {

struct Arguments;

enum class Option : uint8_t {
  kStateFile,
  kOutput,
  kCsv,
  kAll,
  kNameColumn,
  kVerbose,
  kRange,
  kRanges,
  kSteps,
  kBy,
  kInto,
  kDetails,
  kDirection,
  kR1,
  kR2,
  kL1,
  kL2,
  kVolumes,
  kJobs,
  kHelp,
  kVersion,
};

/// What follows an option: nothing, a value, or a file's name.
enum class Takes : uint8_t { kNothing, kValue, kFileName };

struct OptionRow {
  Option id;
  std::string_view longName;   // "--jobs"; empty when it has none
  std::string_view shortName;  // "-j"; empty when it has none
  Takes takes;
  std::string_view value;  // the value's word in a help ("N"); empty when it takes none
  /// The usage error of a value that is not right (`given` is the option as
  /// typed), empty when it is; nullptr when the command that reads the value
  /// checks it, as what it may hold there depends on the other options.
  std::string (*check)(std::string_view given, std::string_view value);
  /// Puts the option, with its value, into the arguments.
  void (*store)(Arguments& parsed, std::string_view value);
  /// Its line in a command's help (a line feed starts another); empty where
  /// each command that takes it says what it does there.
  std::string_view help;
};

/// Every option, in the order of `Option`.
std::span<const OptionRow> optionTable();

/// The row of `option`.
const OptionRow& optionRow(Option option);

/// "-j, --jobs N", as a help names the option.
std::string optionLabel(const OptionRow& row);

/// The most threads --jobs takes: more than any machine it runs on has.
inline constexpr unsigned kMostJobs = 1024;

}  // namespace brevane::cli
