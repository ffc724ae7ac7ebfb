#pragma once

#include <string>

namespace tessarin {

// True when the path names a regular file, after following symbolic links.
bool IsRegularFile(const std::string& path);

// What makes a file the same file under every name it has: its device and inode.
struct FileIdentity {
  unsigned long long device = 0;
  unsigned long long inode = 0;
  bool operator<(const FileIdentity& other) const {
    return device != other.device ? device < other.device : inode < other.inode;
  }
};

// The identity of the file a path names, after following links; false when it has none.
bool GetFileIdentity(const std::string& path, FileIdentity& identity);

}  // namespace tessarin
