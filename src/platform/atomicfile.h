#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tessarin {

// The name of every temporary file a save makes beside its target begins with this.
inline constexpr std::string_view kAtomicTempPrefix = ".tsr";

// Writes a file so that a failure never loses the old one: the bytes go to a temporary
// file in the same directory, are flushed to the disk, and the temporary file is renamed
// over the target only by Commit, when complete. A symbolic link is followed, so the file
// it names is replaced and the link kept. A new file gets the usual permissions, a replaced
// one keeps its own. Without a successful Commit the temporary file is removed.
//
// Given an open directory and a bare name instead, the file is written into that
// directory under that name, and a link found there is replaced, not followed: with a
// directory opened by OpenDirBeneath, the write cannot leave its root.
class AtomicFile {
 public:
  explicit AtomicFile(const std::string& path);
  AtomicFile(int dirFd, const std::string& name);
  ~AtomicFile();
  AtomicFile(const AtomicFile&) = delete;
  AtomicFile& operator=(const AtomicFile&) = delete;

  void Write(std::string_view bytes);
  // Appends everything that can still be read from an open descriptor.
  void CopyFrom(int source);
  // 0 when the file is in place, else the errno of the first step that failed.
  int Commit();

 private:
  void CreateTemporary();

  int dirFd_;  // AT_FDCWD for a path; the directory's descriptor (not owned) otherwise
  bool followLink_;
  std::string target_;
  std::string temporary_;
  int fd_ = -1;
  int error_ = 0;
  bool created_ = false;
  bool committed_ = false;
};

// Writes a whole file through an AtomicFile; 0, or the errno of the step that failed.
int WriteWholeFile(const std::string& path, std::string_view contents);

}  // namespace tessarin
