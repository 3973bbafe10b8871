// Status is the one way an operation of this program tells that it failed:
// nothing when it succeeded, else the errno of the call that failed (when a
// call failed) and the reason in words that can follow "FILE: " in a
// message. Our code throws nothing; what can fail answers a Status, or holds
// one beside what it made. The contract's integer codes are made from it only
// where the contract states them.
//
//   Status status = writeSavedStateFile(path, objects, options);
//   if (!status.ok()) err << path << ": " << status.reason() << "\n";
#pragma once

#include <string>
#include <utility>

namespace brevane {

class Status {
 public:
  /// Success.
  Status() = default;
  /// A failure of the call that set `error` (an errno), with `reason` in
  /// words; an empty reason reads as the error's own text, and an error of 0
  /// as EIO.
  static Status failed(int error, std::string reason = {});
  /// A failure that no call reported: a file whose content is not right.
  static Status refused(std::string reason) {
    Status status(0, std::move(reason), true);
    status.refusal_ = true;
    return status;
  }

  bool ok() const { return !failed_; }
  /// True for a refusal: nothing failed, the operation would not go on.
  bool isRefusal() const { return refusal_; }
  /// The errno of the failed call; 0 on success or for a refusal.
  int error() const { return error_; }
  /// Why, in words ("No such file or directory", "line 3 holds no count of
  /// objects"); empty on success.
  const std::string& reason() const { return reason_; }

 private:
  Status(int error, std::string reason, bool failed)
      : error_(error), reason_(std::move(reason)), failed_(failed) {}

  int error_ = 0;
  std::string reason_;
  bool failed_ = false;
  bool refusal_ = false;
};

/// The errno's words ("No such file or directory"): for the errors that file
/// operations give, the same on every platform, so that the program's
/// messages do not depend on the C library it was built with.
std::string errorText(int error);

}  // namespace brevane
