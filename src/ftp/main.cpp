// tessarin-ftp: runs the system's command-line FTP client on a command script, the way
// installation expects an FTP program to behave: "tessarin-ftp -n -i -v -s:FILE" feeds the
// commands of FILE to the client and ends with the client's exit status.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "ftp/ftpadapter.h"

namespace {

constexpr const char* kClient = "ftp";

int Fail(const std::string& what) {
  std::fprintf(stderr, "tessarin-ftp: %s\n", what.c_str());
  return 1;
}

// Writes the whole text, stopping early only when the client has gone.
void WriteAll(int fd, const std::string& text) {
  std::size_t done = 0;
  while (done < text.size()) {
    const ssize_t written = write(fd, text.data() + done, text.size() - done);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return;
    done += static_cast<std::size_t>(written);
  }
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

  std::ifstream file(call.script, std::ios::binary);
  if (!file) return Fail("cannot read " + call.script);
  const std::string script((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());

  int pipeFds[2];
  if (pipe(pipeFds) != 0) return Fail(std::strerror(errno));
  // A client that ends before reading everything must not take the adapter with it.
  signal(SIGPIPE, SIG_IGN);
  const pid_t pid = fork();
  if (pid < 0) return Fail(std::strerror(errno));
  if (pid == 0) {
    signal(SIGPIPE, SIG_DFL);
    close(pipeFds[1]);
    if (dup2(pipeFds[0], STDIN_FILENO) < 0) _exit(127);
    close(pipeFds[0]);
    std::vector<char*> clientArgv;
    clientArgv.push_back(const_cast<char*>(kClient));
    for (const std::string& arg : call.clientArgs) clientArgv.push_back(const_cast<char*>(arg.c_str()));
    clientArgv.push_back(nullptr);
    execvp(kClient, clientArgv.data());
    std::fprintf(stderr, "tessarin-ftp: cannot start %s: %s\n", kClient, std::strerror(errno));
    _exit(127);
  }
  close(pipeFds[0]);
  WriteAll(pipeFds[1], tessarin::ScriptForClient(script));
  close(pipeFds[1]);

  int status = 0;
  while (waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return Fail(std::strerror(errno));
  }
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  return 128 + (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
}
