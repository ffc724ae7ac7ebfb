/*
 * Copies files and makes directories below a root by opening the parent directory first and then
 * working on one plain name relative to that descriptor. The free functions open the parent on
 * each call and commit the file durably. The batch class takes parents from a cache, commits its
 * files with InBatch and leaves the flush to Finish, so a batch has to end with that call.
 */
#include "platform/filecopy.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/atomicfile.h"
#include "platform/beneath.h"
#include "platform/filebytes.h"

namespace tessarin {

namespace {

// The open directories kept by one OpenDirs at most; a site of more
// directories opens some of them again.
constexpr std::size_t kDirsKept = 64;

// Refuses names that stand for the directory itself or its parent instead of an entry in it.
bool IsPlainName(const std::string& name) { return !name.empty() && name != "." && name != ".."; }

bool CopyInto(int dirFd, const std::string& name, const std::string& from, AtomicFile::Commits commits) {
  const UniqueFd source(OpenRegularFile(from));
  if (!source.IsOpen()) return false;
  // A directory standing at the destination is not replaced: the writer refuses it when it seals.
  AtomicFile file(dirFd, name, commits);
  file.CopyFrom(source.Get());
  return file.Commit() == 0;
}

// Trying mkdirat first leaves no gap between a check and the creation. On EEXIST only a real
// directory counts; a symbolic link to one gives false.
bool MakeDirIn(int dirFd, const std::string& name) {
  if (mkdirat(dirFd, name.c_str(), 0777) == 0) return true;
  if (errno != EEXIST) return false;
  struct stat there {};
  return fstatat(dirFd, name.c_str(), &there, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(there.st_mode);
}

}  // namespace

bool CopyFileBeneath(const std::string& from, const std::string& root, const std::string& relative) {
  std::string dir;
  std::string name;
  SplitLastPart(relative, dir, name);
  if (!IsPlainName(name)) return false;
  const UniqueFd dirFd = OpenDirBeneath(root, dir);
  return dirFd.IsOpen() && CopyInto(dirFd.Get(), name, from, AtomicFile::Commits::Durable);
}

bool MakeDirBeneath(const std::string& root, const std::string& relative) {
  std::string dir;
  std::string name;
  SplitLastPart(relative, dir, name);
  if (!IsPlainName(name)) return false;
  const UniqueFd dirFd = OpenDirBeneath(root, dir);
  return dirFd.IsOpen() && MakeDirIn(dirFd.Get(), name);
}

OpenDirs::OpenDirs(std::string root) : root_(std::move(root)) {}

std::shared_ptr<const UniqueFd> OpenDirs::Get(const std::string& dir, bool& openedNow) {
  openedNow = false;
  const auto kept = dirs_.find(dir);
  if (kept != dirs_.end()) return kept->second;
  UniqueFd opened = OpenDirBeneath(root_, dir);
  if (!opened.IsOpen()) return nullptr;
  openedNow = true;
  // Emptying before the insert lets the new entry survive: the 65th directory leaves a map of one.
  if (dirs_.size() >= kDirsKept) dirs_.clear();
  return dirs_.emplace(dir, std::make_shared<const UniqueFd>(std::move(opened))).first->second;
}

BeneathCopier::BeneathCopier(std::string root) : dirs_(std::move(root)) {}

// The number returned is borrowed from the cache: a later call for another directory may empty the
// cache and close it, so it must be used before calling again.
int BeneathCopier::Dir(const std::string& dir) {
  bool openedNow = false;
  const std::shared_ptr<const UniqueFd> opened = dirs_.Get(dir, openedNow);
  if (opened == nullptr) return -1;
  if (openedNow) RemoveStaleTemporaries(opened->Get());
  return opened->Get();
}

bool BeneathCopier::Copy(const std::string& from, const std::string& relative) {
  std::string dir;
  std::string name;
  SplitLastPart(relative, dir, name);
  if (!IsPlainName(name)) return false;
  const int dirFd = Dir(dir);
  if (dirFd < 0) return false;
  // Set before the copy, so Finish flushes even when this copy fails.
  wrote_ = true;
  return CopyInto(dirFd, name, from, AtomicFile::Commits::InBatch);
}

bool BeneathCopier::MakeDir(const std::string& relative) {
  std::string dir;
  std::string name;
  SplitLastPart(relative, dir, name);
  if (!IsPlainName(name)) return false;
  const int dirFd = Dir(dir);
  return dirFd >= 0 && MakeDirIn(dirFd, name);
}

void BeneathCopier::Wrote() { wrote_ = true; }

bool BeneathCopier::Finish() {
  if (!wrote_) return true;
  wrote_ = false;
  const int rootFd = Dir({});
  // syncfs flushes the whole file system that holds the root, so the copied files need not be open
  // any more.
  return rootFd >= 0 && syncfs(rootFd) == 0;
}

}  // namespace tessarin
