#include "platform/filecopy.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/atomicfile.h"

namespace tessarin {

bool CopyFileReplacing(const std::string& from, const std::string& to) {
  const int source = open(from.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (source < 0) return false;
  struct stat info {};
  bool copied = false;
  if (fstat(source, &info) == 0 && S_ISREG(info.st_mode)) {
    AtomicFile file(to);
    file.CopyFrom(source);
    copied = file.Commit() == 0;
  }
  close(source);
  return copied;
}

}  // namespace tessarin
