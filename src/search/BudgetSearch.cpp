// The budget search: every combination of one value from each of R1, R2, L1,
// L2 and of the two derived tables is evaluated, and each accepted one becomes
// a line of the output file.

#include <array>
#include <ostream>
#include <span>
#include <string>

#include "data/AppData.h"
#include "search/AcceptedLine.h"
#include "search/OutputFile.h"
#include "search/SearchArithmetic.h"

namespace brevane {

namespace {

using search::AcceptedLines;
using search::OutputFile;

constexpr int kSlots = AppData::kSlots;
// The progress display's step: "0", "9.09", ... "90.9" % complete.
constexpr double kPercentStep = 9.09;

template <typename T>
using Table = std::array<T, kSlots>;

// The m2 loop's eleven evaluations plus one spare, a whole number of vectors.
constexpr int kLanes = 12;
template <typename T>
using Lanes = std::array<T, kLanes>;

// The scratch results of one evaluation.
struct ScratchResults {
  int32_t p1 = 0;
  int32_t p2 = 0;
  int32_t dvchk = 0;
};

struct Ranges {
  const AppData::Range& r1;
  const AppData::Range& r2;
  const AppData::Range& l1;
  const AppData::Range& l2;
};

// The two derived tables, built once per search.
struct DerivedTables {
  explicit DerivedTables(const Ranges& ranges) {
    for (int s = 0; s < kSlots; ++s) {
      m1[s] = search::m1TableValue(ranges.r1[s]);
      m2[s] = search::m2TableValue(ranges.l2[s]);
    }
    m2[kSlots] = m2[kSlots - 1];
  }
  Table<double> m1;
  Lanes<double> m2;  // the eleven values and the spare lane
};

// On x86-64 ELF targets the loops are built for several vector widths, and the
// widest that the processor has is chosen when the program starts.
#if defined(__x86_64__) && defined(__ELF__) && defined(__has_attribute)
#if __has_attribute(target_clones)
#define BREVANE_WIDEST_VECTORS [[gnu::target_clones("avx512f", "avx2", "default")]]
#endif
#endif
#ifndef BREVANE_WIDEST_VECTORS
#define BREVANE_WIDEST_VECTORS
#endif

// The six nested loops; answers the last evaluation's scratch results.
BREVANE_WIDEST_VECTORS ScratchResults runLoops(const Ranges& ranges, const DerivedTables& tables,
                                               AcceptedLines& lines, OutputFile& file,
                                               std::ostream& progress) {
  ScratchResults last;
  for (int i = 0; i < kSlots; ++i) {
    progress << '\n' << i * kPercentStep << " % complete" << std::flush;
    const int32_t r1 = ranges.r1[i];
    const double p1Quotient = search::p1Quotient(r1);
    lines.atR1(i);
    for (int j = 0; j < kSlots; ++j) {
      const int32_t r2 = ranges.r2[j];
      lines.atR2(j);
      for (int k = 0; k < kSlots; ++k) {
        const int32_t l1 = ranges.l1[k];
        lines.atL1(k);
        for (int l = 0; l < kSlots; ++l) {
          const int32_t l2 = ranges.l2[l];
          const double l2Quotient = search::l2Quotient(l2, r1);
          lines.atL2(l);
          for (int a = 0; a < kSlots; ++a) {
            const double m1 = tables.m1[a];
            const int32_t p2 = search::budgetP2(r1, m1, l1, l2);
            // The eleven evaluations of the m2 loop, kept free of branches so
            // the compiler can run them side by side in vector lanes; one spare
            // lane rounds them up to whole vectors and its results are unused.
            Lanes<int32_t> p1;
            Lanes<int32_t> dvchk;
            for (int b = 0; b < kLanes; ++b) {
              p1[b] = search::budgetP1(m1, tables.m2[b], p2, l2Quotient, p1Quotient);
              dvchk[b] = search::budgetDvchk(tables.m2[b], l2, r1, p1[b], r2);
            }
            // p2 is the same for all eleven; when it fails, so do they all.
            if (search::p2Passes(p2)) {
              for (int b = 0; b < kSlots; ++b) {
                if (search::accepted(p1[b], p2, dvchk[b])) lines.write(file, a, b, dvchk[b]);
              }
            }
            last = {p1[kSlots - 1], p2, dvchk[kSlots - 1]};
          }
        }
      }
      progress << '.' << std::flush;
    }
  }
  return last;
}

}  // namespace

bool AppData::canCalculate() const {
  for (int s = 0; s < kSlots; ++s) {
    if (R1[s] == 0 || L2[s] == 0) return false;
  }
  return true;
}

int AppData::calculate(std::string fileName, std::ostream& progress) {
  OutputFile file;
  if (!file.open(search::outputPathFor(fileName))) return kOutputFileFailed;
  file.append("\t" + fileName + "\n\t" + name + "\n\n");

  const Ranges ranges{R1, R2, L1, L2};
  const DerivedTables tables(ranges);
  AcceptedLines lines(R1, R2, L1, L2, tables.m1,
                      std::span<const double, kSlots>(tables.m2.data(), kSlots));
  const ScratchResults last = runLoops(ranges, tables, lines, file, progress);
  p1 = last.p1;
  p2 = last.p2;
  dvchk = last.dvchk;
  return file.close() ? 1 : kOutputFileFailed;
}

}  // namespace brevane
