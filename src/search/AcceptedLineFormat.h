// The format of a search output file, stated once for its writer (the
// search) and its reader (the CSV conversion).
//
// A search output file is a heading and one line per accepted combination:
//
//   heading  "\t" FILE-NAME                 (the name given at the search)
//            "\t" OBJECT-NAME
//            ""                             (an empty line)
//   line     "r1 " R1 ", r2 " R2 ", L1 " L1 ", L2 " L2 ", p1 " P1 ", p1 " P2
//            ", dvchk " DVCHK ", m1 " M1 ", m2 " M2
//
// The sixth field carries the label "p1 " and holds p2. Every number is an
// integer written plainly (a minus sign, digits). R1 to L2 are any signed
// 32-bit integers; P1 and P2 are 1 and DVCHK lies in -379265..20733, as the
// acceptance test lets through; M1 and M2 are values of the two derived
// tables, |kM1Dividend div r1| and |kM2Dividend div l2|, which printf's "%g"
// writes as the whole numbers they are: from 0 to the dividend's magnitude
// (search/SearchArithmetic.h). Every line ends
// in "\n".
//
// The CSV form of the same lines has the header row kCsvHeader and the nine
// numbers of a line separated by commas, nothing else.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "search/SearchArithmetic.h"

namespace brevane::search {

/// What stands before each field of a line, in one of the two forms.
struct LineLabels {
  std::string_view r1, r2, l1, l2, p1, p2, dvchk, m1, m2;
};

/// The labels of the search output file's lines.
inline constexpr LineLabels kTextLabels = {"r1 ",   ", r2 ",    ", L1 ", ", L2 ", ", p1 ",
                                           ", p1 ", ", dvchk ", ", m1 ", ", m2 "};
/// The labels of the CSV form's rows.
inline constexpr LineLabels kCsvLabels = {"", ",", ",", ",", ",", ",", ",", ",", ","};

/// The CSV form's header row.
inline constexpr std::string_view kCsvHeader = "r1,r2,L1,L2,p1,p2,dvchk,m1,m2\n";

/// The range of one field's values.
struct FieldRange {
  int32_t lowest, highest;
};
inline constexpr FieldRange kRangeValues = {INT32_MIN, INT32_MAX};  // r1, r2, L1, L2
inline constexpr FieldRange kOneValue = {1, 1};                     // p1, p2
inline constexpr FieldRange kDvchkValues = {kDvchkLowest, kDvchkHighest};
inline constexpr FieldRange kM1Values = {0, -kM1Dividend};
inline constexpr FieldRange kM2Values = {0, -kM2Dividend};

/// One accepted line as numbers, its fields in the CSV form's order: what a
/// program that reads the search's lines without their text gets. Every
/// field fits 32 bits (the ranges above).
struct AcceptedRow {
  int32_t r1, r2, l1, l2, p1, p2, dvchk, m1, m2;
  bool operator==(const AcceptedRow&) const = default;
};
static_assert(sizeof(AcceptedRow) == 9 * sizeof(int32_t));

/// The widest range value: "-2147483648".
inline constexpr size_t kMaxIntegerBytes = 11;

/// The longest line, its line feed included: four range values and a dvchk
/// at their widest, p1 and p2 of one digit, and the widest table values,
/// the dividends' magnitudes.
inline constexpr size_t kMaxLineBytes =
    kTextLabels.r1.size() + kTextLabels.r2.size() + kTextLabels.l1.size() + kTextLabels.l2.size() +
    kTextLabels.p1.size() + kTextLabels.p2.size() + kTextLabels.dvchk.size() +
    kTextLabels.m1.size() + kTextLabels.m2.size() + 5 * kMaxIntegerBytes + 2 + 5 + 6 + 1;
static_assert(kMaxLineBytes == 115);

/// The heading of the search output file written as `fileName` for `objectName`.
inline std::string outputHeading(const std::string& fileName, const std::string& objectName) {
  return "\t" + fileName + "\n\t" + objectName + "\n\n";
}

}  // namespace brevane::search
