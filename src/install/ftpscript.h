#pragma once

#include <memory>
#include <string>

namespace tessarin {

// The FTP command script. It holds the site's FTP password, so it never lies in a file: it
// is kept in an anonymous memory file that only this process and the FTP program it starts
// can reach, and that is gone once both have ended, however they end (a crash or kill -9
// included). The FTP program gets it as descriptor 3 and reads it by the name /dev/fd/3;
// its error output goes into a second such memory file.
class FtpScript {
 public:
  // The descriptor and the name under which the FTP program finds the script.
  static constexpr int kProgramFd = 3;
  static constexpr const char* kProgramPath = "/dev/fd/3";

  // Makes the two memory files, and first removes the private folders that earlier
  // versions kept the script in ("tessarin-ftp-XXXXXX" in the temporary directory, owned by
  // this user), which a crash could leave behind with the password inside. nullptr when the
  // memory files cannot be made.
  static std::unique_ptr<FtpScript> Create();
  ~FtpScript();
  FtpScript(const FtpScript&) = delete;
  FtpScript& operator=(const FtpScript&) = delete;

  // Appends a line ended by CR LF; the lines go into the script's memory file a block at a
  // time, so the script is never held whole.
  void WriteLine(const std::string& line);
  // Puts the lines still held into the script's memory file; false when a write failed.
  bool Close();
  // The script's and the error output's descriptors, for the FTP program.
  int Fd() const { return fd_; }
  int ErrorFd() const { return errorFd_; }
  // What the FTP program wrote to its error output.
  std::string Errors() const;
  // A third memory file, for the FTP program's standard output: a listing, or the lines that
  // confirm each transfer.
  int OutputFd() const { return outputFd_; }
  std::string Output() const;
  // The whole lines of the standard output written since the last call, while it runs, about
  // a block at a time: empty once there are no more.
  std::string NewOutputLines();

 private:
  FtpScript(int fd, int errorFd, int outputFd) : fd_(fd), errorFd_(errorFd), outputFd_(outputFd) {}
  void WriteHeld();

  int fd_;
  int errorFd_;
  int outputFd_;
  long long outputRead_ = 0;  // NewOutputLines has given the output up to here
  std::string lines_;         // the lines not yet in the memory file
  bool writeFailed_ = false;
  bool closed_ = false;
};

// Removes every "tessarin-ftp-XXXXXX" folder that this user owns directly in `tempDir`.
void SweepOldScriptFolders(const std::string& tempDir);

}  // namespace tessarin
