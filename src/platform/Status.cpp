/*
 * Gives a failed Status its words: failed() takes the caller's reason or asks errorText(), which
 * searches a fixed table before it turns to the C library.
 */
#include "platform/Status.h"

#include <cerrno>
#include <cstring>
#include <string>
#include <utility>

namespace brevane {

namespace {

struct ErrorWords {
  int error;
  const char* words;
};

// GNU's words, which Windows' C library words otherwise for some.
constexpr ErrorWords kErrorWords[] = {
    {EPERM, "Operation not permitted"},
    {ENOENT, "No such file or directory"},
    {EINTR, "Interrupted system call"},
    {EIO, "Input/output error"},
    {EBADF, "Bad file descriptor"},
    {EAGAIN, "Resource temporarily unavailable"},
    {ENOMEM, "Cannot allocate memory"},
    {EACCES, "Permission denied"},
    {EBUSY, "Device or resource busy"},
    {EEXIST, "File exists"},
    {EXDEV, "Invalid cross-device link"},
    {ENOTDIR, "Not a directory"},
    {EISDIR, "Is a directory"},
    {EINVAL, "Invalid argument"},
    {ENFILE, "Too many open files in system"},
    {EMFILE, "Too many open files"},
    {EFBIG, "File too large"},
    {ENOSPC, "No space left on device"},
    {EROFS, "Read-only file system"},
    {EPIPE, "Broken pipe"},
    {ENAMETOOLONG, "File name too long"},
    {ENOTEMPTY, "Directory not empty"},
    {ELOOP, "Too many levels of symbolic links"},
};

}  // namespace

std::string errorText(int error) {
  for (const ErrorWords& known : kErrorWords) {
    if (known.error == error) return known.words;
  }
  // An errno outside the table, such as ECANCELED from a stopped lock wait, gets the C library's
  // words, which can differ between platforms.
  return std::strerror(error);
}

Status Status::failed(int error, std::string reason) {
  // Only the words stand in for a 0: failed(0) reads "Input/output error" while error() still
  // answers 0, as after OutputFile's abandon().
  if (reason.empty()) reason = errorText(error != 0 ? error : EIO);
  return Status(error, std::move(reason), true);
}

}  // namespace brevane
