// Fuzzes the saved-state reader: the input bytes are the file's text. Reading
// must never crash; the text read in pieces must read as the whole text; and
// whatever loads must save and load back unchanged.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "data/ObjectValues.h"
#include "state/SavedStateFormat.h"
#include "state/SavedStateScanner.h"

namespace {

[[noreturn]] void fault(const char* what) {
  std::fprintf(stderr, "%s\n", what);
  std::abort();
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

  if (!whole) return 0;
  std::vector<brevane::ObjectValues> again;
  if (!brevane::parseSavedState(brevane::formatSavedState(loaded), &again).ok() ||
      again != loaded) {
    fault("saving and loading again changed the objects");
  }
  return 0;
}
