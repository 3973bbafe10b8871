/*
 * Builds and recognises the names of temporaries, and turns the bool results of openFile() and
 * commitFile() into a Status. A writer and a later clean-up derive the same prefix from the
 * target's name, so leftovers are found without a record of them. The platform steps leave their
 * reason in members that failure() reads afterwards.
 */
#include "platform/FileReplacement.h"

#include <atomic>
#include <cstdio>
#include <cstring>

#include "platform/FileIdentity.h"
#include "platform/System.h"

namespace brevane {

namespace {

std::string baseNameOf(const std::string& path) {
  size_t slash = path.find_last_of(kFolderSeparators);
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// FNV-1a: a temporary's name tells which target it belongs to.
uint64_t nameHash(const std::string& name) {
  uint64_t hash = 14695981039346656037ull;
  // Unsigned, so that bytes above 127 are not sign-extended, which would change the hash; the
  // product wraps modulo 2^64.
  for (unsigned char c : name) hash = (hash ^ c) * 1099511628211ull;
  return hash;
}

constexpr char kTemporaryStart[] = ".brevane-";
constexpr char kTemporaryEnd[] = ".tmp";

// Steps over one or more decimal digits at `p`; false when there are none.
bool skipDigits(const char*& p) {
  const char* start = p;
  while (*p >= '0' && *p <= '9') ++p;
  return p != start;
}

}  // namespace

std::string temporaryPrefix(const std::string& target) {
  char hash[17];
  std::snprintf(hash, sizeof hash, "%016llx",
                static_cast<unsigned long long>(nameHash(baseNameOf(target))));
  return std::string(kTemporaryStart) + hash + "-";
}

bool isTemporaryName(const char* name, const std::string& prefix) {
  if (std::strncmp(name, prefix.c_str(), prefix.size()) != 0) return false;
  const char* p = name + prefix.size();
  // On a name that ends early the '-' test meets the NUL and stops there. After the prefix,
  // "41-7.tmp" passes and "41-.tmp" does not.
  if (!skipDigits(p) || *p++ != '-' || !skipDigits(p)) return false;
  return std::strcmp(p, kTemporaryEnd) == 0;
}

std::string temporaryName(const std::string& target, int64_t pid, int64_t number) {
  return folderOf(target) + "/" + temporaryPrefix(target) + std::to_string(pid) + "-" +
         std::to_string(number) + kTemporaryEnd;
}

int64_t nextTemporaryNumber() {
  // Atomic, so that threads sharing one pid still get different names.
  static std::atomic<int64_t> next{0};
  return next++;
}

bool FileReplacement::contentAllows(const std::string& target, const ReplaceOptions& options) {
  // An empty function is ruled out first, since calling one throws.
  if (!options.protectedContent || !options.protectedContent(target)) return true;
  refusal_ = options.protectedContentReason;
  return false;
}

void FileReplacement::refuseForTheFolder(const std::string& path) {
  failureReason_ = "cannot replace " + path + " safely: the folder is not writable";
}

Status FileReplacement::open(const std::string& path, const ReplaceOptions& options) {
  return openFile(path, options) ? Status() : failure();
}

Status FileReplacement::commit() {
  return commitFile() ? Status() : failure();
}

Status FileReplacement::failure() const {
  // A refusal takes precedence over whatever error_ holds.
  if (!refusal_.empty()) return Status::refused(refusal_);
  return Status::failed(error_, failureReason_);
}

}  // namespace brevane
