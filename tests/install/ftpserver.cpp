#include "install/ftpserver.h"

#include <crypt.h>
#include <signal.h>
#include <unistd.h>

#include <filesystem>
#include <utility>
#include <vector>

#include "install/serverprocess.h"

namespace tessarin::testing_support {
namespace {

constexpr const char* kServer = "/usr/sbin/pure-ftpd";
constexpr const char* kPasswordTool = "/usr/bin/pure-pw";
constexpr const char* kOpenssl = "/usr/bin/openssl";
constexpr uid_t kUserId = 65534;  // nobody: the server turns away system accounts

}  // namespace

std::string FtpServer::Unavailable() {
  if (geteuid() != 0) return "the FTP server runs as root only";
  if (access(kServer, X_OK) != 0) return std::string(kServer) + " is not installed";
  if (access(kPasswordTool, X_OK) != 0) return std::string(kPasswordTool) + " is not installed";
  return {};
}

FtpServer::FtpServer(const std::string& baseDir, const std::string& user, const std::string& password,
                     Tls tls, std::vector<std::string> options)
    : tls_(tls), baseDir_(baseDir), options_(std::move(options)) {
  error_ = Unavailable();
  if (!error_.empty()) return;
  if (tls_ != Tls::Off && access(kOpenssl, X_OK) != 0) {
    error_ = std::string(kOpenssl) + " is not installed";
    return;
  }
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
  // The user line is written here rather than by pure-pw, whose memory-hard hash makes every
  // login cost the server a second or more of processor time: the tests log in hundreds of
  // times, often over several connections at once. A SHA-512 crypt hash is read by the same
  // server code.
  crypt_data data{};
  const char* hash = crypt_r(password.c_str(), "$6$tessarintest$", &data);
  if (hash == nullptr || hash[0] != '$') {
    error_ = "cannot hash the FTP user's password";
    return false;
  }
  const std::string id = std::to_string(kUserId);
  const std::string users = baseDir + "/pureftpd.passwd";
  WriteFile(users, user + ":" + hash + ":" + id + ":" + id + "::" + home_ + "/./::::::::::::\n");
  if (RunWithInput({kPasswordTool, "mkdb", baseDir + "/pureftpd.pdb", "-f", users}, "/dev/null") != 0) {
    error_ = "pure-pw could not make the FTP user";
    return false;
  }
  return true;
}

bool FtpServer::Start(const std::string& baseDir) {
  if (port_ == 0) port_ = FreePort();
  std::vector<std::string> argv = {
      kServer,      "-S", "127.0.0.1," + std::to_string(port_), "-l", "puredb:" + baseDir + "/pureftpd.pdb",
      "-E",  // no anonymous logins
      "-A",  // every user is kept inside the home directory
      "-H",  // no host name look-ups
      "-p",
      "40000:59999"  // passive data ports
  };
  argv.insert(argv.end(), options_.begin(), options_.end());
  if (tls_ != Tls::Off) {
    // A self-signed certificate for 127.0.0.1, key and certificate in one file.
    const std::string pem = baseDir + "/server.pem";
    if (RunWithInput({kOpenssl, "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "2", "-subj",
                      "/CN=127.0.0.1", "-keyout", pem, "-out", baseDir + "/cert.pem"},
                     "/dev/null") != 0) {
      error_ = "openssl could not make a certificate";
      return false;
    }
    WriteFile(pem, ReadFile(pem) + ReadFile(baseDir + "/cert.pem"));
    argv.insert(argv.end(), {"-2", pem, "-Y", tls_ == Tls::Offered ? "1" : "2"});
  }
  pid_ = StartServer(argv, baseDir + "/server.log", port_, error_);
  return error_.empty();
}

void FtpServer::Stop() {
  StopServer(pid_);
  pid_ = -1;
}

int FtpServer::SignalSessions(int signal) const {
  // The server serves each session in a child process of its own.
  return SignalDescendants(pid_, signal);
}

void FtpServer::Kill() {
  if (pid_ <= 0) return;
  // Held still first, so that it starts no session while the others are ended.
  kill(pid_, SIGSTOP);
  SignalSessions(SIGKILL);
  kill(-pid_, SIGKILL);
}

bool FtpServer::Restart() {
  Stop();
  error_.clear();
  return Start(baseDir_);
}

std::string FtpServer::MakeDir(const std::string& name) const {
  const std::string path = home_ + "/" + name;
  std::filesystem::create_directories(path);
  // Only the last directory of the path changes owner: for "a/b" with no "a" yet, "a" stays with
  // root.
  if (chown(path.c_str(), kUserId, kUserId) != 0) return {};
  return path;
}

}  // namespace tessarin::testing_support
