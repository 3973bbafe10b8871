#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "data/AppData.h"

namespace brevane {

/// The fixed name of the saved-state file, relative to the working directory.
inline constexpr const char* kSavedStateFileName = "BrevaneSystemSavedState.csv";

/// The whole saved-state file for `objects`, in order: three header lines,
/// twenty lines per object and the trailer "4" without a line end.
std::string formatSavedState(std::span<const AppData> objects);

/// Reads the objects of a saved-state file's text into `objects`. Answers
/// false, leaving `objects` empty, when the text is not whole: it is not empty
/// but ends before its third line, its count is negative, or it holds fewer
/// complete records than its count. The empty text is whole and holds none.
bool parseSavedState(std::string_view text, std::vector<AppData>* objects);

}  // namespace brevane
