#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace tessarin {

// A started program that ended with an error within the first moments after its start.
struct EarlyExit {
  std::string program;
  bool signalled = false;  // ended by a signal rather than by exiting
  int code = 0;            // the exit code, or the signal's number
  bool operator==(const EarlyExit&) const = default;
};

// Starts a program on one file without waiting for it. The editors and previewers go
// through this, so tests can record the starts instead of launching anything.
class ProgramStarter {
 public:
  virtual ~ProgramStarter() = default;
  // Starts `program` (a native path) with `argument` as its one argument; false when it
  // could not be started.
  virtual bool Start(const std::string& program, const std::string& argument) = 0;
  // The started programs found, without waiting, to have ended at once with an error
  // since the last call; each is reported once.
  virtual std::vector<EarlyExit> TakeEarlyExits() { return {}; }
  // True while a started program is still watched for ending at once.
  virtual bool Watching() const { return false; }
};

// The program a bare name (one without "/") names: the first regular file of that name that
// may be executed in a folder of PATH (or of the system's default path when PATH is not set);
// empty when there is none. Folders given relatively, and empty entries, which would mean
// the current folder, are passed over.
std::string ProgramOnPath(const std::string& name);

// Starts the program as its own process and leaves it running: in a new session, with
// standard input from /dev/null and no other descriptor of this process, never through
// a shell and never searched for along PATH. The program is the grandchild of this
// process, so no zombie stays behind when it ends. Missing programs, files that are not
// executable and files that are not programs all count as not started. For kEarlyExitWindow
// after the start a watcher process waits for the program, so that one ending at once with
// an error (an editor refusing the file, a missing display) can be reported.
class DetachedStarter final : public ProgramStarter {
 public:
  static constexpr int kEarlyExitWindowMs = 400;

  DetachedStarter() = default;
  DetachedStarter(const DetachedStarter&) = delete;
  DetachedStarter& operator=(const DetachedStarter&) = delete;
  ~DetachedStarter() override;

  bool Start(const std::string& program, const std::string& argument) override;
  std::vector<EarlyExit> TakeEarlyExits() override;
  bool Watching() const override { return !watches_.empty(); }

 private:
  // The watcher of one started program and the read end of the pipe it reports through.
  struct Watch {
    std::string program;
    pid_t watcher = -1;
    int fd = -1;
  };
  std::vector<Watch> watches_;
};

}  // namespace tessarin
