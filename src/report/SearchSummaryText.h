// What a search found, in words: the texts that the console's notes and the
// command line's messages share.
#pragma once

#include <cstdint>
#include <string>

#include "search/SearchSummary.h"

namespace brevane::report {

/// "N of 1,771,561 combinations accepted, written to WHERE", with " (D
/// distinct)" after "accepted" when some accepted lines repeat others.
std::string searchCountLine(const search::SearchSummary& summary, const std::string& where);

/// Where a search that accepted nothing stopped: "  no combination gives p2
/// = 1", "  p2 = 1 in A combinations, p1 = 1 in 0 of them", or "  p2 = 1 in A
/// combinations, p1 = 1 in B of them, dvchk within -379265..20733 in 0 of them".
std::string searchFunnelLine(const search::SearchFunnel& funnel);

/// The count line of a search that wrote `path`, on a fresh line; then the
/// envelope of the accepted lines when there were any, or the funnel line
/// when there were none and `funnel` is given.
std::string searchSummaryNote(const search::SearchSummary& summary, const std::string& path,
                              const search::SearchFunnel* funnel = nullptr);

}  // namespace brevane::report
