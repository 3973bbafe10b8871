// The words of a family's comparison row that every front end shows alike:
// the comparison CSV's column names (the Python module's fields), where the
// acceptance test stops, what a member differs in from the first, and why
// one was not searched. The text and the page head their columns with the
// same names; the numbers are the registry's (registry/FamilyComparison).
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "data/ObjectValues.h"
#include "data/Range.h"

namespace brevane {

/// Where the acceptance test stops for a member: it accepts, or no
/// evaluation passes p2, p1 or dvchk.
enum class TestStop { kAccepts, kP2, kP1, kDvchk };

/// The one word for `stop`: "accepts", "p2", "p1" or "dvchk".
std::string_view stopWord(TestStop stop);

/// The "differs" column: "(the first)" for the first member, else what
/// `member` holds that `first` does not.
std::string differsWords(const ObjectValues& first, const ObjectValues& member, bool isFirst);

/// The "stops_at" column of a member not searched: "not searched: REASON".
std::string notSearchedWords(std::string_view reason);

/// The columns of every comparison row, in the CSV's order: what the search
/// answered, then how far L1 and R2 must or may move to balance.
inline constexpr std::array<std::string_view, 10> kComparisonColumns = {"name",
                                                                        "differs",
                                                                        "accepted",
                                                                        "distinct",
                                                                        "stops_at",
                                                                        "windows",
                                                                        "l1_to_balance_low",
                                                                        "l1_to_balance_high",
                                                                        "r2_to_balance_low",
                                                                        "r2_to_balance_high"};

/// The ranges whose shifts to balance a row holds, in its columns' order.
inline constexpr std::array<RangeId, 2> kShiftedRanges = {RangeId::kL1, RangeId::kR2};

/// The words after a range's label in its shift's heading: "L1 to balance".
inline constexpr std::string_view kToBalance = " to balance";

/// The parts of a range a comparison row gives as numbers, in their order.
inline constexpr std::array<std::string_view, 3> kRangeParts = {"low", "high", "step"};

/// The CSV column of `part` of `range`: "r1_low", "l2_step".
std::string rangeColumn(RangeId range, std::string_view part);

}  // namespace brevane
