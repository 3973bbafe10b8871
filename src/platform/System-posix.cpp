/*
 * Wraps the POSIX calls for files, memory, processors and signals. The descriptor from
 * openForReading() serves kindOfOpenFile() and readFileAt(); these report failure by -1 or false
 * and leave the reason in errno.
 */
#include <fcntl.h>
#ifdef __linux__
#include <sched.h>
#endif
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <memory>
#include <thread>

#include "platform/System.h"

namespace brevane {

int openForReading(const std::string& path, bool withoutBlocking) {
  return ::open(path.c_str(), O_RDONLY | O_CLOEXEC | (withoutBlocking ? O_NONBLOCK : 0));
}

bool kindOfOpenFile(int fd, OpenedKind* kind) {
  struct stat info {};
  if (fstat(fd, &info) != 0) return false;
  kind->regular = S_ISREG(info.st_mode);
  kind->size = static_cast<uint64_t>(info.st_size);
  return true;
}

// Uses pread, so the descriptor's own position stays put. The count may be short of `size`, and 0
// means the end of the file.
long long readFileAt(int fd, uint64_t offset, char* into, size_t size) {
  for (;;) {
    const ssize_t got = pread(fd, into, size, static_cast<off_t>(offset));
    if (got >= 0 || errno != EINTR) return got;
  }
}

bool removeFile(const std::string& path) {
  return unlink(path.c_str()) == 0;
}

void adviseHugePages(void* begin, size_t bytes) {
#ifdef MADV_HUGEPAGE
  constexpr uintptr_t kHugePage = uintptr_t{2} << 20;
  // Rounds the start up and the end down, so that only whole 2 MiB pages are advised: 5 MiB
  // beginning at 1 MiB gives 2 to 6 MiB. A range without a whole page is left alone.
  const uintptr_t start = (reinterpret_cast<uintptr_t>(begin) + kHugePage - 1) & ~(kHugePage - 1);
  const uintptr_t end = (reinterpret_cast<uintptr_t>(begin) + bytes) & ~(kHugePage - 1);
  if (end > start) madvise(reinterpret_cast<void*>(start), end - start, MADV_HUGEPAGE);
#else
  (void)begin;
  (void)bytes;
#endif
}

unsigned usableProcessors() {
#ifdef __linux__
  // A mask of the machine's possible CPUs, grown while the kernel says it is
  // too small (machines of more than 1,024 CPUs).
  for (int cpus = CPU_SETSIZE; cpus <= (1 << 20); cpus *= 2) {
    const size_t bytes = CPU_ALLOC_SIZE(cpus);
    const std::unique_ptr<cpu_set_t, void (*)(cpu_set_t*)> mask(
        CPU_ALLOC(cpus), [](cpu_set_t* set) { CPU_FREE(set); });
    if (!mask) break;
    if (sched_getaffinity(0, bytes, mask.get()) == 0) {
      return std::max(1, CPU_COUNT_S(bytes, mask.get()));
    }
    // EINVAL means the mask was too small, so the size doubles; another error falls back on the
    // count below.
    if (errno != EINVAL) break;
  }
#endif
  return std::max(1u, std::thread::hardware_concurrency());
}

void makePrivateFolder(const std::string& path) {
  mkdir(path.c_str(), 0700);
}

bool isTerminal(int fd) {
  return isatty(fd) != 0;
}

std::vector<std::string> programArguments(int argc, char** argv) {
  // Leaves out argv[0], the program's name; argc must be at least 1.
  return std::vector<std::string>(argv + 1, argv + argc);
}

void prepareStandardStreams() {
  // With the signal ignored, a write beyond the file size limit fails with EFBIG instead of ending
  // the process.
  std::signal(SIGXFSZ, SIG_IGN);
}

const char* manualPointer() {
  return "man brevane (in the source tree: man -l doc/brevane.1)";
}

void ignoreInterrupts() {
  std::signal(SIGINT, SIG_IGN);
}

}  // namespace brevane
