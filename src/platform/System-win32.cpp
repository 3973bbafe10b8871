// clang-format off
#include "platform/Win32Text.h"  // windows.h, which shellapi.h needs before it
#include <shellapi.h>
// clang-format on

#include <fcntl.h>
#include <io.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <iostream>
#include <streambuf>

#include "platform/System.h"

namespace brevane {

int openForReading(const std::string& path, bool withoutBlocking) {
  (void)withoutBlocking;  // a Windows FIFO (a named pipe) is not a file's name
  const std::wstring name = widened(path);
  // Shared for writing and deletion too, as a POSIX reader shares a file; a
  // folder opens too, as on POSIX, for the reader to refuse.
  HANDLE file = CreateFileW(
      name.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
      OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    setErrnoFromLastError();
    return -1;
  }
  const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(file), _O_RDONLY | _O_BINARY);
  if (fd < 0) CloseHandle(file);
  return fd;
}

bool kindOfOpenFile(int fd, OpenedKind* kind) {
  HANDLE handle = reinterpret_cast<HANDLE>(_get_osfhandle(fd));
  if (handle == INVALID_HANDLE_VALUE) {
    errno = EBADF;
    return false;
  }
  kind->regular = false;
  kind->size = 0;
  if (GetFileType(handle) != FILE_TYPE_DISK) return true;
  BY_HANDLE_FILE_INFORMATION info{};
  if (!GetFileInformationByHandle(handle, &info)) {
    setErrnoFromLastError();
    return false;
  }
  kind->regular = (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
  kind->size = (uint64_t{info.nFileSizeHigh} << 32) | info.nFileSizeLow;
  return true;
}

long long readFileAt(int fd, uint64_t offset, char* into, size_t size) {
  HANDLE handle = reinterpret_cast<HANDLE>(_get_osfhandle(fd));
  if (handle == INVALID_HANDLE_VALUE) {
    errno = EBADF;
    return -1;
  }
  OVERLAPPED at{};
  at.Offset = static_cast<DWORD>(offset);
  at.OffsetHigh = static_cast<DWORD>(offset >> 32);
  DWORD got = 0;
  const DWORD wanted = static_cast<DWORD>(std::min<size_t>(size, DWORD{1} << 30));
  if (!ReadFile(handle, into, wanted, &got, &at)) {
    if (GetLastError() == ERROR_HANDLE_EOF) return 0;
    setErrnoFromLastError();
    return -1;
  }
  return got;
}

bool removeFile(const std::string& path) {
  if (DeleteFileW(widened(path).c_str())) return true;
  setErrnoFromLastError();
  return false;
}

void adviseHugePages(void* begin, size_t bytes) {
  // Large pages need a privilege that users do not hold.
  (void)begin;
  (void)bytes;
}

unsigned usableProcessors() {
  DWORD_PTR process = 0;
  DWORD_PTR system = 0;
  if (GetProcessAffinityMask(GetCurrentProcess(), &process, &system) && process != 0) {
    unsigned count = 0;
    for (; process != 0; process &= process - 1) ++count;
    return count;
  }
  SYSTEM_INFO info;
  GetSystemInfo(&info);
  return std::max<unsigned>(1, info.dwNumberOfProcessors);
}

void makePrivateFolder(const std::string& path) {
  // Under the user's own profile a new folder is the user's alone.
  CreateDirectoryW(widened(path).c_str(), nullptr);
}

bool isTerminal(int fd) {
  DWORD mode = 0;
  return GetConsoleMode(reinterpret_cast<HANDLE>(_get_osfhandle(fd)), &mode) != 0;
}

std::vector<std::string> programArguments(int argc, char** argv) {
  // main's argv is in the ANSI code page, which loses what it cannot show.
  int count = 0;
  LPWSTR* wide = CommandLineToArgvW(GetCommandLineW(), &count);
  if (wide == nullptr) return std::vector<std::string>(argv + 1, argv + argc);
  std::vector<std::string> arguments;
  for (int i = 1; i < count; ++i) arguments.push_back(narrowed(wide[i]));
  LocalFree(wide);
  return arguments;
}

namespace {

// What goes to a console is shown through WriteConsoleW: the C library's
// write to a console handle turns the bytes of UTF-8 into the code page's
// characters (two for "ø"). Files and pipes keep the bytes as they are.
class ConsoleBuffer : public std::streambuf {
 public:
  ConsoleBuffer(std::ostream& stream, HANDLE console)
      : stream_(stream), console_(console), previous_(stream.rdbuf(this)) {}
  // Before the standard streams' own end flushes them, they get their own
  // buffers back.
  ~ConsoleBuffer() override {
    sync();
    stream_.rdbuf(previous_);
  }

 protected:
  int overflow(int c) override {
    if (c != traits_type::eof()) pending_.push_back(static_cast<char>(c));
    if (pending_.size() >= 4096) sync();
    return traits_type::not_eof(c);
  }
  std::streamsize xsputn(const char* text, std::streamsize count) override {
    pending_.append(text, static_cast<size_t>(count));
    if (pending_.size() >= 4096) sync();
    return count;
  }
  int sync() override {
    // A character cut at the end waits for its last bytes.
    size_t whole = pending_.size();
    size_t back = 0;
    while (back < 3 && back < whole &&
           (static_cast<unsigned char>(pending_[whole - 1 - back]) & 0xc0) == 0x80) {
      ++back;
    }
    if (back < whole) {
      const auto lead = static_cast<unsigned char>(pending_[whole - 1 - back]);
      const size_t length = lead >= 0xf0 ? 4 : lead >= 0xe0 ? 3 : lead >= 0xc0 ? 2 : 1;
      if (length > back + 1) whole -= back + 1;
    }
    const std::wstring shown = widened(std::string_view(pending_).substr(0, whole));
    DWORD written = 0;
    const bool ok =
        shown.empty() ||
        WriteConsoleW(console_, shown.data(), static_cast<DWORD>(shown.size()), &written, nullptr);
    pending_.erase(0, whole);
    return ok ? 0 : -1;
  }

 private:
  std::ostream& stream_;
  HANDLE console_;
  std::streambuf* previous_;
  std::string pending_;
};

// The console behind the C library's descriptor `fd`, or nullptr.
HANDLE consoleOf(int fd) {
  HANDLE handle = reinterpret_cast<HANDLE>(_get_osfhandle(fd));
  DWORD mode = 0;
  return GetConsoleMode(handle, &mode) ? handle : nullptr;
}

}  // namespace

void prepareStandardStreams() {
  // Text mode would write CR LF and stop reading at Ctrl-Z.
  _setmode(_fileno(stdin), _O_BINARY);
  _setmode(_fileno(stdout), _O_BINARY);
  _setmode(_fileno(stderr), _O_BINARY);
  SetConsoleOutputCP(CP_UTF8);
  SetConsoleCP(CP_UTF8);
  if (HANDLE console = consoleOf(1)) static ConsoleBuffer out(std::cout, console);
  if (HANDLE console = consoleOf(2)) static ConsoleBuffer err(std::cerr, console);
}

void ignoreInterrupts() {
  SetConsoleCtrlHandler(nullptr, TRUE);
}

const char* manualPointer() {
  return "brevane.html, beside brevane.exe";
}

}  // namespace brevane
