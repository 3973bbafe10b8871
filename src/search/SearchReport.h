// What a search found, in words: the texts that the console's notes and the
// command line's messages share.
#pragma once

#include <string>

#include "search/SearchSummary.h"

namespace brevane::search {

/// "N of 1,771,561 combinations accepted, written to WHERE".
std::string searchCountLine(const SearchSummary& summary, const std::string& where);

/// The count line of a search that wrote `path`, on a fresh line, and the
/// envelope of the accepted lines when there were any.
std::string searchSummaryNote(const SearchSummary& summary, const std::string& path);

}  // namespace brevane::search
