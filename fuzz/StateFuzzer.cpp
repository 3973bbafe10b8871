// Fuzzes the saved-state reader: the input bytes are the file's text. Reading
// must never crash, and whatever loads must save and load back unchanged.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "data/AppData.h"
#include "state/SavedStateFormat.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  std::vector<brevane::AppData> loaded;
  if (!brevane::parseSavedState(text, &loaded)) return 0;
  std::vector<brevane::AppData> again;
  if (!brevane::parseSavedState(brevane::formatSavedState(loaded), &again) || again != loaded) {
    std::fprintf(stderr, "saving and loading again changed the objects\n");
    std::abort();
  }
  return 0;
}
