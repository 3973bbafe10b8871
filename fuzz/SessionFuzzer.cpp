// Fuzzes a whole console session: the input bytes are standard input of one
// run of the main menu, in a scratch working directory of the fuzzer's own.
//
// The session may name any output file. So that it cannot write outside the
// scratch directory, the answers that name a file are confined to it through
// the console's reading seam; every other answer passes unchanged.

#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>

#include "console/Console.h"
#include "console/MainMenu.h"
#include "registry/Controler.h"

namespace {

// Keeps a typed file name inside the working directory while keeping its
// kind: empty stays empty (the default file), /dev/full stays (a write error),
// a name with a "/" goes into a directory that does not exist (an open error),
// and a NUL byte stays (the program refuses such a name).
std::string confined(const std::string& answer) {
  if (answer.empty() || answer == "/dev/full") return answer;
  std::string name;
  for (char c : answer) name += c == '/' ? '_' : c;
  if (answer.find('/') != std::string::npos) return "no-such-directory/" + name;
  return name;
}

std::filesystem::path scratch;

void emptyScratch() {
  for (const auto& entry : std::filesystem::directory_iterator(scratch)) {
    std::filesystem::remove_all(entry.path());
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  std::string pattern = (std::filesystem::temp_directory_path() / "brevane-fuzz-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) std::abort();
  scratch = pattern;
  std::filesystem::current_path(scratch);
  // An everything-accepted search writes 132 MB; a cap turns that into the
  // write-error path instead of filling the disk.
  std::signal(SIGXFSZ, SIG_IGN);
  rlimit cap{8 << 20, 8 << 20};
  setrlimit(RLIMIT_FSIZE, &cap);
  std::atexit([] { std::filesystem::remove_all(scratch); });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  emptyScratch();
  std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
  std::ostringstream out;
  brevane::Console console(in, out);
  console.useLineReader(
      [&](std::string_view prompt, const brevane::AnswerKind& kind) -> brevane::Console::Reading {
        std::optional<std::string> line = brevane::readPlainLine(in, out, prompt);
        if (line && kind.source == brevane::AnswerKind::kFileName) *line = confined(*line);
        return {line, false};
      });
  brevane::Controler registry;
  if (brevane::runMainMenu(console, registry) != 0) std::abort();
  return 0;
}
