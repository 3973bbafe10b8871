/*
 * Builds a failed Status; an empty reason becomes strerror's text, EIO's when the error is 0,
 * though 0 itself is passed on.
 */
#include "io/Status.h"

#include <cerrno>
#include <cstring>
#include <string>
#include <utility>

namespace brevane {

Status Status::failed(int error, std::string reason) {
  if (reason.empty()) reason = std::strerror(error != 0 ? error : EIO);
  return Status(error, std::move(reason), true);
}

}  // namespace brevane
