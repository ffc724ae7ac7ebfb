/*
 * Classifies a path and lists a directory's visible regular files, asking the file system about
 * each entry instead of relying on the type readdir may report.
 */
#include "platform/dirlist.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace tessarin {

PathKind GetPathKind(const std::string& path) {
  struct stat info {};
  if (stat(path.c_str(), &info) != 0) return PathKind::Missing;
  if (S_ISREG(info.st_mode)) return PathKind::RegularFile;
  if (S_ISDIR(info.st_mode)) return PathKind::Directory;
  return PathKind::Other;
}

bool ListPlainFiles(const std::string& dir, std::vector<std::string>& names) {
  names.clear();
  const int dirFd = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dirFd < 0) return false;
  DIR* stream = fdopendir(dirFd);
  if (stream == nullptr) {
    // Only a successful fdopendir takes over the descriptor; after that closedir releases it.
    close(dirFd);
    return false;
  }
  while (const dirent* entry = readdir(stream)) {
    const std::string name = entry->d_name;
    if (name.empty() || name[0] == '.') continue;
    struct stat info {};
    // Flags of 0 follow links. An entry that vanished since readdir, or a dangling link, fails
    // here and is skipped without failing the listing.
    if (fstatat(dirFd, name.c_str(), &info, 0) == 0 && S_ISREG(info.st_mode)) names.push_back(name);
  }
  closedir(stream);
  // std::string compares its characters as unsigned bytes.
  std::sort(names.begin(), names.end());
  return true;
}

}  // namespace tessarin
