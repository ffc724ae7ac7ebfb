/*
 * Turns blocked stop signals into reads on a signalfd: the constructor blocks them and opens it,
 * Arrived() drains it, and the destructor closes it before restoring the old mask.
 */
#include "platform/stopsignals.h"

#include <signal.h>
#include <sys/signalfd.h>
#include <unistd.h>

namespace tessarin {
namespace {

sigset_t StopSet() {
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGINT);
  sigaddset(&set, SIGTERM);
  sigaddset(&set, SIGHUP);
  return set;
}

}  // namespace

StopSignals::StopSignals() {
  const sigset_t set = StopSet();
  pthread_sigmask(SIG_BLOCK, &set, &previous_);
  fd_ = signalfd(-1, &set, SFD_NONBLOCK | SFD_CLOEXEC);
}

StopSignals::~StopSignals() {
  if (fd_ >= 0) close(fd_);
  // A stop signal still pending here takes its usual effect once the old mask unblocks it.
  pthread_sigmask(SIG_SETMASK, &previous_, nullptr);
}

bool StopSignals::Arrived() {
  bool arrived = false;
  signalfd_siginfo info{};
  while (fd_ >= 0 && read(fd_, &info, sizeof info) == static_cast<ssize_t>(sizeof info)) arrived = true;
  return arrived;
}

}  // namespace tessarin
