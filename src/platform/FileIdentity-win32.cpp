#include <cerrno>

#include "platform/FileIdentity.h"
#include "platform/Win32Text.h"

namespace brevane {

namespace {

// Opens `name` for its attributes alone, sharing it with every other opener.
HANDLE openForAttributes(const std::wstring& name) {
  return CreateFileW(name.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                     nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
}

}  // namespace

std::optional<FileIdentity> identityOf(const std::string& path) {
  if (path.empty() || path.find('\0') != std::string::npos) return std::nullopt;
  HANDLE file = openForAttributes(widened(path));
  if (file == INVALID_HANDLE_VALUE) return std::nullopt;
  BY_HANDLE_FILE_INFORMATION info{};
  const bool known = GetFileInformationByHandle(file, &info) != 0;
  CloseHandle(file);
  if (!known) return std::nullopt;
  // The C library's st_ino is 0 on Windows: the volume and the file index
  // tell files apart instead. Times are in 100 ns steps since 1601, which
  // lies 11,644,473,600 seconds before 1970.
  constexpr uint64_t kStepsBefore1970 = 11644473600ull * 10000000;
  const uint64_t written =
      ((uint64_t{info.ftLastWriteTime.dwHighDateTime} << 32) | info.ftLastWriteTime.dwLowDateTime) -
      kStepsBefore1970;
  FileIdentity identity;
  identity.device = info.dwVolumeSerialNumber;
  identity.inode = (uint64_t{info.nFileIndexHigh} << 32) | info.nFileIndexLow;
  identity.size = static_cast<int64_t>((uint64_t{info.nFileSizeHigh} << 32) | info.nFileSizeLow);
  identity.modifiedSeconds = static_cast<int64_t>(written / 10000000);
  identity.modifiedNanoseconds = static_cast<int64_t>(written % 10000000) * 100;
  return identity;
}

std::optional<std::string> finalTargetOf(std::string path) {
  const std::wstring name = widened(path);
  const DWORD attributes = GetFileAttributesW(name.c_str());
  // A plain file or a new one is its own target; a link (a reparse point)
  // names the file the system finally opens through it.
  if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_REPARSE_POINT)) {
    return path;
  }
  std::optional<std::wstring> final = finalPathOf(name);
  if (!final) return path;  // dangling: written over as a file
  // "\\?\C:\..." names the same file as "C:\...", which every call takes.
  if (final->starts_with(L"\\\\?\\") && !final->starts_with(L"\\\\?\\UNC\\")) final->erase(0, 4);
  return narrowed(*final);
}

}  // namespace brevane
