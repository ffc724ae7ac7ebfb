#include "platform/filecopy.h"

#include <unistd.h>

#include "platform/atomicfile.h"
#include "platform/filebytes.h"

namespace tessarin {

bool CopyFileReplacing(const std::string& from, const std::string& to) {
  const int source = OpenRegularFile(from);
  if (source < 0) return false;
  AtomicFile file(to);
  file.CopyFrom(source);
  const bool copied = file.Commit() == 0;
  close(source);
  return copied;
}

}  // namespace tessarin
