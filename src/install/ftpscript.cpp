/*
 * Keeps one command script in a private temporary directory from its creation to its removal.
 * Create returns an object only when the directory, the signal registrations and the open file all
 * exist; otherwise it undoes what it made. Write errors are remembered in writeFailed_ and
 * reported by Close.
 */
#include "install/ftpscript.h"

#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <vector>

namespace tessarin {

std::unique_ptr<FtpScript> FtpScript::Create() {
  // Held until Create returns, so it spans the moment when the directory exists but is not
  // registered yet.
  const TerminationSignalsBlocked blocked;
  std::error_code error;
  const std::filesystem::path base = std::filesystem::temp_directory_path(error);
  if (error) return nullptr;
  std::string pattern = (base / "tessarin-ftp-XXXXXX").string();
  // mkdtemp writes the chosen name over the X characters, so it needs a writable buffer ended by a
  // null character.
  std::vector<char> buffer(pattern.begin(), pattern.end());
  buffer.push_back('\0');
  // mkdtemp makes the directory with mode 0700 under a name nobody could have chosen.
  if (mkdtemp(buffer.data()) == nullptr) return nullptr;
  std::string dir(buffer.data());
  const std::string path = dir + "/" + kFileName;
  std::vector<std::unique_ptr<RemoveOnTermination>> onSignal;
  for (const std::string& made : {dir, path, dir + "/" + kErrorFileName}) {
    onSignal.push_back(std::make_unique<RemoveOnTermination>(made));
    if (!onSignal.back()->Registered()) {
      std::filesystem::remove_all(dir, error);
      return nullptr;
    }
  }

  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  std::FILE* file = fd < 0 ? nullptr : fdopen(fd, "wb");
  if (file == nullptr) {
    // When fdopen fails, the descriptor still belongs to this function.
    if (fd >= 0) close(fd);
    std::filesystem::remove_all(dir, error);
    return nullptr;
  }
  return std::unique_ptr<FtpScript>(new FtpScript(std::move(dir), std::move(onSignal), file));
}

// Members are destroyed after this body, so the registrations outlast the removal.
FtpScript::~FtpScript() { Remove(); }

void FtpScript::WriteLine(const std::string& line) {
  if (file_ == nullptr) {
    // A line written after Close is lost and makes later calls of Close return false.
    writeFailed_ = true;
    return;
  }
  const std::string text = line + "\r\n";
  if (std::fwrite(text.data(), 1, text.size(), file_) != text.size()) writeFailed_ = true;
}

bool FtpScript::Close() {
  if (file_ != nullptr) {
    // fclose writes out what is still buffered, so a full disk may show only here.
    if (std::fclose(file_) != 0) writeFailed_ = true;
    file_ = nullptr;
  }
  return !writeFailed_;
}

bool FtpScript::Remove() {
  Close();
  if (removed_) return true;
  std::error_code error;
  std::filesystem::remove_all(dir_, error);
  removed_ = !error && !std::filesystem::exists(dir_, error) && !error;
  return removed_;
}

}  // namespace tessarin
