/*
 * Cleans up when a terminating signal arrives: the handler stops the registered child, removes the
 * registered paths and lets the signal end the program. Registrations sit in static slots that the
 * handler reads, so RemoveOnTermination changes them only while the signals are blocked.
 */
#include "platform/termination.h"

#include <limits.h>
#include <unistd.h>

#include <cstring>

namespace tessarin {
namespace {

constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP};
constexpr int kSlots = 8;

struct Slot {
  char path[PATH_MAX];
  volatile sig_atomic_t used;
};

// The only state a signal handler may touch.
Slot gSlots[kSlots];
volatile sig_atomic_t gChild = 0;

void OnTermination(int signal) {
  // A command-line FTP client may take SIGINT as "abort this transfer" and carry on.
  if (gChild > 0) kill(static_cast<pid_t>(gChild), SIGTERM);
  for (int i = kSlots - 1; i >= 0; --i) {
    if (!gSlots[i].used) continue;
    // unlink fails on a directory, which rmdir then removes if it is empty.
    if (unlink(gSlots[i].path) != 0) rmdir(gSlots[i].path);
  }
  struct sigaction fallback {};
  fallback.sa_handler = SIG_DFL;
  sigemptyset(&fallback.sa_mask);
  sigaction(signal, &fallback, nullptr);
  sigset_t only;
  sigemptyset(&only);
  sigaddset(&only, signal);
  // The signal is blocked while its own handler runs, so it must be unblocked for raise to end the
  // program here, by the default action restored above.
  sigprocmask(SIG_UNBLOCK, &only, nullptr);
  raise(signal);
}

}  // namespace

void InstallTerminationHandlers() {
  for (const int signal : kSignals) {
    struct sigaction current {};
    if (sigaction(signal, nullptr, &current) != 0 || current.sa_handler == SIG_IGN) continue;
    struct sigaction handler {};
    handler.sa_handler = OnTermination;
    sigemptyset(&handler.sa_mask);
    // Blocking all three keeps a second signal from interrupting the cleanup.
    for (const int other : kSignals) sigaddset(&handler.sa_mask, other);
    sigaction(signal, &handler, nullptr);
  }
}

TerminationSignalsBlocked::TerminationSignalsBlocked() {
  sigset_t block;
  sigemptyset(&block);
  for (const int signal : kSignals) sigaddset(&block, signal);
  sigprocmask(SIG_BLOCK, &block, &previous_);
}

TerminationSignalsBlocked::~TerminationSignalsBlocked() { sigprocmask(SIG_SETMASK, &previous_, nullptr); }

RemoveOnTermination::RemoveOnTermination(const std::string& path) {
  if (path.empty() || path.size() >= PATH_MAX) return;
  const TerminationSignalsBlocked blocked;
  // Newest last, so the handler, walking from the end, removes files before their directory.
  int free = -1;
  // The walk stops at the last used slot, so gaps below it are not reused: with slots 0 and 2
  // used, 3 is taken. If slot 7 is used, registration fails even when lower slots are free.
  for (int i = kSlots - 1; i >= 0 && !gSlots[i].used; --i) free = i;
  if (free < 0) return;
  std::memcpy(gSlots[free].path, path.c_str(), path.size() + 1);
  gSlots[free].used = 1;
  slot_ = free;
}

RemoveOnTermination::~RemoveOnTermination() {
  if (slot_ < 0) return;
  const TerminationSignalsBlocked blocked;
  gSlots[slot_].used = 0;
}

void SetChildToStopOnTermination(pid_t child) { gChild = child; }

}  // namespace tessarin
