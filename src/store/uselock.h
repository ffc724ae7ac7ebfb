#pragma once

#include <chrono>
#include <optional>
#include <string>

#include "platform/filelock.h"

namespace tessarin {

// The lock that a writer of a site file or a types file holds while it works on the file,
// so that two writers never lose each other's changes: a run of the batch command from
// before it reads the file until it ends, the window while it saves. The lock file is
// ".NAME.lock" beside the file (beside the file a symbolic link names).
class UseLock {
 public:
  // `what` names the file in the refusal: "The site", "The types file".
  UseLock(const std::string& file, std::chrono::milliseconds wait, const std::string& what);

  // True when the work may go on: the lock is held, the file is not there (nobody else can
  // be working on it), or its directory cannot be written by this process, which then
  // cannot write the file and so cannot lose a change.
  bool MayRun() const { return refusal_.empty(); }
  // Why the work may not go on, as one sentence.
  const std::string& Refusal() const { return refusal_; }

 private:
  std::optional<FileLock> lock_;
  std::string refusal_;
};

// How long the window waits for a batch run to end before it says the file is in use.
inline constexpr std::chrono::milliseconds kWindowLockWait{2000};

// The lock file's path for a file.
std::string UseLockPath(const std::string& file);

}  // namespace tessarin
