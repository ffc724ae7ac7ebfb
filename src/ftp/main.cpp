// tessarin-ftp: runs the system's command-line FTP client on a command script, the way
// installation expects an FTP program to behave: "tessarin-ftp -n -i -v -s:FILE" checks
// every line of FILE strictly, feeds the commands to the client, passes the client's
// output on, and ends with status 1, printing the failing lines on its error output, when
// any command failed.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "ftp/ftpadapter.h"
#include "ftp/ftpcommands.h"
#include "platform/filebytes.h"
#include "platform/termination.h"

namespace {

constexpr const char* kClient = "ftp";

int Fail(const std::string& what) {
  std::fprintf(stderr, "tessarin-ftp: %s\n", what.c_str());
  return 1;
}

pid_t StartClient(const std::vector<std::string>& args, int input, int output) {
  const tessarin::TerminationSignalsBlocked blocked;
  const pid_t pid = fork();
  if (pid != 0) {
    if (pid > 0) tessarin::SetChildToStopOnTermination(pid);
    return pid;
  }
  signal(SIGPIPE, SIG_DFL);
  for (const int sig : {SIGINT, SIGTERM, SIGHUP}) signal(sig, SIG_DFL);
  sigprocmask(SIG_SETMASK, &blocked.Previous(), nullptr);
  if (dup2(input, STDIN_FILENO) < 0 || dup2(output, STDOUT_FILENO) < 0 || dup2(output, STDERR_FILENO) < 0)
    _exit(127);
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(kClient));
  for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  execvp(kClient, argv.data());
  std::fprintf(stderr, "tessarin-ftp: cannot start %s: %s\n", kClient, std::strerror(errno));
  _exit(127);
}

// Feeds the script to the client while reading everything it says, so neither side can
// block the other; what it says is passed on to standard output and returned.
std::string Converse(int toClient, int fromClient, const std::string& script) {
  std::string output;
  std::size_t sent = 0;
  fcntl(toClient, F_SETFL, O_NONBLOCK);
  if (script.empty()) {
    close(toClient);
    toClient = -1;
  }
  for (;;) {
    pollfd fds[2] = {{fromClient, POLLIN, 0}, {toClient, POLLOUT, 0}};
    if (poll(fds, toClient >= 0 ? 2 : 1, -1) < 0) {
      if (errno == EINTR) continue;
      break;
    }
    if (toClient >= 0 && (fds[1].revents & (POLLOUT | POLLERR | POLLHUP))) {
      const ssize_t written = write(toClient, script.data() + sent, script.size() - sent);
      if (written > 0) sent += static_cast<std::size_t>(written);
      if ((written < 0 && errno != EAGAIN && errno != EINTR) || sent == script.size()) {
        close(toClient);
        toClient = -1;
      }
    }
    if (fds[0].revents & (POLLIN | POLLHUP | POLLERR)) {
      char buffer[4096];
      const ssize_t got = read(fromClient, buffer, sizeof buffer);
      if (got < 0 && errno == EINTR) continue;
      if (got <= 0) break;
      output.append(buffer, static_cast<std::size_t>(got));
      std::fwrite(buffer, 1, static_cast<std::size_t>(got), stdout);
      std::fflush(stdout);
    }
  }
  if (toClient >= 0) close(toClient);
  return output;
}

}  // namespace

int main(int argc, char** argv) {
  const tessarin::FtpAdapterCall call =
      tessarin::ParseFtpAdapterArgs(std::vector<std::string>(argv + 1, argv + argc));
  if (!call.error.empty()) {
    std::fprintf(stderr, "tessarin-ftp: %s\nusage: tessarin-ftp [-n] [-i] [-v] -s:FILE\n",
                 call.error.c_str());
    return 2;
  }

  std::string script;
  if (!tessarin::ReadWholeFile(call.script, script)) return Fail("cannot read " + call.script);
  const tessarin::FtpScriptParse parse = tessarin::ParseFtpScript(script);
  if (!parse.errors.empty()) {
    for (const std::string& error : parse.errors) Fail(call.script + ": " + error);
    return 2;
  }

  tessarin::InstallTerminationHandlers();
  int toClient[2];
  int fromClient[2];
  if (pipe2(toClient, O_CLOEXEC) != 0 || pipe2(fromClient, O_CLOEXEC) != 0) return Fail(std::strerror(errno));
  // A client that ends before reading everything must not take the adapter with it.
  signal(SIGPIPE, SIG_IGN);
  const pid_t pid = StartClient(call.clientArgs, toClient[0], fromClient[1]);
  if (pid < 0) return Fail(std::strerror(errno));
  close(toClient[0]);
  close(fromClient[1]);
  const std::string output = Converse(toClient[1], fromClient[0], tessarin::ScriptForClient(script));
  close(fromClient[0]);

  int status = 0;
  while (waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return Fail(std::strerror(errno));
  }
  tessarin::SetChildToStopOnTermination(0);
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  const int exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : 1;
  const std::vector<std::string> failed = tessarin::FailedClientLines(output);
  for (const std::string& line : failed) std::fprintf(stderr, "%s\n", line.c_str());
  if (exitStatus != 0) return exitStatus;
  return failed.empty() ? 0 : 1;
}
