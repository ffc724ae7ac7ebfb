/*
 * Reads and replaces whole files through POSIX descriptors. A write first resolves a symbolic
 * link, then fills a temporary file beside the target, gives it its permissions, flushes it and
 * renames it into place. The first errno met is carried through the remaining steps, which are
 * then skipped, and is returned.
 */
#include "store/filetext.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace tessarin {
namespace {

// The file a path finally names: a symbolic link's target, or the path itself.
std::string ResolveLinks(const std::string& path) {
  struct stat info {};
  if (lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return path;
  char resolved[PATH_MAX];
  return realpath(path.c_str(), resolved) != nullptr ? std::string(resolved) : path;
}

// The umask can only be read by setting it, so it is set to 0 and put back at once. With a mask of
// 022 a new file gets 0666 & ~022 = 0644.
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

bool ReadWholeFile(const std::string& path, std::string& contents) {
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat info {};
  if (fstat(fd, &info) != 0 || S_ISDIR(info.st_mode)) {
    close(fd);
    return false;
  }
  contents.clear();
  // The size only saves reallocations; the loop below reads until read returns 0, so a file that
  // reports size 0 or grows meanwhile is still read to its end.
  if (info.st_size > 0) contents.reserve(static_cast<std::size_t>(info.st_size));
  char buffer[1 << 16];
  for (;;) {
    const ssize_t got = read(fd, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      close(fd);
      return false;
    }
    if (got == 0) break;
    contents.append(buffer, static_cast<std::size_t>(got));
  }
  close(fd);
  return true;
}

int WriteWholeFile(const std::string& path, std::string_view contents) {
  const std::string target = ResolveLinks(path);
  std::vector<char> name(target.begin(), target.end());
  const std::string suffix = ".tmp-XXXXXX";
  name.insert(name.end(), suffix.begin(), suffix.end());
  // mkostemp writes the chosen name over the six X's, so it needs a writable buffer ending in a
  // null.
  name.push_back('\0');

  const int fd = mkostemp(name.data(), O_CLOEXEC);
  if (fd < 0) return errno;
  int error = WriteAll(fd, contents);
  // mkostemp creates the file for its owner alone, so the mode must be set before the rename makes
  // it visible under the target's name.
  if (error == 0 && fchmod(fd, NewFileMode(target)) != 0) error = errno;
  if (error == 0 && fsync(fd) != 0) error = errno;
  // The descriptor is closed even after a failure, but an earlier error is the one reported.
  if (close(fd) != 0 && error == 0) error = errno;
  if (error == 0 && rename(name.data(), target.c_str()) != 0) error = errno;
  if (error != 0) unlink(name.data());
  return error;
}

}  // namespace tessarin
