#pragma once

#include <cstdint>
#include <string>

namespace tessarin {

// What tells one state of a file on disk from another: which file the path names (a save
// that replaces it makes a new one), its size and its modification time to the nanosecond.
struct FileStamp {
  bool exists = false;
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
  std::int64_t size = 0;
  std::int64_t modifiedSeconds = 0;
  std::int64_t modifiedNanoseconds = 0;

  bool operator==(const FileStamp&) const = default;
};

// The stamp of the file a path names now (a symbolic link is followed).
FileStamp StampOf(const std::string& path);

// True when a file exists at the path and is not the one the stamp was taken of: something
// else wrote it since. A file that has gone since is no change worth a question.
bool ChangedSince(const FileStamp& known, const std::string& path);

}  // namespace tessarin
