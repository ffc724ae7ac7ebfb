#include "install/ftpserver.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <thread>
#include <vector>

#include "support/treefiles.h"

namespace tessarin::testing_support {
namespace {

constexpr const char* kServer = "/usr/sbin/pure-ftpd";
constexpr const char* kPasswordTool = "/usr/bin/pure-pw";
constexpr uid_t kUserId = 65534;  // nobody: the server turns away system accounts

sockaddr_in Loopback(int port) {
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = htons(static_cast<uint16_t>(port));
  return address;
}

// A port on 127.0.0.1 that nothing listens on just now.
int FreePort() {
  const int sock = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address = Loopback(0);
  socklen_t size = sizeof address;
  int port = 0;
  if (bind(sock, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
      getsockname(sock, reinterpret_cast<sockaddr*>(&address), &size) == 0) {
    port = ntohs(address.sin_port);
  }
  close(sock);
  return port;
}

bool Accepts(int port) {
  const int sock = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  const sockaddr_in address = Loopback(port);
  const bool connected = connect(sock, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
  close(sock);
  return connected;
}

// Runs a program with its standard input read from a file and its output discarded.
int RunWithInput(const std::vector<std::string>& argv, const std::string& input) {
  const pid_t pid = fork();
  if (pid == 0) {
    const int in = open(input.c_str(), O_RDONLY);
    const int out = open("/dev/null", O_WRONLY);
    if (in < 0 || out < 0 || dup2(in, 0) < 0 || dup2(out, 1) < 0 || dup2(out, 2) < 0) _exit(126);
    std::vector<char*> args;
    for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);
    execv(args[0], args.data());
    _exit(127);
  }
  int status = 0;
  if (pid < 0 || waitpid(pid, &status, 0) < 0) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

std::string FtpServer::Unavailable() {
  if (geteuid() != 0) return "the FTP server runs as root only";
  if (access(kServer, X_OK) != 0) return std::string(kServer) + " is not installed";
  if (access(kPasswordTool, X_OK) != 0) return std::string(kPasswordTool) + " is not installed";
  return {};
}

FtpServer::FtpServer(const std::string& baseDir, const std::string& user, const std::string& password) {
  error_ = Unavailable();
  if (!error_.empty()) return;
  // The user's sessions run as nobody, which must be able to reach its home.
  std::filesystem::permissions(baseDir, std::filesystem::perms(0711));
  home_ = baseDir + "/home";
  std::filesystem::create_directories(home_);
  if (chown(home_.c_str(), kUserId, kUserId) != 0) {
    error_ = "cannot hand the home directory to the FTP user";
    return;
  }
  if (MakeUser(baseDir, user, password)) Start(baseDir);
}

FtpServer::~FtpServer() { Stop(); }

bool FtpServer::MakeUser(const std::string& baseDir, const std::string& user, const std::string& password) {
  const std::string answers = baseDir + "/password.in";
  const std::string users = baseDir + "/pureftpd.passwd";
  const std::string id = std::to_string(kUserId);
  WriteFile(answers, password + "\n" + password + "\n");
  const int added =
      RunWithInput({kPasswordTool, "useradd", user, "-u", id, "-g", id, "-d", home_, "-f", users}, answers);
  std::filesystem::remove(answers);
  if (added != 0 ||
      RunWithInput({kPasswordTool, "mkdb", baseDir + "/pureftpd.pdb", "-f", users}, "/dev/null") != 0) {
    error_ = "pure-pw could not make the FTP user";
    return false;
  }
  return true;
}

bool FtpServer::Start(const std::string& baseDir) {
  port_ = FreePort();
  const std::vector<std::string> argv = {
      kServer,      "-S", "127.0.0.1," + std::to_string(port_), "-l", "puredb:" + baseDir + "/pureftpd.pdb",
      "-E",  // no anonymous logins
      "-A",  // every user is kept inside the home directory
      "-H",  // no host name look-ups
      "-p",
      "40000:59999"  // passive data ports
  };
  const std::string log = baseDir + "/server.log";
  pid_ = fork();
  if (pid_ == 0) {
    setpgid(0, 0);
    // Never outlive the test, even when it crashes.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    const int out = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (out < 0 || dup2(out, 1) < 0 || dup2(out, 2) < 0) _exit(126);
    std::vector<char*> args;
    for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);
    execv(kServer, args.data());
    _exit(127);
  }
  if (pid_ < 0) {
    error_ = "cannot start the FTP server";
    return false;
  }
  setpgid(pid_, pid_);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
  while (std::chrono::steady_clock::now() < deadline) {
    if (Accepts(port_)) return true;
    int status = 0;
    if (waitpid(pid_, &status, WNOHANG) == pid_) {
      pid_ = -1;
      error_ = "the FTP server stopped at once: " + ReadFile(log);
      return false;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  error_ = "the FTP server did not accept connections: " + ReadFile(log);
  return false;
}

void FtpServer::Stop() {
  if (pid_ <= 0) return;
  kill(-pid_, SIGTERM);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  int status = 0;
  while (waitpid(pid_, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > deadline) {
      kill(-pid_, SIGKILL);
      waitpid(pid_, &status, 0);
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  // Sessions the server forked share its process group; none may stay behind.
  kill(-pid_, SIGKILL);
  pid_ = -1;
}

std::string FtpServer::MakeDir(const std::string& name) const {
  const std::string path = home_ + "/" + name;
  std::filesystem::create_directories(path);
  if (chown(path.c_str(), kUserId, kUserId) != 0) return {};
  return path;
}

}  // namespace tessarin::testing_support
