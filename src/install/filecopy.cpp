/*
 * Replaces a file by way of a temporary one in the same directory. The source is copied into the
 * temporary file, which is closed and then renamed over the target. A reader of the target
 * therefore finds the old file or the complete new one, and a failed copy leaves the old one in
 * place.
 */
#include "install/filecopy.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <random>

namespace tessarin {
namespace {

// Closes a descriptor when it goes out of scope.
class Fd {
 public:
  explicit Fd(int fd) : fd_(fd) {}
  ~Fd() {
    if (fd_ >= 0) close(fd_);
  }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  int get() const { return fd_; }
  bool Close() {
    const int fd = fd_;
    // Cleared before closing, so the destructor cannot close the number a second time after the
    // system has given it to another file.
    fd_ = -1;
    return close(fd) == 0;
  }

 private:
  int fd_;
};

bool WriteAll(int fd, const char* data, ssize_t size) {
  while (size > 0) {
    // write may accept only a part: of 65536 bytes with 40000 written, the loop goes on with the
    // remaining 25536.
    const ssize_t written = write(fd, data, static_cast<std::size_t>(size));
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += written;
    size -= written;
  }
  return true;
}

bool CopyBytes(int from, int to) {
  char buffer[64 * 1024];
  for (;;) {
    const ssize_t got = read(from, buffer, sizeof buffer);
    if (got == 0) return true;
    if (got < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (!WriteAll(to, buffer, got)) return false;
  }
}

// A new file beside `to`, under a name no other file has; the mode follows the umask
// like any newly written file.
int OpenTemporary(const std::string& to, std::string& tempPath) {
  // For "a/b.txt" the temporary file is "a/.b.txt.", eight hex digits and ".tmp". Staying in that
  // directory keeps the later rename within one file system.
  const std::size_t slash = to.rfind('/');
  const std::string dir = slash == std::string::npos ? std::string() : to.substr(0, slash + 1);
  const std::string name = slash == std::string::npos ? to : to.substr(slash + 1);
  std::random_device seed;
  std::mt19937 random(seed());
  for (int attempt = 0; attempt < 100; ++attempt) {
    char suffix[16];
    std::snprintf(suffix, sizeof suffix, "%08x", static_cast<unsigned>(random()));
    tempPath = dir + "." + name + "." + suffix + ".tmp";
    const int fd = open(tempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    // O_EXCL makes open fail on a taken name, and only that failure earns another random name; any
    // other error ends the search.
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

}  // namespace

bool CopyFileReplacing(const std::string& from, const std::string& to) {
  Fd source(open(from.c_str(), O_RDONLY | O_CLOEXEC));
  struct stat info {};
  // The open descriptor is examined, not the path, so the file checked is the file read.
  if (source.get() < 0 || fstat(source.get(), &info) != 0 || !S_ISREG(info.st_mode)) return false;

  std::string tempPath;
  Fd temp(OpenTemporary(to, tempPath));
  if (temp.get() < 0) return false;
  const bool written = CopyBytes(source.get(), temp.get());
  // Close stands first so that it runs even after a failed copy, and its result counts because a
  // write error may show only there.
  if (temp.Close() && written && rename(tempPath.c_str(), to.c_str()) == 0) return true;
  unlink(tempPath.c_str());
  return false;
}

}  // namespace tessarin
