#pragma once

#include <sys/stat.h>

#include <string>

namespace tessarin {

// An open file descriptor, closed when the object goes.
class UniqueFd {
 public:
  explicit UniqueFd(int fd = -1) : fd_(fd) {}
  ~UniqueFd();
  UniqueFd(UniqueFd&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
  UniqueFd& operator=(UniqueFd&& other) noexcept;
  UniqueFd(const UniqueFd&) = delete;
  UniqueFd& operator=(const UniqueFd&) = delete;

  int Get() const { return fd_; }
  bool IsOpen() const { return fd_ >= 0; }

 private:
  int fd_;
};

// Opens the directory `relative` (native, "/"-separated, may be empty) below the directory
// `root` without following a symbolic link on the way: the root itself is opened as it is
// named, then each part of `relative` with O_NOFOLLOW, so no link inside the root can lead
// a write out of it. With `create`, missing parts are made (mode 0777 less the umask).
// Returns the directory's descriptor, not open (errno set) on failure; a part that is a
// link, or not a directory, gives ENOTDIR or ELOOP.
UniqueFd OpenDirBeneath(const std::string& root, const std::string& relative, bool create = false);

// Opens the regular file `relative` (native, "/"-separated) for reading, resolved wholly
// inside the directory `root`: links are followed only while they stay inside it, and an
// absolute path, a ".." that climbs out of the root or a link leading out is refused, as
// is anything but a regular file (without blocking on it). The file's status goes to
// `status`. Not open (errno set) on failure.
UniqueFd OpenFileBeneath(const std::string& root, const std::string& relative, struct stat& status);

// Splits a native relative path into its directory part and its last part.
void SplitLastPart(const std::string& relative, std::string& dir, std::string& name);

}  // namespace tessarin
