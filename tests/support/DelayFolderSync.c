/* Loaded before the C library (LD_PRELOAD), makes every flush of a folder
 * (fsync on a directory) take DELAY_FOLDER_SYNC_MS milliseconds first (3000
 * when unset), as on a busy disk: a kill test can then strike a writer
 * while it waits for the folder between its rename and its clean-up. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <time.h>

typedef int (*SyncCall)(int);

static void delayFor(int fd) {
  struct stat info;
  if (fstat(fd, &info) != 0 || !S_ISDIR(info.st_mode)) return;
  const char* given = getenv("DELAY_FOLDER_SYNC_MS");
  const long ms = given != 0 ? atol(given) : 3000;
  struct timespec pause = {ms / 1000, (ms % 1000) * 1000000L};
  while (nanosleep(&pause, &pause) != 0) {
  }
}

#define SYNC_LIKE(name)                                      \
  int name(int fd) {                                         \
    delayFor(fd);                                            \
    static SyncCall next = 0;                                \
    if (next == 0) next = (SyncCall)dlsym(RTLD_NEXT, #name); \
    return next(fd);                                         \
  }

SYNC_LIKE(fsync)
SYNC_LIKE(fdatasync)
