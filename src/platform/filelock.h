#pragma once

#include <chrono>
#include <string>

namespace tessarin {

// An exclusive advisory lock (flock) on a lock file, held for as long as the object lives.
// Processes that take the lock of the same file one after another never overlap; the lock
// goes with the process, so a run that is killed never leaves it held. The lock file is
// created empty when missing and stays when the lock is released: removing it would let a
// waiting process lock a file that a newer one no longer sees.
class FileLock {
 public:
  // Tries to take the lock for up to `wait`, checking again every few milliseconds.
  FileLock(const std::string& path, std::chrono::milliseconds wait);
  ~FileLock();
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;

  bool Held() const { return fd_ >= 0; }
  // Why the lock is not held: EWOULDBLOCK when another process kept it for the whole wait,
  // else the errno of opening the lock file.
  int Error() const { return error_; }

 private:
  int fd_ = -1;
  int error_ = 0;
};

}  // namespace tessarin
