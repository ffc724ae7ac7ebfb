// tessarin-ftp: runs the system's command-line FTP client on a command script, the way
// installation expects an FTP program to behave: "tessarin-ftp -n -i -v -s:FILE" reads
// its commands from FILE and ends with the client's exit status.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "ftp/ftpargs.h"

namespace {

constexpr const char* kClient = "ftp";

int Usage(const std::string& error) {
  std::fprintf(stderr, "tessarin-ftp: %s\nusage: tessarin-ftp [-n] [-i] [-v] -s:FILE\n", error.c_str());
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  const tessarin::FtpAdapterCall call =
      tessarin::ParseFtpAdapterArgs(std::vector<std::string>(argv + 1, argv + argc));
  if (!call.error.empty()) return Usage(call.error);

  const int script = open(call.script.c_str(), O_RDONLY | O_CLOEXEC);
  if (script < 0) {
    std::fprintf(stderr, "tessarin-ftp: cannot read %s: %s\n", call.script.c_str(), std::strerror(errno));
    return 1;
  }
  if (dup2(script, STDIN_FILENO) < 0) {
    std::fprintf(stderr, "tessarin-ftp: %s\n", std::strerror(errno));
    return 1;
  }

  std::vector<char*> clientArgv;
  clientArgv.push_back(const_cast<char*>(kClient));
  for (const std::string& arg : call.clientArgs) clientArgv.push_back(const_cast<char*>(arg.c_str()));
  clientArgv.push_back(nullptr);
  execvp(kClient, clientArgv.data());
  std::fprintf(stderr, "tessarin-ftp: cannot start %s: %s\n", kClient, std::strerror(errno));
  return 127;
}
