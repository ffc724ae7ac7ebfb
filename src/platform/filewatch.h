#pragma once

#include <string>
#include <unordered_map>
#include <vector>

namespace tessarin {

// Tells which files below some directories were written, replaced, renamed or removed,
// through inotify. A directory is watched rather than each file, so a file that an editor
// replaces by renaming a new one over it is still seen. The descriptor becomes readable when
// changes are pending; ReadChanges collects them without waiting.
class FileWatch {
 public:
  FileWatch();
  ~FileWatch();
  FileWatch(const FileWatch&) = delete;
  FileWatch& operator=(const FileWatch&) = delete;

  bool IsOpen() const { return fd_ >= 0; }
  int Fd() const { return fd_; }

  // Watches a directory and every directory below it, also those made later (links to
  // directories are not followed). False when the directory itself cannot be watched.
  bool WatchTree(const std::string& dir);
  // Watches the files of one directory, not those of its subdirectories.
  bool WatchDir(const std::string& dir);

  struct Changes {
    std::vector<std::string> paths;  // native paths, each once, in the order first seen
    bool overflowed = false;         // events were lost: anything may have changed
  };
  Changes ReadChanges();

 private:
  struct Watched {
    std::string path;
    bool tree = false;
  };
  bool Add(const std::string& dir, bool tree, bool named, Changes* found);

  int fd_ = -1;
  std::unordered_map<int, Watched> watched_;  // by watch descriptor
};

}  // namespace tessarin
