#pragma once

#include <signal.h>
#include <sys/types.h>

#include <string>

namespace tessarin {

// Ctrl-C, SIGTERM and SIGHUP end the program, but never leave a secret on disk or a child
// program running behind it: the handlers installed here stop the program being waited
// for (RunAndWait) and remove the files registered with RemoveOnTermination, then end the
// program by the same signal. A signal that was ignored when the program started (as
// under nohup) stays ignored.
//
// A signal handler can only reach static storage, so the registrations live in a fixed
// table inside this file; they are made and dropped with the three signals blocked.
void InstallTerminationHandlers();

// Removes `path` (a file, or an empty directory) should the program be ended by one of
// those signals while the object lives. Paths are removed newest first, so a directory
// registered before the files inside it is emptied before it goes. When the table is
// full or the path too long, Registered() is false and the caller must not rely on it.
class RemoveOnTermination {
 public:
  explicit RemoveOnTermination(const std::string& path);
  ~RemoveOnTermination();
  RemoveOnTermination(const RemoveOnTermination&) = delete;
  RemoveOnTermination& operator=(const RemoveOnTermination&) = delete;

  bool Registered() const { return slot_ >= 0; }

 private:
  int slot_ = -1;
};

// Names the child that RunAndWait waits for, so a terminating signal stops it too
// (0: none). Called with the three signals blocked.
void SetChildToStopOnTermination(pid_t child);

// Blocks SIGINT, SIGTERM and SIGHUP for the object's lifetime; the mask it replaced is
// what a spawned child should get.
class TerminationSignalsBlocked {
 public:
  TerminationSignalsBlocked();
  ~TerminationSignalsBlocked();
  TerminationSignalsBlocked(const TerminationSignalsBlocked&) = delete;
  TerminationSignalsBlocked& operator=(const TerminationSignalsBlocked&) = delete;

  const sigset_t& Previous() const { return previous_; }

 private:
  sigset_t previous_;
};

}  // namespace tessarin
