/* Loaded before the C library (LD_PRELOAD), makes every open of an unnamed
 * file fail as on a file system that has none (vfat, some FUSE ones), so
 * that the tests of the file seam also run on its named temporaries. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <stdarg.h>

/* Stands in for the open family and turns away calls that ask for O_TMPFILE, handing the others to
   the next definition in the library search order. Each wrapper reads the optional mode first,
   then tests the flags, and looks up the real function only when a call is let through. */
typedef int (*OpenCall)(const char*, int, ...);
typedef int (*OpenAtCall)(int, const char*, int, ...);

static int refused(int flags) {
#ifdef O_TMPFILE
  /* O_TMPFILE includes the O_DIRECTORY bit on Linux, so the whole mask is compared; a plain
     non-zero test would also refuse ordinary opens of folders. */
  return (flags & O_TMPFILE) == O_TMPFILE;
#else
  (void)flags;
  return 0;
#endif
}

static int modeOf(int flags, va_list arguments) {
  /* Callers pass a mode only with O_CREAT or O_TMPFILE, and reading an absent variadic argument is
     undefined, so other calls get 0. */
  return (flags & O_CREAT) || refused(flags) ? va_arg(arguments, int) : 0;
}

/* RTLD_NEXT skips this library, so the wrapper does not call itself. */
#define OPEN_LIKE(name)                                         \
  int name(const char* path, int flags, ...) {                  \
    va_list arguments;                                          \
    va_start(arguments, flags);                                 \
    const int mode = modeOf(flags, arguments);                  \
    va_end(arguments);                                          \
    if (refused(flags)) {                                       \
      errno = EOPNOTSUPP;                                       \
      return -1;                                                \
    }                                                           \
    static OpenCall next = 0;                                   \
    if (next == 0) next = (OpenCall)dlsym(RTLD_NEXT, #name);    \
    return next(path, flags, mode);                             \
  }
#define OPENAT_LIKE(name)                                       \
  int name(int folder, const char* path, int flags, ...) {      \
    va_list arguments;                                          \
    va_start(arguments, flags);                                 \
    const int mode = modeOf(flags, arguments);                  \
    va_end(arguments);                                          \
    if (refused(flags)) {                                       \
      errno = EOPNOTSUPP;                                       \
      return -1;                                                \
    }                                                           \
    static OpenAtCall next = 0;                                 \
    if (next == 0) next = (OpenAtCall)dlsym(RTLD_NEXT, #name);  \
    return next(folder, path, flags, mode);                     \
  }

/* Programs built for large files call the 64 names, so these need wrappers too. */
OPEN_LIKE(open)
OPEN_LIKE(open64)
OPENAT_LIKE(openat)
OPENAT_LIKE(openat64)
