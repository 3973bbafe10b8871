// What a family's search or page says on standard error: at a terminal, how
// far the members have come, on one line rewritten as they move; then, at a
// terminal or not, one line that sums them up.
//
//   FamilyProgress progress(err, members.size(), isTerminal(2));
//   ... progress.moved(done) as the crew works ...
//   progress.done();
//   err << familySummaryLine(searched, skipped, accepted, where) << "\n";
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <string>

namespace brevane::cli {

class FamilyProgress {
 public:
  /// Progress of `members` on `err`, shown only when `terminal`.
  FamilyProgress(std::ostream& err, size_t members, bool terminal);

  /// `done` members are done: the line says so, at most ten times a second.
  void moved(size_t done);
  /// Takes the progress line away, leaving the cursor where it began.
  void done();

 private:
  std::ostream& err_;
  const size_t members_;
  const bool terminal_;
  bool shown_ = false;
  std::chrono::steady_clock::time_point last_{};
};

/// "9,999 members searched, 1 skipped, 48,213 lines accepted, written to
/// OUT": the closing line of a family's search.
std::string familySummaryLine(size_t searched, size_t skipped, uint64_t accepted,
                              const std::string& where);

}  // namespace brevane::cli
