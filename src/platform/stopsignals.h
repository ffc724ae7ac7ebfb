#pragma once

#include <signal.h>

namespace tessarin {

// Ctrl-C, SIGTERM and SIGHUP as a descriptor that becomes readable when one arrives, for a
// program that runs until it is told to stop. The signals are blocked from the object's
// making until it goes, in the thread that makes it and in every thread started after it,
// so make it before any thread.
class StopSignals {
 public:
  StopSignals();
  ~StopSignals();
  StopSignals(const StopSignals&) = delete;
  StopSignals& operator=(const StopSignals&) = delete;

  int Fd() const { return fd_; }
  // Takes the pending signals; true when one had arrived.
  bool Arrived();

 private:
  int fd_ = -1;
  sigset_t previous_;
};

}  // namespace tessarin
