#include "store/uselock.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "platform/paths.h"

namespace tessarin {
namespace {

// The longest file name most file systems take.
constexpr std::size_t kMaxNameBytes = 255;

const std::string kLockPrefix = ".";
const std::string kLockSuffix = ".lock";

std::string DirectoryOf(const std::string& path) {
  const std::filesystem::path dir = std::filesystem::path(path).parent_path();
  return dir.empty() ? "." : dir.string();
}

}  // namespace

std::string UseLockPath(const std::string& file) {
  std::filesystem::path lock(ResolveLinks(file));
  std::string name = lock.filename().string();
  // A name near the limit is shortened, so that its file can still be locked; two such
  // names that begin alike share a lock, which only makes one run wait for the other.
  name.resize(std::min(name.size(), kMaxNameBytes - kLockPrefix.size() - kLockSuffix.size()));
  return lock.replace_filename(kLockPrefix + name + kLockSuffix).string();
}

UseLock::UseLock(const std::string& file, std::chrono::milliseconds wait, const std::string& what) {
  // A file that is not there cannot be read: the reader says so, and no lock file is left
  // beside a mistyped name.
  if (access(file.c_str(), F_OK) != 0) return;
  const std::string path = UseLockPath(file);
  lock_.emplace(path, wait);
  if (lock_->Held()) return;
  const int error = lock_->Error();
  if (error == EWOULDBLOCK) {
    refusal_ = what + " " + file + " is in use by another run.";
  } else if ((error == EACCES || error == EROFS) && access(DirectoryOf(path).c_str(), W_OK) != 0) {
    return;
  } else {
    refusal_ = what + " " + file + " cannot be locked (" + path + ": " + std::strerror(error) + ").";
  }
}

}  // namespace tessarin
