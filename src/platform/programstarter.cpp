#include "platform/programstarter.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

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

}  // namespace

bool DetachedStarter::Start(const std::string& program, const std::string& argument) {
  if (program.empty()) return false;
  // Everything the children use is made before forking: after fork in a program with
  // threads only async-signal-safe calls are allowed.
  char* const argv[] = {const_cast<char*>(program.c_str()), const_cast<char*>(argument.c_str()), nullptr};
  const int fdLimit = DescriptorLimit();
  int report[2];
  if (pipe2(report, O_CLOEXEC) != 0) return false;

  const pid_t middle = fork();
  if (middle < 0) {
    close(report[0]);
    close(report[1]);
    return false;
  }
  if (middle == 0) {
    close(report[0]);
    // With a standard descriptor closed the pipe may have taken its number.
    if (report[1] <= STDERR_FILENO) report[1] = fcntl(report[1], F_DUPFD_CLOEXEC, STDERR_FILENO + 1);
    const pid_t programPid = fork();
    if (programPid < 0) Fail(report[1]);
    if (programPid == 0) BecomeProgram(program.c_str(), argv, report[1], fdLimit);
    _exit(0);
  }

  close(report[1]);
  int status = 0;
  while (waitpid(middle, &status, 0) < 0 && errno == EINTR) {
  }
  // The write end closes when the program has started (close-on-exec) or has failed;
  // an error number in the pipe means it failed.
  int error = 0;
  ssize_t got = 0;
  do {
    got = read(report[0], &error, sizeof error);
  } while (got < 0 && errno == EINTR);
  close(report[0]);
  return got == 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace tessarin
