/*
 * Opens directories and files below a root so that symbolic links cannot lead outside it, with
 * UniqueFd owning each result. Directories are walked one part at a time, refusing links, while
 * files are resolved in a single openat2 call that lets the kernel judge each link. Both report
 * failure as a descriptor that is not open, with the cause in errno.
 */
#include "platform/beneath.h"

#include <fcntl.h>
#include <linux/openat2.h>
#include <sys/stat.h>
#include <sys/syscall.h>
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
    // EEXIST is accepted whatever stands there; the openat below turns away anything but a
    // directory.
    if (create && mkdirat(dir, part.c_str(), 0777) != 0 && errno != EEXIST) {
      const int error = errno;
      close(dir);
      errno = error;
      return UniqueFd();
    }
    const int next = openat(dir, part.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    // Saved because close may overwrite errno, which the caller reads if this step failed and
    // ended the walk.
    const int error = errno;
    close(dir);
    errno = error;
    dir = next;
  }
  return UniqueFd(dir);
}

UniqueFd OpenFileBeneath(const std::string& root, const std::string& relative, struct stat& status) {
  const UniqueFd dir(open(root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!dir.IsOpen()) return UniqueFd();
  open_how how{};
  how.flags = O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
  how.resolve = RESOLVE_BENEATH | RESOLVE_NO_MAGICLINKS;
  long fd = -1;
  // Under RESOLVE_BENEATH the kernel gives EAGAIN when a rename or mount elsewhere races with a
  // ".." step, so another try can succeed.
  do {
    fd = syscall(SYS_openat2, dir.Get(), relative.c_str(), &how, sizeof how);
  } while (fd < 0 && (errno == EINTR || errno == EAGAIN));
  UniqueFd file(static_cast<int>(fd));
  if (!file.IsOpen()) return file;
  if (fstat(file.Get(), &status) != 0) return UniqueFd();
  if (!S_ISREG(status.st_mode)) {
    errno = EINVAL;
    return UniqueFd();
  }
  return file;
}

// "a/b/c.txt" gives "a/b" and "c.txt"; a bare "c.txt" leaves dir empty, which OpenDirBeneath takes
// as the root itself.
void SplitLastPart(const std::string& relative, std::string& dir, std::string& name) {
  const std::filesystem::path path(relative);
  dir = path.parent_path().string();
  name = path.filename().string();
}

}  // namespace tessarin
