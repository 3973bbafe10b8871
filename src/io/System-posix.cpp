/*
 * Wraps the POSIX calls thinly, leaving errno as the failed call set it, so a caller must read it
 * before calling anything else.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

#include "io/System.h"

namespace brevane {

int openForReading(const std::string& path, bool withoutBlocking) {
  return ::open(path.c_str(), O_RDONLY | O_CLOEXEC | (withoutBlocking ? O_NONBLOCK : 0));
}

bool kindOfOpenFile(int fd, OpenedKind* kind) {
  struct stat info {};
  // On failure `kind` stays untouched.
  if (fstat(fd, &info) != 0) return false;
  kind->regular = S_ISREG(info.st_mode);
  kind->size = static_cast<uint64_t>(info.st_size);
  return true;
}

long long readFileAt(int fd, uint64_t offset, char* into, size_t size) {
  for (;;) {
    const ssize_t got = pread(fd, into, size, static_cast<off_t>(offset));
    // An interrupted pread has moved no bytes, so the same request is repeated. A short count is
    // returned as it is; a caller that needs all `size` bytes must ask again from the new offset.
    if (got >= 0 || errno != EINTR) return got;
  }
}

bool removeFile(const std::string& path) {
  return unlink(path.c_str()) == 0;
}

void dropCachedPages(const std::string& path) {
  // Not blocking: a FIFO put in the file's place must not hold the thread.
  const int fd = openForReading(path, true);
  if (fd < 0) return;
  OpenedKind kind;
  // Length 0 means up to the end of the file.
  if (kindOfOpenFile(fd, &kind) && kind.regular) posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
  ::close(fd);
}

void makePrivateFolder(const std::string& path) {
  mkdir(path.c_str(), 0700);
}

bool isTerminal(int fd) {
  return isatty(fd) != 0;
}

std::vector<std::string> programArguments(int argc, char** argv) {
  // Needs `argc` of at least 1, since the range starts after the program's name.
  return std::vector<std::string>(argv + 1, argv + argc);
}

void prepareStandardStreams() {
  std::signal(SIGXFSZ, SIG_IGN);
}

void ignoreInterrupts() {
  std::signal(SIGINT, SIG_IGN);
}

}  // namespace brevane
