#include "platform/beneath.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>

namespace tessarin {

UniqueFd::~UniqueFd() {
  if (fd_ >= 0) close(fd_);
}

UniqueFd& UniqueFd::operator=(UniqueFd&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) close(fd_);
    fd_ = other.fd_;
    other.fd_ = -1;
  }
  return *this;
}

UniqueFd OpenDirBeneath(const std::string& root, const std::string& relative, bool create) {
  int dir = open(root.empty() ? "." : root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  std::size_t start = 0;
  while (dir >= 0 && start < relative.size()) {
    std::size_t end = relative.find('/', start);
    if (end == std::string::npos) end = relative.size();
    const std::string part = relative.substr(start, end - start);
    start = end + 1;
    if (part.empty() || part == ".") continue;
    if (part == "..") {
      close(dir);
      errno = EACCES;
      return UniqueFd();
    }
    if (create && mkdirat(dir, part.c_str(), 0777) != 0 && errno != EEXIST) {
      const int error = errno;
      close(dir);
      errno = error;
      return UniqueFd();
    }
    const int next = openat(dir, part.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    const int error = errno;
    close(dir);
    errno = error;
    dir = next;
  }
  return UniqueFd(dir);
}

void SplitLastPart(const std::string& relative, std::string& dir, std::string& name) {
  const std::filesystem::path path(relative);
  dir = path.parent_path().string();
  name = path.filename().string();
}

}  // namespace tessarin
