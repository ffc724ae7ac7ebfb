#include "platform/atomicfile.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <map>
#include <string_view>

#include "platform/filebytes.h"
#include "platform/paths.h"

namespace tessarin {
namespace {

// What a new file gets: 0666 less the process's umask, read without changing it. Setting the
// umask to read it back would let a file or directory that another thread creates meanwhile
// get the mode it gives for the moment. Without /proc, the file stays private to its owner.
mode_t UsualNewFileMode() {
  constexpr std::string_view kField = "\nUmask:";
  std::string status;
  if (!ReadWholeFile("/proc/self/status", status)) return 0600;
  const std::size_t at = status.find(kField);
  if (at == std::string::npos) return 0600;
  const char* digits = status.c_str() + at + kField.size();
  char* end = nullptr;
  const unsigned long mask = std::strtoul(digits, &end, 8);
  if (end == digits) return 0600;
  return static_cast<mode_t>(0666 & ~mask);
}

// A file the user may not write is not replaced behind the user's back, as an ordinary write
// into it would fail. The permission bits count even for the superuser, who could write
// anything: a file marked read-only for everybody stays as it is.
// A link that is replaced rather than followed is not the user's file.
int CheckReplaceable(int dirFd, const std::string& target, const struct stat* existing) {
  if (existing == nullptr) return 0;
  const struct stat& info = *existing;
  if (S_ISDIR(info.st_mode)) return EISDIR;
  if (S_ISLNK(info.st_mode)) return 0;
  if ((info.st_mode & 0222) == 0 || faccessat(dirFd, target.c_str(), W_OK, AT_EACCESS) != 0) return EACCES;
  return 0;
}

// Characters mkstemp puts in place of the X's.
bool IsTempNameChar(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

bool IsTemporaryName(std::string_view name) {
  if (name.size() != kAtomicTempPrefix.size() + kAtomicTempRandomChars ||
      name.substr(0, kAtomicTempPrefix.size()) != kAtomicTempPrefix) {
    return false;
  }
  for (const char c : name.substr(kAtomicTempPrefix.size())) {
    if (!IsTempNameChar(c)) return false;
  }
  return true;
}

// Removes the temporaries that a save killed before its rename left in the directory. Only
// our own regular files that no write has touched for kStaleTemporaryAge count: a save that
// is still running writes into its temporary and keeps it fresh.
void SweepDirectory(int dirFd) {
  if (dirFd < 0) return;
  DIR* entries = fdopendir(dirFd);
  if (entries == nullptr) {
    close(dirFd);
    return;
  }
  const std::time_t staleBefore = std::time(nullptr) - kStaleTemporaryAge.count();
  while (const dirent* entry = readdir(entries)) {
    if (!IsTemporaryName(entry->d_name)) continue;
    struct stat info {};
    if (fstatat(dirFd, entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0) continue;
    if (S_ISREG(info.st_mode) && info.st_uid == geteuid() && info.st_mtime < staleBefore) {
      unlinkat(dirFd, entry->d_name, 0);
    }
  }
  closedir(entries);
}

void SweepDirectory(int directory, const std::string& dir) {
  SweepDirectory(directory == AT_FDCWD
                     ? open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)
                     : openat(directory, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
}

int WriteAll(int fd, std::string_view contents) {
  while (!contents.empty()) {
    const ssize_t written = write(fd, contents.data(), contents.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    contents.remove_prefix(static_cast<std::size_t>(written));
  }
  return 0;
}

// A short hidden name beside the target, so that a target name near the file system's
// limit can still be written, whatever its length.
std::string TemporaryName() {
  static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  // Straight from the kernel: a random number engine seeded per file cost more than the
  // file's own writing when a command writes thousands.
  unsigned char bytes[kAtomicTempRandomChars] = {};
  if (getrandom(bytes, sizeof bytes, 0) != static_cast<ssize_t>(sizeof bytes)) {
    // Without the kernel's numbers any name will do: O_EXCL keeps a taken one from being used.
    for (unsigned char& b : bytes) b = static_cast<unsigned char>(std::rand());
  }
  std::string name(kAtomicTempPrefix);
  for (const unsigned char b : bytes) name += kLetters[b % (sizeof kLetters - 1)];
  return name;
}

// Makes a fresh hidden file in `dir` (its name in `name`) and opens it; -1 when none could
// be made (errno tells).
int CreateHiddenFile(int dirFd, const std::string& dir, std::string& name, mode_t mode) {
  constexpr int kNameAttempts = 100;
  for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
    name = dir + TemporaryName();
    const int fd = openat(dirFd, name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

}  // namespace

AtomicFile::AtomicFile(const std::string& path)
    : dirFd_(AT_FDCWD), followLink_(true), target_(ResolveLinks(path)) {
  const std::filesystem::path dir = std::filesystem::path(target_).parent_path();
  dir_ = dir.empty() ? std::string() : (dir / "").string();
  CreateTemporary();
}

AtomicFile::AtomicFile(int dirFd, const std::string& name, Commits commits)
    : dirFd_(dirFd), followLink_(false), commits_(commits), target_(name) {
  CreateTemporary();
}

// The temporary is made with the mode the system gives a new file (0666 less the umask) where
// nothing stands at the target, and private to its owner where a file does: nobody else can
// open a copy of a file they could not read while its bytes are written. Sealed, it takes
// the mode of the file that stands at the target then.
void AtomicFile::CreateTemporary() {
  struct stat info {};
  const struct stat* existing = TargetStatus(info);
  usualMode_ = existing == nullptr || !S_ISREG(existing->st_mode);
  fd_ = CreateHiddenFile(dirFd_, dir_, temporary_, usualMode_ ? 0666 : 0600);
  created_ = fd_ >= 0;
  if (!created_) error_ = errno != 0 ? errno : EEXIST;
}

AtomicFile::~AtomicFile() {
  if (fd_ >= 0) close(fd_);
  if (created_ && !committed_) unlinkat(dirFd_, temporary_.c_str(), 0);
}

void AtomicFile::Write(std::string_view bytes) {
  if (error_ != 0) return;
  error_ = WriteAll(fd_, bytes);
}

// The kernel copies between the files where it can; a pair of file systems it cannot copy
// between, found on the first call, falls back to reading and writing.
void AtomicFile::CopyFrom(int source) {
  constexpr std::size_t kCopyChunk = std::size_t{1} << 30;
  bool copiedInKernel = false;
  while (error_ == 0) {
    const ssize_t copied = copy_file_range(source, nullptr, fd_, nullptr, kCopyChunk, 0);
    if (copied == 0) return;
    if (copied > 0) {
      copiedInKernel = true;
      continue;
    }
    if (errno == EINTR) continue;
    if (!copiedInKernel && (errno == EXDEV || errno == EINVAL || errno == ENOSYS || errno == EOPNOTSUPP ||
                            errno == EBADF || errno == EPERM)) {
      break;
    }
    error_ = errno;
  }
  char buffer[64 * 1024];
  while (error_ == 0) {
    const ssize_t got = read(source, buffer, sizeof buffer);
    if (got == 0) return;
    if (got < 0) {
      if (errno != EINTR) error_ = errno;
      continue;
    }
    error_ = WriteAll(fd_, std::string_view(buffer, static_cast<std::size_t>(got)));
  }
}

const struct stat* AtomicFile::TargetStatus(struct stat& info) const {
  return fstatat(dirFd_, target_.c_str(), &info, followLink_ ? 0 : AT_SYMLINK_NOFOLLOW) == 0 ? &info
                                                                                             : nullptr;
}

void AtomicFile::Seal() {
  if (sealed_) return;
  sealed_ = true;
  struct stat info {};
  const struct stat* existing = TargetStatus(info);
  if (error_ == 0) error_ = CheckReplaceable(dirFd_, target_, existing);
  if (error_ != 0) return;
  // A file that appeared meanwhile lends its mode; one that went away leaves the file new.
  mode_t mode = 0;
  if (givenMode_) {
    mode = *givenMode_;
  } else if (existing != nullptr && S_ISREG(existing->st_mode)) {
    mode = existing->st_mode & 07777;
  } else if (usualMode_) {
    return;  // made with a new file's mode
  } else {
    mode = UsualNewFileMode();
  }
  if (fchmod(fd_, mode) != 0) error_ = errno;
}

void AtomicFile::FlushTogether(const std::vector<AtomicFile*>& files) {
  // A flush of the file system also waits for whatever else is waiting to be written there:
  // worth it only for many files.
  constexpr std::size_t kFewFiles = 8;
  std::map<dev_t, std::vector<AtomicFile*>> byDevice;
  for (AtomicFile* file : files) {
    file->Seal();
    struct stat info {};
    if (file->error_ == 0 && fstat(file->fd_, &info) == 0) byDevice[info.st_dev].push_back(file);
  }
  for (const auto& [device, sameDevice] : byDevice) {
    if (sameDevice.size() > kFewFiles && syncfs(sameDevice.front()->fd_) == 0) continue;
    for (AtomicFile* file : sameDevice) {
      if (fsync(file->fd_) != 0) file->error_ = errno;
    }
  }
}

int AtomicFile::Commit() {
  Seal();
  if (error_ == 0 && commits_ == Commits::Durable && fsync(fd_) != 0) error_ = errno;
  if (fd_ >= 0 && close(fd_) != 0 && error_ == 0) error_ = errno;
  fd_ = -1;
  if (error_ == 0 && renameat(dirFd_, temporary_.c_str(), dirFd_, target_.c_str()) != 0) {
    error_ = errno;
  }
  committed_ = error_ == 0;
  if (committed_ && commits_ == Commits::Durable) SweepDirectory(dirFd_, dir_);
  return error_;
}

void RemoveStaleTemporaries(int dirFd) {
  SweepDirectory(openat(dirFd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
}

int WriteWholeFile(const std::string& path, std::string_view contents) {
  AtomicFile file(path);
  file.Write(contents);
  return file.Commit();
}

}  // namespace tessarin
