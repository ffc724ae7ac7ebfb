#pragma once

#include <chrono>
#include <optional>
#include <string>

#include "platform/filelock.h"

namespace tessarin::cli {

// The lock a run of the batch command holds on its site file from before the file is read
// until the run ends, so that two runs on one site never lose each other's changes. The
// lock file is ".NAME.lock" beside the file (beside the file a symbolic link names).
class SiteLock {
 public:
  SiteLock(const std::string& siteFile, std::chrono::milliseconds wait);

  // True when the run may go on: the lock is held, or the site's directory cannot be
  // written by this run, which then cannot save the site and so cannot lose a change.
  bool MayRun() const { return refusal_.empty(); }
  // Why the run may not go on, as one message.
  const std::string& Refusal() const { return refusal_; }

 private:
  std::optional<FileLock> lock_;
  std::string refusal_;
};

// The lock file's path for a site file.
std::string SiteLockPath(const std::string& siteFile);

}  // namespace tessarin::cli
