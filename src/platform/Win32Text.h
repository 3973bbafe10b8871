// What the Windows files of the seam share: UTF-8 names turned into the wide
// names that the system's calls take and back, and the system's error codes
// turned into errno values, so that the rest of the program sees one kind
// of name and one kind of failure.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <optional>
#include <string>
#include <string_view>

namespace brevane {

/// `text` (UTF-8) as UTF-16, for the system's wide calls.
std::wstring widened(std::string_view text);
/// `text` (UTF-16) as UTF-8.
std::string narrowed(std::wstring_view text);
/// The errno value that stands for the system's error `code`.
int errnoFromWin32(DWORD code);
/// Sets errno from GetLastError(); answers the errno.
int setErrnoFromLastError();
/// The final path of the file or folder `name` names, links and short
/// names resolved, in the system's "\\?\" form; nullopt, with errno set,
/// when it cannot be opened or told.
std::optional<std::wstring> finalPathOf(const std::wstring& name);

}  // namespace brevane
