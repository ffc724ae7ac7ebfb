#pragma once

#include <string>

namespace tessarin {

// Starts a program on one file without waiting for it. The editors and previewers go
// through this, so tests can record the starts instead of launching anything.
class ProgramStarter {
 public:
  virtual ~ProgramStarter() = default;
  // Starts `program` (a native path) with `argument` as its one argument; false when it
  // could not be started.
  virtual bool Start(const std::string& program, const std::string& argument) = 0;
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
// executable and files that are not programs all count as not started.
class DetachedStarter final : public ProgramStarter {
 public:
  bool Start(const std::string& program, const std::string& argument) override;
};

}  // namespace tessarin
