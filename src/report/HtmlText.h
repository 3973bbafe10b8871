// Text written into the report page.
#pragma once

#include <string>

namespace brevane::report {

/// `text` as HTML text: markup characters as entities, and every byte that
/// is not part of valid UTF-8, and every control character, as "\xNN".
std::string htmlText(const std::string& text);

}  // namespace brevane::report
