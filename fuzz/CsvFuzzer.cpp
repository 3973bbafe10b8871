// Fuzzes the CSV conversion of a search output file: the input bytes are the
// file's text. Converting must never crash, must give the same answer however
// the text is cut into blocks, every row it writes must hold nine numbers,
// and a text it accepts must give the rows of the plain conversion.

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>

#include "platform/OutputFile.h"
#include "search/CsvConversion.h"
#include "search/PlainCsv.h"

namespace {

// The CSV of `text` fed in blocks of `blockSize` bytes, or "refused N".
std::string convert(std::string_view text, size_t blockSize) {
  static const std::string path = "/tmp/csv-fuzzer-" + std::to_string(getpid()) + ".csv";
  brevane::OutputFile out;
  if (!out.open(path).ok()) std::abort();
  brevane::search::CsvConverter converter(out);
  bool fine = true;
  for (size_t at = 0; fine && at < text.size(); at += blockSize) {
    fine = converter.feed(text.substr(at, blockSize));
  }
  fine = fine && converter.finish();
  if (!fine) {
    out.abandon();
    out.close();
    return "refused " + std::to_string(converter.badLine());
  }
  if (!out.close().ok()) std::abort();
  std::ifstream in(path, std::ios::binary);
  std::ostringstream csv;
  csv << in.rdbuf();
  return csv.str();
}

// True when every row after the header is nine comma-separated integers.
bool rowsAreNumbers(const std::string& csv) {
  std::istringstream rows(csv);
  std::string row;
  std::getline(rows, row);
  while (std::getline(rows, row)) {
    int fields = 1;
    for (size_t at = 0; at < row.size(); ++at) {
      const char c = row[at];
      if (c == ',') {
        if (at == 0 || row[at - 1] == ',') return false;
        ++fields;
      } else if (!(c >= '0' && c <= '9') && !(c == '-' && (at == 0 || row[at - 1] == ','))) {
        return false;
      }
    }
    if (fields != 9) return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  // The first byte chooses how the rest is cut into blocks.
  const size_t blockSize = 1 + data[0] % 64;
  const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
  const std::string whole = convert(text, text.size() + 1);
  if (convert(text, blockSize) != whole) {
    std::fprintf(stderr, "the answer depends on how the text is cut into blocks\n");
    std::abort();
  }
  if (whole.starts_with("refused ")) return 0;
  if (!rowsAreNumbers(whole)) {
    std::fprintf(stderr, "a row is not nine numbers\n");
    std::abort();
  }
  if (whole != brevane::testing::plainCsvOf(text)) {
    std::fprintf(stderr, "the rows are not those of the plain conversion\n");
    std::abort();
  }
  return 0;
}
