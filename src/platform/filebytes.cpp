#include "platform/filebytes.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace tessarin {

int OpenRegularFile(const std::string& path, struct stat* status, LastPartLink lastPartLink) {
  return OpenRegularFileAt(AT_FDCWD, path, status, lastPartLink);
}

int OpenRegularFileAt(int dirFd, const std::string& name, struct stat* status, LastPartLink lastPartLink) {
  // O_NONBLOCK lets a FIFO without a writer open at once, so that fstat can turn it away. It
  // stays set: reading a regular file ignores it, and taking it off cost two more system
  // calls for each file a command reads or installs.
  const int noFollow = lastPartLink == LastPartLink::Refuse ? O_NOFOLLOW : 0;
  const int fd = openat(dirFd, name.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | noFollow);
  if (fd < 0) return -1;
  struct stat info {};
  if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    close(fd);
    errno = EINVAL;
    return -1;
  }
  if (status != nullptr) *status = info;
  return fd;
}

bool ReadWholeFile(const std::string& path, std::string& contents) {
  contents.clear();
  struct stat info {};
  const int fd = OpenRegularFile(path, &info);
  if (fd < 0) return false;
  const bool ok = ReadOpenFile(fd, static_cast<std::size_t>(info.st_size), contents);
  close(fd);
  return ok;
}

bool ReadOpenFile(int fd, std::size_t size, std::string& contents) {
  // Room for the file's size and one byte more, so that a file read whole takes one read
  // into the caller's buffer, whose room stays for the next file.
  std::size_t room = size > 0 ? size + 1 : 4096;
  std::size_t filled = 0;
  for (;;) {
    if (filled == room) room *= 2;
    contents.resize(room);
    const ssize_t got = read(fd, contents.data() + filled, room - filled);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) {
      contents.resize(filled);
      return got == 0;
    }
    filled += static_cast<std::size_t>(got);
  }
}

}  // namespace tessarin
