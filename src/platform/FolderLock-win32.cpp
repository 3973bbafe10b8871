#include <cerrno>
#include <cstdio>
#include <cwctype>
#include <optional>

#include "platform/FileIdentity.h"
#include "platform/FolderLock.h"
#include "platform/Win32Text.h"

namespace brevane {

namespace {

// The mutex's name: "Local\brevane-" and 16 hex digits of an FNV-1a hash of
// the folder's final path in one case, so that two names of one folder give
// one mutex (a mutex's name cannot hold a backslash of its own).
std::wstring mutexNameFor(const std::wstring& folder) {
  uint64_t hash = 14695981039346656037ull;
  for (wchar_t c : folder) {
    hash = (hash ^ static_cast<uint16_t>(std::towlower(c))) * 1099511628211ull;
  }
  wchar_t digits[17];
  std::swprintf(digits, 17, L"%016llx", static_cast<unsigned long long>(hash));
  return std::wstring(L"Local\\brevane-") + digits;
}

}  // namespace

FolderLock::~FolderLock() {
  if (mutex_ == nullptr) return;
  ReleaseMutex(mutex_);
  CloseHandle(mutex_);
}

Status FolderLock::acquire(const std::string& file, const LockWaitNotice& notice) {
  const std::optional<std::string> target = finalTargetOf(file);
  if (!target) return Status::failed(errno);
  const std::string folder = folderOf(*target);
  const std::optional<std::wstring> resolved = finalPathOf(widened(folder));
  if (!resolved) return Status::failed(errno);
  const std::wstring& finalPath = *resolved;
  HANDLE mutex = CreateMutexW(nullptr, FALSE, mutexNameFor(finalPath).c_str());
  if (mutex == nullptr) return Status::failed(setErrnoFromLastError());
  // WAIT_ABANDONED: the holder ended without letting go; the lock is ours.
  DWORD waited = WaitForSingleObject(mutex, 0);
  if (waited == WAIT_TIMEOUT && notice.say) {
    waited = WaitForSingleObject(mutex, static_cast<DWORD>(notice.after.count()));
    if (waited == WAIT_TIMEOUT) {
      std::wstring shown = finalPath;
      if (shown.starts_with(L"\\\\?\\")) shown.erase(0, 4);
      notice.say(narrowed(shown));
    }
  }
  // A wait that `stopped` may end looks again every 20 ms.
  while (waited == WAIT_TIMEOUT && notice.stopped) {
    if (notice.stopped()) {
      CloseHandle(mutex);
      return Status::failed(ECANCELED);
    }
    waited = WaitForSingleObject(mutex, 20);
  }
  if (waited == WAIT_TIMEOUT) waited = WaitForSingleObject(mutex, INFINITE);
  if (waited != WAIT_OBJECT_0 && waited != WAIT_ABANDONED) {
    const int error = setErrnoFromLastError();
    CloseHandle(mutex);
    return Status::failed(error);
  }
  mutex_ = mutex;
  return {};
}

}  // namespace brevane
