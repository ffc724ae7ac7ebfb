#include "platform/atomicfile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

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
  const std::string dir = slash == std::string::npos ? std::string() : target_.substr(0, slash + 1);
  const std::string pattern = dir + std::string(kAtomicTempPrefix) + "XXXXXX";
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
  if (error_ == 0 && fchmod(fd_, NewFileMode(target_)) != 0) error_ = errno;
  if (error_ == 0 && fsync(fd_) != 0) error_ = errno;
  if (fd_ >= 0 && close(fd_) != 0 && error_ == 0) error_ = errno;
  fd_ = -1;
  if (error_ == 0 && rename(temporary_.data(), target_.c_str()) != 0) error_ = errno;
  committed_ = error_ == 0;
  return error_;
}

int WriteWholeFile(const std::string& path, std::string_view contents) {
  AtomicFile file(path);
  file.Write(contents);
  return file.Commit();
}

}  // namespace tessarin
