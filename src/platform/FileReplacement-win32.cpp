// FileReplacement on Windows. The steps are those of the POSIX file, in the
// system's own forms:
//
//  - The temporary is created with CREATE_NEW and shared for reading alone:
//    while its writer lives nobody else can remove or rename it, so the
//    clean-up of stale temporaries (DeleteFileW on each) takes only those
//    whose writer is gone.
//  - From its creation to the rename it is marked for deletion, so that it
//    goes with its writer however the writer ends: Ctrl-C, Ctrl-Break, a
//    closed console, a crash or a kill. The mark is lifted just before the
//    rename.
//  - The rename goes through the temporary's own handle (FileRenameInfo,
//    replacing the target), MoveFileExW being the fallback.
//  - A target that another program holds open without letting it be
//    replaced (a spreadsheet keeps its files so) is refused at open(), before
//    anything is written, in words that say so.
#include <fcntl.h>
#include <io.h>

#include <cerrno>
#include <optional>
#include <vector>

#include "platform/FileIdentity.h"
#include "platform/FileReplacement.h"
#include "platform/System.h"
#include "platform/Win32Text.h"

namespace brevane {

namespace {

constexpr char kHeldOpenReason[] = "held open by another program";
constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

HANDLE handleOf(int fd) {
  return reinterpret_cast<HANDLE>(_get_osfhandle(fd));
}

// Marks the file of `handle` for deletion when its last handle closes, or
// lifts the mark.
bool markForDeletion(HANDLE handle, bool remove) {
  FILE_DISPOSITION_INFO disposition{};
  disposition.DeleteFile = remove ? TRUE : FALSE;
  return SetFileInformationByHandle(handle, FileDispositionInfo, &disposition,
                                    sizeof disposition) != 0;
}

// Wraps `handle` in a C library descriptor for OutputFile's writes; -1, the
// handle closed, when that fails.
int descriptorOf(HANDLE handle) {
  const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(handle), _O_WRONLY | _O_BINARY);
  if (fd < 0) CloseHandle(handle);
  return fd;
}

// What stands at `path`: nothing, a directory, a file on a disk, or
// something else (a device such as NUL or CON, a pipe).
struct Target {
  bool exists = false;
  bool directory = false;
  bool onDisk = false;
  bool readOnly = false;
  uint64_t volume = 0;
  uint64_t index = 0;
};

std::optional<Target> targetAt(const std::wstring& name, int* error) {
  Target target;
  HANDLE probe = CreateFileW(name.c_str(), 0, kShareAll, nullptr, OPEN_EXISTING,
                             FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (probe == INVALID_HANDLE_VALUE) {
    const DWORD code = GetLastError();
    if (code == ERROR_FILE_NOT_FOUND) return target;
    *error = errnoFromWin32(code);
    return std::nullopt;
  }
  target.exists = true;
  target.onDisk = GetFileType(probe) == FILE_TYPE_DISK;
  BY_HANDLE_FILE_INFORMATION info{};
  if (target.onDisk && GetFileInformationByHandle(probe, &info)) {
    target.directory = (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    target.readOnly = (info.dwFileAttributes & FILE_ATTRIBUTE_READONLY) != 0;
    target.volume = info.dwVolumeSerialNumber;
    target.index = (uint64_t{info.nFileIndexHigh} << 32) | info.nFileIndexLow;
  }
  CloseHandle(probe);
  return target;
}

// True when another program holds `name` open without letting it be
// deleted, which forbids replacing it.
bool heldOpenByAnother(const std::wstring& name) {
  HANDLE probe = CreateFileW(name.c_str(), DELETE, kShareAll, nullptr, OPEN_EXISTING, 0, nullptr);
  if (probe != INVALID_HANDLE_VALUE) {
    CloseHandle(probe);
    return false;
  }
  return GetLastError() == ERROR_SHARING_VIOLATION;
}

// True when this writer may delete `name` (or only another's handle stops
// it): a replacement refused then failed for another program's open handle,
// not for the permissions.
bool mayDelete(const std::wstring& name) {
  HANDLE probe = CreateFileW(name.c_str(), DELETE, kShareAll, nullptr, OPEN_EXISTING, 0, nullptr);
  if (probe == INVALID_HANDLE_VALUE) return GetLastError() == ERROR_SHARING_VIOLATION;
  CloseHandle(probe);
  return true;
}

// Renames the file of `handle` to `target`, replacing what is there.
bool renameByHandle(HANDLE handle, const std::wstring& target) {
  std::wstring full(32768, L'\0');
  const DWORD length =
      GetFullPathNameW(target.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
  if (length == 0 || length >= full.size()) return false;
  const size_t bytes = sizeof(FILE_RENAME_INFO) + length * sizeof(wchar_t);
  std::vector<unsigned char> buffer(bytes, 0);
  auto* rename = reinterpret_cast<FILE_RENAME_INFO*>(buffer.data());
  rename->ReplaceIfExists = TRUE;
  rename->RootDirectory = nullptr;
  rename->FileNameLength = length * sizeof(wchar_t);
  std::copy(full.data(), full.data() + length, rename->FileName);
  return SetFileInformationByHandle(handle, FileRenameInfo, rename, static_cast<DWORD>(bytes)) != 0;
}

}  // namespace

// A live writer's temporary is shared with nobody, so its deletion fails.
void removeStaleTemporaries(const std::string& target) {
  const std::string folder = folderOf(target);
  const std::string prefix = temporaryPrefix(target);
  WIN32_FIND_DATAW found{};
  HANDLE search = FindFirstFileW(widened(folder + "/" + prefix + "*").c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return;
  do {
    const std::string name = narrowed(found.cFileName);
    if (isTemporaryName(name.c_str(), prefix)) DeleteFileW(widened(folder + "/" + name).c_str());
  } while (FindNextFileW(search, &found));
  FindClose(search);
}

void removeLiveTemporaries() {
  // A temporary is marked for deletion until its rename: it goes with the process.
}

FileReplacement::~FileReplacement() {
  discard();
}

bool FileReplacement::openAsItIs(const std::string& path, const ReplaceOptions& options) {
  // Written as it is, never replaced: writing into it loses nothing.
  if (options.regularFileOnly) {
    refusal_ = "not a regular file";
    return false;
  }
  HANDLE device =
      CreateFileW(widened(path).c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (device == INVALID_HANDLE_VALUE) {
    error_ = setErrnoFromLastError();
    return false;
  }
  fd_ = descriptorOf(device);
  if (fd_ < 0) error_ = EMFILE;
  return fd_ >= 0;
}

bool FileReplacement::openFile(const std::string& path, const ReplaceOptions& options) {
  discard();
  error_ = 0;
  refusal_.clear();
  failureReason_.clear();
  durable_ = options.durable;
  if (path.empty() || path.find('\0') != std::string::npos) {
    error_ = ENOENT;
    return false;
  }
  const std::optional<std::string> resolved = finalTargetOf(path);
  if (!resolved) {
    error_ = errno;
    return false;
  }
  target_ = *resolved;
  const std::wstring wideTarget = widened(target_);
  const std::optional<Target> old = targetAt(wideTarget, &error_);
  if (!old) return false;
  if (old->exists && old->onDisk && !old->directory) {
    for (const std::string& protectedFile : options.protectedFiles) {
      const std::optional<FileIdentity> kept = identityOf(protectedFile);
      if (kept && kept->device == old->volume && kept->inode == old->index) {
        refusal_ = options.protectedReason;
        return false;
      }
    }
  }
  if (old->directory) {
    error_ = EISDIR;
    return false;
  }
  if (old->exists && !old->onDisk) return openAsItIs(target_, options);
  if (old->exists && !contentAllows(target_, options)) return false;
  // Windows will not replace a read-only file (wine would): refused here
  // alike, whatever the writer, before anything is written.
  if (old->exists && old->readOnly) {
    error_ = EACCES;
    return false;
  }
  if (old->exists && heldOpenByAnother(wideTarget)) {
    error_ = EBUSY;
    failureReason_ = kHeldOpenReason;
    return false;
  }
  removeStaleTemporaries(target_);
  const int64_t process = static_cast<int64_t>(GetCurrentProcessId());
  for (int attempt = 0; attempt < 100; ++attempt) {
    temporary_ = temporaryName(target_, process, nextTemporaryNumber());
    HANDLE file = CreateFileW(widened(temporary_).c_str(), GENERIC_WRITE | DELETE, FILE_SHARE_READ,
                              nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
      const DWORD code = GetLastError();
      error_ = errnoFromWin32(code);
      if (code == ERROR_FILE_EXISTS || code == ERROR_ALREADY_EXISTS) continue;
      break;
    }
    if (!markForDeletion(file, true)) {
      error_ = setErrnoFromLastError();
      CloseHandle(file);
      DeleteFileW(widened(temporary_).c_str());
      break;
    }
    fd_ = descriptorOf(file);
    if (fd_ < 0) {
      error_ = EMFILE;
      break;
    }
    replacesExisting_ = old->exists;
    ownsRegularFile_ = true;
    return true;
  }
  temporary_.clear();
  // Never written in place: the old content stays whole.
  if (old->exists && error_ == EACCES) refuseForTheFolder(path);
  return false;
}

bool FileReplacement::commitFile() {
  if (fd_ < 0) {
    if (error_ == 0) error_ = EBADF;
    return false;
  }
  if (temporary_.empty()) {
    const bool closed = _close(fd_) == 0;
    if (!closed) error_ = errno;
    fd_ = -1;
    ownsRegularFile_ = false;
    return closed;
  }
  HANDLE handle = handleOf(fd_);
  const std::wstring wideTarget = widened(target_);
  bool replaced = !durable_ || FlushFileBuffers(handle) != 0;
  if (replaced) replaced = markForDeletion(handle, false);
  if (!replaced) {
    error_ = setErrnoFromLastError();
    discard();
    return false;
  }
  // A virus scanner or an indexer may hold the old file for a moment after
  // it was written: the rename is tried again for half a second.
  for (int attempt = 0; attempt < 10; ++attempt) {
    if (renameByHandle(handle, wideTarget)) {
      close();
      return true;
    }
    const DWORD refused = GetLastError();
    if (refused != ERROR_SHARING_VIOLATION && refused != ERROR_ACCESS_DENIED) break;
    Sleep(50);
  }
  // The fallback renames by name, which the temporary's own handle forbids
  // while it is open.
  DWORD code = GetLastError();
  _close(fd_);
  fd_ = -1;
  const std::wstring wideTemporary = widened(temporary_);
  replaced = MoveFileExW(wideTemporary.c_str(), wideTarget.c_str(),
                         MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
  if (!replaced) {
    code = GetLastError();
    DeleteFileW(wideTemporary.c_str());
    error_ = errnoFromWin32(code);
    // Even a program that lets the file be deleted keeps it from being
    // replaced while it holds it open.
    // A read-only file is refused for what it is.
    const DWORD attributes = GetFileAttributesW(wideTarget.c_str());
    const bool readOnly =
        attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) != 0;
    if (replacesExisting_ && !readOnly &&
        (code == ERROR_SHARING_VIOLATION || code == ERROR_ACCESS_DENIED) && mayDelete(wideTarget)) {
      error_ = EBUSY;
      failureReason_ = kHeldOpenReason;
    }
  }
  close();
  return replaced;
}

void FileReplacement::written(off_t offset) {
  // Windows has no call that starts the writes without waiting for them.
  (void)offset;
}

void FileReplacement::discard() {
  if (fd_ < 0) return;
  // A temporary marked for deletion goes with its handle; one whose mark was
  // lifted for the rename is marked again.
  if (!temporary_.empty()) markForDeletion(handleOf(fd_), true);
  close();
}

void FileReplacement::close() {
  replacesExisting_ = false;
  if (fd_ >= 0) _close(fd_);
  fd_ = -1;
  ownsRegularFile_ = false;
  temporary_.clear();
}

}  // namespace brevane
