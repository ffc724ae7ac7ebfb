#include "platform/filecopy.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/atomicfile.h"
#include "platform/beneath.h"
#include "platform/filebytes.h"

namespace tessarin {

bool CopyFileBeneath(const std::string& from, const std::string& root, const std::string& relative) {
  std::string dir;
  std::string name;
  SplitLastPart(relative, dir, name);
  if (name.empty() || name == "." || name == "..") return false;
  const UniqueFd dirFd = OpenDirBeneath(root, dir);
  if (!dirFd.IsOpen()) return false;
  const UniqueFd source(OpenRegularFile(from));
  if (!source.IsOpen()) return false;
  // A directory standing at the destination is not replaced.
  struct stat there {};
  if (fstatat(dirFd.Get(), name.c_str(), &there, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(there.st_mode))
    return false;
  AtomicFile file(dirFd.Get(), name);
  file.CopyFrom(source.Get());
  return file.Commit() == 0;
}

bool MakeDirBeneath(const std::string& root, const std::string& relative) {
  std::string dir;
  std::string name;
  SplitLastPart(relative, dir, name);
  if (name.empty() || name == "." || name == "..") return false;
  const UniqueFd dirFd = OpenDirBeneath(root, dir);
  if (!dirFd.IsOpen()) return false;
  if (mkdirat(dirFd.Get(), name.c_str(), 0777) == 0) return true;
  if (errno != EEXIST) return false;
  struct stat there {};
  return fstatat(dirFd.Get(), name.c_str(), &there, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(there.st_mode);
}

}  // namespace tessarin
