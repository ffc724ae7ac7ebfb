#include "platform/process.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <thread>

#include "platform/termination.h"

extern char** environ;

namespace tessarin {
namespace {

// How often a program that may be stopped is checked on, and how long it gets to end after
// being asked to before it is killed.
constexpr std::chrono::milliseconds kPollInterval(50);
constexpr std::chrono::seconds kStopGrace(5);

// Owns the file actions of one spawn, so every path out of RunAndWait releases them.
class SpawnActions {
 public:
  SpawnActions() { ok_ = posix_spawn_file_actions_init(&actions_) == 0; }
  ~SpawnActions() {
    if (ok_) posix_spawn_file_actions_destroy(&actions_);
  }
  SpawnActions(const SpawnActions&) = delete;
  SpawnActions& operator=(const SpawnActions&) = delete;

  bool Ok() const { return ok_; }
  bool ChangeDir(const std::string& dir) {
    return posix_spawn_file_actions_addchdir_np(&actions_, dir.c_str()) == 0;
  }
  bool ErrorsTo(const std::string& path) {
    return posix_spawn_file_actions_addopen(&actions_, STDERR_FILENO, path.c_str(),
                                            O_WRONLY | O_CREAT | O_TRUNC, 0600) == 0;
  }
  bool Give(const ChildFile& file) {
    return posix_spawn_file_actions_adddup2(&actions_, file.fd, file.as) == 0;
  }
  const posix_spawn_file_actions_t* Get() const { return &actions_; }

 private:
  posix_spawn_file_actions_t actions_;
  bool ok_ = false;
};

// Owns the attributes of one spawn: the child starts with the signal mask given.
class SpawnAttributes {
 public:
  explicit SpawnAttributes(const sigset_t& mask) {
    ok_ = posix_spawnattr_init(&attributes_) == 0;
    if (ok_) {
      ok_ = posix_spawnattr_setsigmask(&attributes_, &mask) == 0 &&
            posix_spawnattr_setflags(&attributes_, POSIX_SPAWN_SETSIGMASK) == 0;
    }
  }
  ~SpawnAttributes() { posix_spawnattr_destroy(&attributes_); }
  SpawnAttributes(const SpawnAttributes&) = delete;
  SpawnAttributes& operator=(const SpawnAttributes&) = delete;

  bool Ok() const { return ok_; }
  const posix_spawnattr_t* Get() const { return &attributes_; }

 private:
  posix_spawnattr_t attributes_;
  bool ok_ = false;
};

// Starts the child with the terminating signals blocked until it is known to their
// handler, so no signal can end this program in between and leave the child running.
int Spawn(const std::string& program, const SpawnActions& actions, char* const* argv) {
  const TerminationSignalsBlocked blocked;
  SpawnAttributes attributes(blocked.Previous());
  if (!attributes.Ok()) return -1;
  pid_t pid = 0;
  if (posix_spawn(&pid, program.c_str(), actions.Get(), attributes.Get(), argv, environ) != 0) return -1;
  SetChildToStopOnTermination(pid);
  return pid;
}

}  // namespace

int RunAndWaitUnless(const std::string& program, const std::vector<std::string>& args,
                     const std::string& workingDir, const std::string& errorFile,
                     const std::function<bool()>& stopNow, const std::vector<ChildFile>& files) {
  if (program.empty()) return -1;
  SpawnActions actions;
  if (!actions.Ok()) return -1;
  if (!workingDir.empty() && !actions.ChangeDir(workingDir)) return -1;
  if (!errorFile.empty() && !actions.ErrorsTo(errorFile)) return -1;
  for (const ChildFile& file : files) {
    if (!actions.Give(file)) return -1;
  }

  std::vector<char*> argv;
  argv.reserve(args.size() + 2);
  argv.push_back(const_cast<char*>(program.c_str()));
  for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);

  const pid_t pid = Spawn(program, actions, argv.data());
  if (pid < 0) return -1;

  // The child is forgotten before it is reaped, so a signal can never reach a process that
  // took over its number.
  bool stopped = false;
  std::chrono::steady_clock::time_point killAt{};
  for (;;) {
    siginfo_t info{};
    const int options = WEXITED | WNOWAIT | (stopNow ? WNOHANG : 0);
    if (waitid(P_PID, static_cast<id_t>(pid), &info, options) < 0) {
      if (errno == EINTR) continue;
      break;
    }
    if (info.si_pid == pid) break;
    const auto now = std::chrono::steady_clock::now();
    if (!stopped && stopNow()) {
      stopped = true;
      kill(pid, SIGTERM);
      killAt = now + kStopGrace;
    } else if (stopped && now > killAt) {
      kill(pid, SIGKILL);
    }
    std::this_thread::sleep_for(kPollInterval);
  }
  {
    const TerminationSignalsBlocked blocked;
    SetChildToStopOnTermination(0);
  }
  int status = 0;
  while (waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return -1;
  }
  if (stopped) return kRunStopped;
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return -1;
}

int RunAndWait(const std::string& program, const std::vector<std::string>& args,
               const std::string& workingDir, const std::string& errorFile) {
  return RunAndWaitUnless(program, args, workingDir, errorFile, nullptr);
}

}  // namespace tessarin
