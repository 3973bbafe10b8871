// Fuzzes the saved-state reader: the input bytes are the file's text. Reading
// must never crash; the text read in pieces must read as the whole text; the
// threads that read a file take it only when it is whole, and read it as the
// whole text; and whatever loads must save and load back unchanged.

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "data/ObjectValues.h"
#include "platform/FileReader.h"
#include "state/RecordsOnThreads.h"
#include "state/SavedStateFile.h"
#include "state/SavedStateFormat.h"
#include "state/SavedStateScanner.h"

namespace {

[[noreturn]] void fault(const char* what) {
  std::fprintf(stderr, "%s\n", what);
  std::abort();
}

// A file of this process's own, for the threads to read.
const std::string& scratchFile() {
  static const std::string path = [] {
    std::string name = "/tmp/brevane-state-fuzz-XXXXXX";
    const int fd = mkstemp(name.data());
    if (fd < 0) fault("no scratch file");
    close(fd);
    return name;
  }();
  return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  std::vector<brevane::ObjectValues> loaded;
  const brevane::Status parsed = brevane::parseSavedState(text, &loaded);
  const bool whole = parsed.ok();

  // The same text in pieces of 1 to 64 bytes, the size taken from the text.
  const size_t pieceSize = size == 0 ? 1 : 1 + data[0] % 64;
  std::vector<brevane::ObjectValues> pieced;
  brevane::KeepEveryRecord<brevane::ObjectValues> keep(&pieced);
  brevane::SavedStateScanner scanner(keep, size);
  for (size_t at = 0; at < size; at += pieceSize) scanner.feed(text.substr(at, pieceSize));
  const brevane::Status piecedParse = scanner.finish();
  const bool piecedWhole = piecedParse.ok();
  if (piecedWhole != whole || (whole && pieced != loaded) ||
      (!whole && piecedParse.reason() != parsed.reason())) {
    fault("the text read in pieces read differently");
  }

  // The same text as a file, read on one to four threads in blocks of 1 to
  // 64 bytes, the numbers taken from the text.
  std::ofstream(scratchFile(), std::ios::binary | std::ios::trunc) << text;
  brevane::FileReader reader;
  if (!reader.openRegularFile(scratchFile(), brevane::kMaxSavedStateBytes).ok()) {
    fault("the scratch file cannot be read");
  }
  const brevane::RecordReading how{pieceSize, 0, 1, 1 + (size < 2 ? 0u : data[1] % 4u)};
  std::vector<brevane::ObjectValues> threaded;
  if (brevane::readRecordsOnThreads(reader, brevane::recordSinkOf(&threaded), how) &&
      (!whole || threaded != loaded)) {
    fault("the threads read the file differently");
  }

  if (!whole) return 0;
  std::vector<brevane::ObjectValues> again;
  if (!brevane::parseSavedState(brevane::formatSavedState(loaded), &again).ok() ||
      again != loaded) {
    fault("saving and loading again changed the objects");
  }
  return 0;
}
