#pragma once

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "platform/termination.h"

namespace tessarin {

// The FTP command script "ftp.tmp". It holds the site's FTP password, so it lives in a
// fresh directory that only the current user may enter (0700), is itself readable and
// writable by that user only (0600), and is removed together with its directory when the
// script object goes, whatever path the installation took, and also when a terminating
// signal ends the program (platform/termination.h).
class FtpScript {
 public:
  static constexpr const char* kFileName = "ftp.tmp";
  // Where the FTP program's error output goes, beside the script.
  static constexpr const char* kErrorFileName = "ftp.err";

  // Makes the directory and the empty script; nullptr when either cannot be made.
  static std::unique_ptr<FtpScript> Create();
  ~FtpScript();
  FtpScript(const FtpScript&) = delete;
  FtpScript& operator=(const FtpScript&) = delete;

  // The private directory, where the FTP program runs so that it finds "ftp.tmp".
  const std::string& Dir() const { return dir_; }
  std::string Path() const { return dir_ + "/" + kFileName; }
  std::string ErrorPath() const { return dir_ + "/" + kErrorFileName; }

  // Appends a line ended by CR LF.
  void WriteLine(const std::string& line);
  // Finishes writing; false when any line could not be written.
  bool Close();
  // Deletes the script and its directory now; false when that failed.
  bool Remove();

 private:
  FtpScript(std::string dir, std::vector<std::unique_ptr<RemoveOnTermination>> onSignal, std::FILE* file)
      : dir_(std::move(dir)), onSignal_(std::move(onSignal)), file_(file) {}

  std::string dir_;
  std::vector<std::unique_ptr<RemoveOnTermination>> onSignal_;  // the directory first, then its files
  std::FILE* file_;
  bool writeFailed_ = false;
  bool removed_ = false;
};

}  // namespace tessarin
