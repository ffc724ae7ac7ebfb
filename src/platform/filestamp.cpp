/*
 * Stamps files with stat and compares stamps to tell whether a file was written since.
 */
#include "platform/filestamp.h"

#include <sys/stat.h>

namespace tessarin {

FileStamp StampOf(const std::string& path) {
  struct stat info {};
  FileStamp stamp;
  // Any stat failure, not only a missing file, gives exists false.
  if (stat(path.c_str(), &info) != 0) return stamp;
  stamp.exists = true;
  stamp.device = info.st_dev;
  stamp.inode = info.st_ino;
  stamp.size = info.st_size;
  stamp.modifiedSeconds = info.st_mtim.tv_sec;
  stamp.modifiedNanoseconds = info.st_mtim.tv_nsec;
  return stamp;
}

bool ChangedSince(const FileStamp& known, const std::string& path) {
  const FileStamp now = StampOf(path);
  // A file created after a stamp with exists false counts as changed.
  return now.exists && now != known;
}

}  // namespace tessarin
