#pragma once

#include <memory>
#include <string>
#include <unordered_map>

#include "platform/beneath.h"

namespace tessarin {

// Copies a file's bytes to the file `relative` (native) below the directory `root`,
// replacing any file there. The directories on the way are opened without following a
// link, and a link at the destination is replaced, not written through, so the copy never
// lands outside the root. The bytes go to a temporary file beside the destination first
// and are renamed into place only when complete, so a failed copy never leaves a
// half-written destination. False when the source is not a regular file that can be read,
// or the destination cannot be written there.
bool CopyFileBeneath(const std::string& from, const std::string& root, const std::string& relative);

// Makes the directory `relative` below `root` (opened as above) unless a directory is
// there already; false when something else is there or it cannot be made.
bool MakeDirBeneath(const std::string& root, const std::string& relative);

// The directories below one root that a batch of copies writes into, each opened (as
// OpenDirBeneath does) once and kept open; a batch into more directories opens some again.
class OpenDirs {
 public:
  explicit OpenDirs(std::string root);

  // The open directory `dir` below the root, null when it cannot be opened now (an earlier
  // step may still make it: nothing is kept). `openedNow` tells whether it was opened by
  // this call.
  std::shared_ptr<const UniqueFd> Get(const std::string& dir, bool& openedNow);

 private:
  std::string root_;
  std::unordered_map<std::string, std::shared_ptr<const UniqueFd>> dirs_;
};

// CopyFileBeneath and MakeDirBeneath for many files below one root, as an installation
// makes them: each directory on the way is opened (and swept of temporaries that killed
// saves left) once, not once per file, and every copy still goes to a temporary renamed into
// place when complete. The bytes of the whole batch are flushed to the disk once, by Finish,
// instead of once per file.
class BeneathCopier {
 public:
  explicit BeneathCopier(std::string root);

  bool Copy(const std::string& from, const std::string& relative);
  bool MakeDir(const std::string& relative);
  // Another writer put a file below the root, committed InBatch: Finish flushes it too.
  void Wrote();
  // Flushes what the batch wrote to the disk; false when that failed.
  bool Finish();

 private:
  // The descriptor of the directory `dir` below the root, -1 when it cannot be opened.
  int Dir(const std::string& dir);

  OpenDirs dirs_;
  bool wrote_ = false;
};

}  // namespace tessarin
