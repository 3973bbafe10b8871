// The few calls whose form differs between POSIX and Windows, for the code
// that is otherwise the same on both: opening and removing a file by its
// UTF-8 name, a private folder, a terminal, the program's arguments and its
// standard streams. System-posix.cpp and System-win32.cpp implement them;
// CMake builds the one for the platform.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace brevane {

/// What ends a folder's name in a path: a slash, and on Windows a backslash too.
#ifdef _WIN32
inline constexpr char kFolderSeparators[] = "/\\";
#else
inline constexpr char kFolderSeparators[] = "/";
#endif

/// Opens the file `path` names (UTF-8) for reading, in binary; without
/// blocking on a FIFO when `withoutBlocking`. A descriptor, or -1 with errno set.
int openForReading(const std::string& path, bool withoutBlocking);

/// What an open descriptor stands for: a regular file and its size, or not.
struct OpenedKind {
  bool regular = false;
  uint64_t size = 0;
};
/// The kind of the file open at `fd`; false, with errno set, when it cannot be told.
bool kindOfOpenFile(int fd, OpenedKind* kind);

/// Reads up to `size` bytes of the regular file open at `fd`, from `offset`,
/// into `into`; several threads may read one file so at once. Answers the
/// bytes read (0 at the end of the file), or -1 with errno set. On Windows
/// the descriptor's position moves; on POSIX it stays.
long long readFileAt(int fd, uint64_t offset, char* into, size_t size);
/// Removes the file `path` names; false, with errno set, when it could not.
bool removeFile(const std::string& path);

/// Asks the system to back the whole huge pages (2 MiB) inside `bytes` bytes
/// from `begin`, memory not yet touched, with huge pages: a large load fills
/// tens of megabytes, and a fault per small page is most of what that costs.
/// Advice only: where the system has none, the memory works as before.
void adviseHugePages(void* begin, size_t bytes);

/// How many processors this process may run on: the CPUs of its affinity
/// mask (which `taskset` and a container's CPU set narrow), not the
/// machine's count; at least 1.
unsigned usableProcessors();

/// Makes the folder `path`, private to the user, unless it exists.
void makePrivateFolder(const std::string& path);

/// True when the descriptor (0, 1 or 2) is a terminal: on Windows, a console.
bool isTerminal(int fd);

/// The program's arguments after its name, in UTF-8 whatever the platform
/// gave `main`.
std::vector<std::string> programArguments(int argc, char** argv);

/// Readies the standard streams before anything is read or written: their
/// bytes pass as they are (no CR LF, no end at Ctrl-Z on Windows, where the
/// console also shows UTF-8), and a write past a file-size limit fails
/// with EFBIG instead of killing the program (POSIX).
void prepareStandardStreams();

/// Where a person finds the manual, for the end of --help: "man brevane"
/// on POSIX, the HTML page beside the program on Windows.
const char* manualPointer();

/// From now on, Ctrl-C at a terminal does not end the program: a line
/// editor reads it as a key.
void ignoreInterrupts();

}  // namespace brevane
