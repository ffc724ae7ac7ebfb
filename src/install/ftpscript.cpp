#include "install/ftpscript.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>

namespace tessarin {
namespace {

constexpr const char* kOldFolderPrefix = "tessarin-ftp-";
constexpr std::size_t kOldFolderSuffix = 6;  // the XXXXXX of mkdtemp
// How much of the script is held before it goes into the memory file, and how much of the
// FTP program's output is read at once.
constexpr std::size_t kBlock = 65536;

// A memory file closed on exec, at a descriptor above the standard three and the one the FTP
// program gets, so that handing it over never collides with another.
int MakeMemoryFile(const char* name) {
  const int made = memfd_create(name, MFD_CLOEXEC);
  if (made < 0) return -1;
  const int fd = fcntl(made, F_DUPFD_CLOEXEC, 10);
  close(made);
  return fd;
}

bool WriteAll(int fd, const std::string& text) {
  std::size_t done = 0;
  while (done < text.size()) {
    const ssize_t wrote = write(fd, text.data() + done, text.size() - done);
    if (wrote < 0 && errno == EINTR) continue;
    if (wrote <= 0) return false;
    done += static_cast<std::size_t>(wrote);
  }
  return true;
}

std::string ReadAll(int fd, off_t from = 0) {
  std::string text;
  char block[8192];
  for (off_t at = from;;) {
    const ssize_t got = pread(fd, block, sizeof block, at);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    text.append(block, static_cast<std::size_t>(got));
    at += got;
  }
  return text;
}

void Forget(std::string& text) {
  std::fill(text.begin(), text.end(), '\0');
  text.clear();
}

}  // namespace

void SweepOldScriptFolders(const std::string& tempDir) {
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(tempDir, error)) {
    const std::string name = entry.path().filename().string();
    if (name.size() != std::string(kOldFolderPrefix).size() + kOldFolderSuffix ||
        name.rfind(kOldFolderPrefix, 0) != 0)
      continue;
    struct stat info {};
    const std::string path = entry.path().string();
    // Never a link, never another user's folder.
    if (lstat(path.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != geteuid()) continue;
    std::filesystem::remove_all(path, error);
  }
}

std::unique_ptr<FtpScript> FtpScript::Create() {
  std::error_code error;
  const std::filesystem::path temp = std::filesystem::temp_directory_path(error);
  if (!error) SweepOldScriptFolders(temp.string());
  const int fd = MakeMemoryFile("tessarin-ftp-script");
  const int errorFd = fd < 0 ? -1 : MakeMemoryFile("tessarin-ftp-errors");
  const int outputFd = errorFd < 0 ? -1 : MakeMemoryFile("tessarin-ftp-output");
  if (outputFd < 0) {
    if (fd >= 0) close(fd);
    if (errorFd >= 0) close(errorFd);
    return nullptr;
  }
  return std::unique_ptr<FtpScript>(new FtpScript(fd, errorFd, outputFd));
}

FtpScript::~FtpScript() {
  Forget(lines_);
  // The script's memory goes with its last descriptor; emptied first all the same.
  if (ftruncate(fd_, 0) != 0) writeFailed_ = true;
  close(fd_);
  close(errorFd_);
  close(outputFd_);
}

void FtpScript::WriteLine(const std::string& line) {
  if (closed_) {
    writeFailed_ = true;
    return;
  }
  lines_ += line;
  lines_ += "\r\n";
  if (lines_.size() >= kBlock) WriteHeld();
}

void FtpScript::WriteHeld() {
  if (!WriteAll(fd_, lines_)) writeFailed_ = true;
  Forget(lines_);
}

bool FtpScript::Close() {
  if (!closed_) {
    closed_ = true;
    WriteHeld();
  }
  return !writeFailed_;
}

std::string FtpScript::Errors() const { return ReadAll(errorFd_); }

std::string FtpScript::Output() const { return ReadAll(outputFd_); }

std::string FtpScript::NewOutputLines() {
  std::string text;
  char block[8192];
  // At least one whole line, however long, unless the output ends first.
  for (auto at = static_cast<off_t>(outputRead_);;) {
    const ssize_t got = pread(outputFd_, block, sizeof block, at);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    text.append(block, static_cast<std::size_t>(got));
    at += got;
    if (text.size() >= kBlock && text.find('\n') != std::string::npos) break;
  }
  // A line still being written is left for the next call.
  text.erase(text.rfind('\n') == std::string::npos ? 0 : text.rfind('\n') + 1);
  outputRead_ += static_cast<long long>(text.size());
  return text;
}

}  // namespace tessarin
