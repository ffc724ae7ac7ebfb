#include "platform/atomicfile.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "platform/paths.h"

namespace tessarin {
namespace {

mode_t NewFileMode(const std::string& path) {
  struct stat info {};
  if (stat(path.c_str(), &info) == 0) return info.st_mode & 07777;
  const mode_t mask = umask(0);
  umask(mask);
  return 0666 & ~mask;
}

// A file the user may not write is not replaced behind the user's back, as an ordinary write
// into it would fail. The permission bits count even for the superuser, who could write
// anything: a file marked read-only for everybody stays as it is.
int CheckReplaceable(const std::string& target) {
  struct stat info {};
  if (stat(target.c_str(), &info) != 0) return 0;
  if (S_ISDIR(info.st_mode)) return EISDIR;
  if ((info.st_mode & 0222) == 0 || faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0) return EACCES;
  return 0;
}

// Characters mkstemp puts in place of the X's.
bool IsTempNameChar(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

bool IsTemporaryName(std::string_view name) {
  if (name.size() != kAtomicTempPrefix.size() + kAtomicTempRandomChars ||
      name.substr(0, kAtomicTempPrefix.size()) != kAtomicTempPrefix) {
    return false;
  }
  for (const char c : name.substr(kAtomicTempPrefix.size())) {
    if (!IsTempNameChar(c)) return false;
  }
  return true;
}

// Removes the temporaries that a save killed before its rename left in the directory. Only
// our own regular files that no write has touched for kStaleTemporaryAge count: a save that
// is still running writes into its temporary and keeps it fresh.
void RemoveStaleTemporaries(const std::string& dir) {
  const int dirFd = open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dirFd < 0) return;
  DIR* entries = fdopendir(dirFd);
  if (entries == nullptr) {
    close(dirFd);
    return;
  }
  const std::time_t staleBefore = std::time(nullptr) - kStaleTemporaryAge.count();
  while (const dirent* entry = readdir(entries)) {
    if (!IsTemporaryName(entry->d_name)) continue;
    struct stat info {};
    if (fstatat(dirFd, entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0) continue;
    if (S_ISREG(info.st_mode) && info.st_uid == geteuid() && info.st_mtime < staleBefore) {
      unlinkat(dirFd, entry->d_name, 0);
    }
  }
  closedir(entries);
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

AtomicFile::AtomicFile(const std::string& path) : target_(ResolveLinks(path)) {
  // A short hidden name beside the target, so that a target name near the file system's
  // limit can still be written, whatever its length.
  const std::size_t slash = target_.rfind('/');
  dir_ = slash == std::string::npos ? std::string() : target_.substr(0, slash + 1);
  const std::string pattern =
      dir_ + std::string(kAtomicTempPrefix) + std::string(kAtomicTempRandomChars, 'X');
  temporary_.assign(pattern.begin(), pattern.end());
  temporary_.push_back('\0');
  fd_ = mkostemp(temporary_.data(), O_CLOEXEC);
  created_ = fd_ >= 0;
  if (!created_) error_ = errno;
}

AtomicFile::~AtomicFile() {
  if (fd_ >= 0) close(fd_);
  if (created_ && !committed_) unlink(temporary_.data());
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
  if (error_ == 0) error_ = CheckReplaceable(target_);
  if (error_ == 0 && fchmod(fd_, NewFileMode(target_)) != 0) error_ = errno;
  if (error_ == 0 && fsync(fd_) != 0) error_ = errno;
  if (fd_ >= 0 && close(fd_) != 0 && error_ == 0) error_ = errno;
  fd_ = -1;
  if (error_ == 0 && rename(temporary_.data(), target_.c_str()) != 0) error_ = errno;
  committed_ = error_ == 0;
  if (committed_) RemoveStaleTemporaries(dir_);
  return error_;
}

int WriteWholeFile(const std::string& path, std::string_view contents) {
  AtomicFile file(path);
  file.Write(contents);
  return file.Commit();
}

}  // namespace tessarin
