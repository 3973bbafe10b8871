/*
 * Runs loads, saves and changes of the saved-state file under the lock on its folder. load and
 * save hand their work to locked, which takes the lock if it is not yet held and, after a success,
 * records the file's identity in lastSeen_. change takes the lock first, so the load and save
 * nested in it find it held and leave it for change to give back.
 */
#include "registry/Session.h"

#include <cstring>
#include <string_view>
#include <utility>

#include "data/TextRules.h"
#include "state/SavedStateFile.h"
#include "state/SavedStateScanner.h"

namespace brevane {

std::string lockWaitText(const std::string& folder) {
  return "waiting for " + visibleText(folder) + ", locked by another brevane";
}

Session::Session(Controler& registry, std::string stateFile)
    : registry_(registry), stateFile_(std::move(stateFile)) {}

Status Session::hold() {
  if (lock_) return {};
  lock_.emplace();
  const Status locked = lock_->acquire(stateFile_, waitNotice_);
  if (locked.ok()) return {};
  // An engaged lock_ means "held" everywhere here; left set after a failed acquire, it would make
  // the next hold() answer ok without a lock.
  lock_.reset();
  return Status::failed(locked.error(), "cannot lock its folder: " + locked.reason());
}

template <typename Step>
Status Session::locked(Step step) {
  const bool heldBefore = lock_.has_value();
  if (Status held = hold(); !held.ok()) return held;
  const Status status = step();
  // Seen while still locked: no other program can have replaced it since.
  if (status.ok()) lastSeen_ = identityOf(stateFile_);
  if (!heldBefore) release();
  return status;
}

Status Session::load() {
  return locked([this] {
    registry_.loadStateFrom(stateFile_);
    return registry_.fileStatus();
  });
}

Status Session::save() {
  return locked([this] {
    registry_.saveStateTo(stateFile_);
    return registry_.fileStatus();
  });
}

ChangeOutcome Session::change(ChangeFrom from, const ObjectsChange& change) {
  const bool heldBefore = lock_.has_value();
  if (Status held = hold(); !held.ok()) return {ChangeOutcome::Stage::kLock, held};
  ChangeOutcome outcome = changeHeld(from, change);
  if (!heldBefore) release();
  return outcome;
}

ChangeOutcome Session::changeHeld(ChangeFrom from, const ObjectsChange& change) {
  using Stage = ChangeOutcome::Stage;
  // Whether the file is there is asked under the lock, as the load is made.
  if (from == ChangeFrom::kSavedStateOrNone && !fileExists()) {
    registry_.replaceContents({});
  } else if (from != ChangeFrom::kRegistry) {
    if (Status loaded = load(); !loaded.ok()) return {Stage::kLoad, loaded};
  }
  // A refusal returns before the save, but the registry is not rolled back: it keeps what was
  // loaded and whatever the change had already done.
  if (Status changed = change(registry_); !changed.ok()) return {Stage::kChange, changed};
  if (Status saved = save(); !saved.ok()) return {Stage::kSave, saved};
  return {Stage::kSaved, {}, static_cast<size_t>(registry_.getCount())};
}

bool Session::knowsTheFile() const {
  const std::optional<FileIdentity> now = identityOf(stateFile_);
  // A file that exists but was never loaded or saved here leaves lastSeen_ empty, so the answer is
  // false.
  return !now || (lastSeen_ && now->unchangedFrom(*lastSeen_));
}

std::optional<size_t> Session::savedObjectCount() const {
  class CountRecords : public SavedStateScanner::Visitor {
   public:
    bool wants(size_t, std::string_view) override {
      ++count;
      // The record is counted when offered, then declined, so its values are not needed.
      return false;
    }
    size_t count = 0;
  } records;
  if (!scanSavedStateFile(stateFile_, records).ok()) return std::nullopt;
  return records.count;
}

}  // namespace brevane
