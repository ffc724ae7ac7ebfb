/*
 * Answers questions about a path with stat, which follows links, so a link that leads nowhere
 * counts as no file at all.
 */
#include "platform/fileinfo.h"

#include <sys/stat.h>

namespace tessarin {

bool IsRegularFile(const std::string& path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

bool GetFileIdentity(const std::string& path, FileIdentity& identity) {
  struct stat info {};
  if (stat(path.c_str(), &info) != 0) return false;
  identity.device = static_cast<unsigned long long>(info.st_dev);
  identity.inode = static_cast<unsigned long long>(info.st_ino);
  return true;
}

}  // namespace tessarin
