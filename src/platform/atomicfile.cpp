#include "platform/atomicfile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <random>

namespace tessarin {
namespace {

// The file a path finally names: a symbolic link's target, or the path itself.
std::string ResolveLinks(const std::string& path) {
  struct stat info {};
  if (lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return path;
  char resolved[PATH_MAX];
  return realpath(path.c_str(), resolved) != nullptr ? std::string(resolved) : path;
}

mode_t NewFileMode(int dirFd, const std::string& path, bool followLink) {
  struct stat info {};
  const bool exists = fstatat(dirFd, path.c_str(), &info, followLink ? 0 : AT_SYMLINK_NOFOLLOW) == 0;
  if (exists && S_ISREG(info.st_mode)) return info.st_mode & 07777;
  const mode_t mask = umask(0);
  umask(mask);
  return 0666 & ~mask;
}

int WriteAll(int fd, std::string_view contents) {
  while (!contents.empty()) {
    const ssize_t written = write(fd, contents.data(), contents.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    contents.remove_prefix(static_cast<std::size_t>(written));
  }
  return 0;
}

}  // namespace

AtomicFile::AtomicFile(const std::string& path)
    : dirFd_(AT_FDCWD), followLink_(true), target_(ResolveLinks(path)) {
  CreateTemporary();
}

AtomicFile::AtomicFile(int dirFd, const std::string& name)
    : dirFd_(dirFd), followLink_(false), target_(name) {
  CreateTemporary();
}

// A short hidden name beside the target, so that a target name near the file system's
// limit can still be written, whatever its length.
void AtomicFile::CreateTemporary() {
  static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  std::random_device seed;
  std::mt19937 random(seed());
  const std::size_t slash = followLink_ ? target_.rfind('/') : std::string::npos;
  const std::string dir = slash == std::string::npos ? std::string() : target_.substr(0, slash + 1);
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string name(kAtomicTempPrefix);
    for (int k = 0; k < 6; ++k) name += kLetters[random() % (sizeof kLetters - 1)];
    temporary_ = dir + name;
    fd_ = openat(dirFd_, temporary_.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd_ >= 0 || errno != EEXIST) break;
  }
  created_ = fd_ >= 0;
  if (!created_) error_ = errno != 0 ? errno : EEXIST;
}

AtomicFile::~AtomicFile() {
  if (fd_ >= 0) close(fd_);
  if (created_ && !committed_) unlinkat(dirFd_, temporary_.c_str(), 0);
}

void AtomicFile::Write(std::string_view bytes) {
  if (error_ == 0) error_ = WriteAll(fd_, bytes);
}

void AtomicFile::CopyFrom(int source) {
  char buffer[64 * 1024];
  while (error_ == 0) {
    const ssize_t got = read(source, buffer, sizeof buffer);
    if (got == 0) return;
    if (got < 0) {
      if (errno != EINTR) error_ = errno;
      continue;
    }
    error_ = WriteAll(fd_, std::string_view(buffer, static_cast<std::size_t>(got)));
  }
}

int AtomicFile::Commit() {
  if (error_ == 0 && fchmod(fd_, NewFileMode(dirFd_, target_, followLink_)) != 0) error_ = errno;
  if (error_ == 0 && fsync(fd_) != 0) error_ = errno;
  if (fd_ >= 0 && close(fd_) != 0 && error_ == 0) error_ = errno;
  fd_ = -1;
  if (error_ == 0 && renameat(dirFd_, temporary_.c_str(), dirFd_, target_.c_str()) != 0) error_ = errno;
  committed_ = error_ == 0;
  return error_;
}

int WriteWholeFile(const std::string& path, std::string_view contents) {
  AtomicFile file(path);
  file.Write(contents);
  return file.Commit();
}

}  // namespace tessarin
