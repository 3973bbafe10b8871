/*
 * Keeps one progress line on a terminal by rewriting it in place, and builds the sentence that
 * sums a search up. A flag remembers whether a line stands on the screen, so clearing writes
 * nothing when none was drawn.
 */
#include "cli/FamilyProgress.h"

#include <ostream>

#include "data/NumberText.h"

namespace brevane::cli {

namespace {

std::string counted(uint64_t count, const char* one, const char* many) {
  return withThousands(count) + " " + (count == 1 ? one : many);
}

}  // namespace

FamilyProgress::FamilyProgress(std::ostream& err, size_t members, bool terminal)
    : err_(err), members_(members), terminal_(terminal) {}

void FamilyProgress::moved(size_t done) {
  if (!terminal_) return;
  const auto now = std::chrono::steady_clock::now();
  // The first call and the one that reaches the last member are drawn whatever the clock says;
  // with 500 members, a call for 200 coming 40 ms after the last drawing is dropped.
  if (shown_ && done < members_ && now - last_ < std::chrono::milliseconds(100)) return;
  last_ = now;
  shown_ = true;
  err_ << "\rsearching: " << withThousands(done) << " of " << counted(members_, "member", "members")
       << "\x1b[K" << std::flush;
}

void FamilyProgress::done() {
  if (!shown_) return;
  err_ << "\r\x1b[K" << std::flush;
  shown_ = false;
}

std::string familySummaryLine(size_t searched, size_t skipped, uint64_t accepted,
                              const std::string& where) {
  return counted(searched, "member", "members") + " searched, " + withThousands(skipped) +
         " skipped, " + counted(accepted, "line", "lines") + " accepted, written to " + where;
}

}  // namespace brevane::cli
