#pragma once

#include <sys/stat.h>

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tessarin {

// The name of every temporary file a save makes beside its target: this prefix followed by
// kAtomicTempRandomChars letters and digits.
inline constexpr std::string_view kAtomicTempPrefix = ".tsr";
inline constexpr std::size_t kAtomicTempRandomChars = 6;
// A temporary of that form that has not been written to for this long was left by a save
// that was killed; the next save into its directory removes it.
inline constexpr std::chrono::seconds kStaleTemporaryAge{15 * 60};

// Writes a file so that a failure never loses the old one: the bytes go to a hidden
// temporary file in the same directory, are flushed to the disk, and the temporary file is
// renamed to the target only by Commit, when complete. A symbolic link is followed, so the file
// it names is replaced and the link kept. A new file gets the usual permissions, a replaced
// one keeps its own, and one the user may not write (or marked read-only) is not replaced:
// Commit fails with EACCES. Without a successful Commit the temporary file is removed; a
// successful one also removes stale temporaries that killed saves left in the directory.
//
// Given an open directory and a bare name instead, the file is written into that
// directory under that name, and a link found there is replaced, not followed: with a
// directory opened by OpenDirBeneath, the write cannot leave its root.
//
// A writer of many files into the same directories (BeneathCopier) commits them InBatch:
// Commit then neither flushes the bytes nor sweeps the directory, and the writer flushes the
// file system and sweeps each directory once for the whole batch. Page generation flushes
// its batch before it commits the first file of it (FlushTogether), so that no file is in
// place before its bytes are on the disk.
class AtomicFile {
 public:
  enum class Commits { Durable, InBatch };

  explicit AtomicFile(const std::string& path);
  AtomicFile(int dirFd, const std::string& name, Commits commits = Commits::Durable);
  ~AtomicFile();
  AtomicFile(const AtomicFile&) = delete;
  AtomicFile& operator=(const AtomicFile&) = delete;

  void Write(std::string_view bytes);
  // Appends everything that can still be read from an open descriptor.
  void CopyFrom(int source);
  // Gives the file this mode (permission bits) instead of the replaced file's or a new
  // file's, from before it takes the target's name.
  void GiveMode(mode_t mode) { givenMode_ = mode & 07777; }
  // A step so far failed: Commit will fail.
  bool Failed() const { return error_ != 0; }
  // Seals each file and makes all of them durable: many files of one file system with one
  // flush of it (syncfs), as the disk takes one flush for many files about as long as for
  // one; a few files, or files whose file system cannot be flushed so, each on its own.
  static void FlushTogether(const std::vector<AtomicFile*>& files);
  // 0 when the file is in place, else the errno of the first step that failed.
  int Commit();

 private:
  void CreateTemporary();
  // Does what Commit does before its flush, once the last byte is written: checks that the
  // target may be replaced and gives the file its mode. The bytes are left to the flush.
  void Seal();
  // The status of whatever stands at the target now, in `info`; null when nothing does.
  const struct stat* TargetStatus(struct stat& info) const;

  int dirFd_;  // AT_FDCWD for a path; the directory's descriptor (not owned) otherwise
  bool followLink_;
  Commits commits_ = Commits::Durable;
  std::string target_;
  std::string dir_;  // the target's directory with its final "/", or empty for the current one
  std::string temporary_;
  int fd_ = -1;
  int error_ = 0;
  bool created_ = false;  // the temporary exists, to be removed on failure
  bool committed_ = false;
  bool sealed_ = false;
  bool usualMode_ = false;  // the temporary was made with a new file's mode, not privately
  std::optional<mode_t> givenMode_;
};

// Removes the temporaries that saves killed before their rename left in the open directory.
void RemoveStaleTemporaries(int dirFd);

// Writes a whole file through an AtomicFile; 0, or the errno of the step that failed.
int WriteWholeFile(const std::string& path, std::string_view contents);

}  // namespace tessarin
