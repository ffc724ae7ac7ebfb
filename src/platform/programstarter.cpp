#include "platform/programstarter.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <ctime>

namespace tessarin {

std::string ProgramOnPath(const std::string& name) {
  std::string folders;
  if (const char* path = std::getenv("PATH")) {
    folders = path;
  } else {
    folders.resize(confstr(_CS_PATH, nullptr, 0));
    if (!folders.empty()) {
      confstr(_CS_PATH, folders.data(), folders.size());
      folders.pop_back();
    }
  }
  std::size_t start = 0;
  while (start <= folders.size()) {
    std::size_t end = folders.find(':', start);
    if (end == std::string::npos) end = folders.size();
    const std::string folder = folders.substr(start, end - start);
    start = end + 1;
    if (folder.empty() || folder.front() != '/') continue;
    const std::string candidate = folder + "/" + name;
    struct stat info {};
    if (stat(candidate.c_str(), &info) == 0 && S_ISREG(info.st_mode) && access(candidate.c_str(), X_OK) == 0)
      return candidate;
  }
  return {};
}

namespace {

// Reports errno through the pipe and ends the child; only async-signal-safe calls.
[[noreturn]] void Fail(int reportFd) {
  const int error = errno;
  [[maybe_unused]] const ssize_t sent = write(reportFd, &error, sizeof error);
  _exit(127);
}

// Closes every descriptor from `from` on, except `keep` (which lies above `from`).
void CloseFrom(int from, int keep, int limit) {
  const bool below = keep == from || close_range(from, keep - 1, 0) == 0;
  if (below && close_range(keep + 1, ~0U, 0) == 0) return;
  for (int fd = from; fd < limit; ++fd) {
    if (fd != keep) close(fd);
  }
}

// The grandchild: a new session, /dev/null as input, no inherited descriptors besides
// the standard output and error, then the program itself.
[[noreturn]] void BecomeProgram(const char* program, char* const argv[], int reportFd, int fdLimit) {
  if (setsid() < 0) Fail(reportFd);
  const int devNull = open("/dev/null", O_RDONLY);
  if (devNull < 0 || dup2(devNull, STDIN_FILENO) < 0) Fail(reportFd);
  CloseFrom(STDERR_FILENO + 1, reportFd, fdLimit);
  sigset_t none;
  sigemptyset(&none);
  sigprocmask(SIG_SETMASK, &none, nullptr);
  execv(program, argv);
  Fail(reportFd);
}

int DescriptorLimit() {
  rlimit limit{};
  if (getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY || limit.rlim_cur > 65536) {
    return 65536;
  }
  return static_cast<int>(limit.rlim_cur);
}

// The watcher: waits up to the early-exit window for the program and sends its wait
// status through exitFd when it ended within it; silent when it is still running, and
// then the program is left to init. Only async-signal-safe calls.
[[noreturn]] void WatchProgram(pid_t programPid, int exitFd) {
  constexpr int kStepMs = 10;
  const timespec step{0, kStepMs * 1000L * 1000L};
  for (int waited = 0; waited <= DetachedStarter::kEarlyExitWindowMs; waited += kStepMs) {
    int status = 0;
    const pid_t ended = waitpid(programPid, &status, WNOHANG);
    if (ended == programPid) {
      [[maybe_unused]] const ssize_t sent = write(exitFd, &status, sizeof status);
      _exit(0);
    }
    if (ended < 0 && errno != EINTR) break;
    nanosleep(&step, nullptr);
  }
  _exit(0);
}

// Moves a pipe end that took a standard descriptor's number above them.
int AboveStandard(int fd) { return fd <= STDERR_FILENO ? fcntl(fd, F_DUPFD_CLOEXEC, STDERR_FILENO + 1) : fd; }

void Reap(pid_t pid) {
  while (waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
  }
}

}  // namespace

DetachedStarter::~DetachedStarter() {
  for (const Watch& watch : watches_) {
    close(watch.fd);
    Reap(watch.watcher);
  }
}

std::vector<EarlyExit> DetachedStarter::TakeEarlyExits() {
  std::vector<EarlyExit> exits;
  std::vector<Watch> open;
  for (Watch& watch : watches_) {
    int status = 0;
    const ssize_t got = read(watch.fd, &status, sizeof status);
    if (got < 0 && (errno == EAGAIN || errno == EINTR)) {
      open.push_back(std::move(watch));
      continue;
    }
    if (got == static_cast<ssize_t>(sizeof status)) {
      if (WIFSIGNALED(status)) exits.push_back({watch.program, true, WTERMSIG(status)});
      if (WIFEXITED(status) && WEXITSTATUS(status) != 0)
        exits.push_back({watch.program, false, WEXITSTATUS(status)});
    }
    close(watch.fd);
    Reap(watch.watcher);
  }
  watches_ = std::move(open);
  return exits;
}

bool DetachedStarter::Start(const std::string& program, const std::string& argument) {
  if (program.empty()) return false;
  // Everything the children use is made before forking: after fork in a program with
  // threads only async-signal-safe calls are allowed.
  char* const argv[] = {const_cast<char*>(program.c_str()), const_cast<char*>(argument.c_str()), nullptr};
  const int fdLimit = DescriptorLimit();
  int report[2];
  if (pipe2(report, O_CLOEXEC) != 0) return false;
  int exits[2];
  if (pipe2(exits, O_CLOEXEC | O_NONBLOCK) != 0) {
    close(report[0]);
    close(report[1]);
    return false;
  }

  const pid_t watcher = fork();
  if (watcher < 0) {
    for (const int fd : {report[0], report[1], exits[0], exits[1]}) close(fd);
    return false;
  }
  if (watcher == 0) {
    close(report[0]);
    close(exits[0]);
    // With a standard descriptor closed a pipe may have taken its number.
    report[1] = AboveStandard(report[1]);
    exits[1] = AboveStandard(exits[1]);
    const pid_t programPid = fork();
    if (programPid < 0) Fail(report[1]);
    if (programPid == 0) BecomeProgram(program.c_str(), argv, report[1], fdLimit);
    close(report[1]);
    WatchProgram(programPid, exits[1]);
  }

  close(report[1]);
  close(exits[1]);
  // The write ends close when the program has started (close-on-exec) or has failed;
  // an error number in the pipe means it failed.
  int error = 0;
  ssize_t got = 0;
  do {
    got = read(report[0], &error, sizeof error);
  } while (got < 0 && errno == EINTR);
  close(report[0]);
  if (got != 0) {
    // The watcher ends at once when the program never ran.
    Reap(watcher);
    close(exits[0]);
    return false;
  }
  watches_.push_back({program, watcher, exits[0]});
  return true;
}

}  // namespace tessarin
