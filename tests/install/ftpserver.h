#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace tessarin::testing_support {

// A real FTP server (pure-ftpd) for one test, listening on 127.0.0.1 at a free port, with
// one virtual user whose home is a fresh directory below `baseDir`. The server and every
// process it started are stopped when the object goes, and also when the test process
// dies first. It runs in the foreground as root, so it needs root. With TLS it uses a
// self-signed certificate for 127.0.0.1 that it makes itself.
class FtpServer {
 public:
  enum class Tls { Off, Offered, Required };

  // Why no server can be started here; empty when one can.
  static std::string Unavailable();

  // `options` go to the server's command line besides those it always gets.
  FtpServer(const std::string& baseDir, const std::string& user, const std::string& password,
            Tls tls = Tls::Off, std::vector<std::string> options = {});
  ~FtpServer();
  FtpServer(const FtpServer&) = delete;
  FtpServer& operator=(const FtpServer&) = delete;

  // Empty once the server accepts connections; otherwise what went wrong.
  const std::string& error() const { return error_; }
  int port() const { return port_; }
  // The user's home directory, which is "/" to an FTP client.
  const std::string& home() const { return home_; }
  // Makes a directory in the home that the user may write into; returns its local path.
  std::string MakeDir(const std::string& name) const;
  // Sends `signal` to every session the server serves (SIGKILL: as connections that break;
  // the server takes new ones). Gives how many there were.
  int SignalSessions(int signal) const;
  // Kills the server and every session at once, as a machine that goes away.
  void Kill();
  // Starts the killed server again on the same port, with the same user and home; false
  // (and error() says why) when it does not come up.
  bool Restart();

 private:
  bool MakeUser(const std::string& baseDir, const std::string& user, const std::string& password);
  bool Start(const std::string& baseDir);
  void Stop();

  Tls tls_;
  std::string baseDir_;
  std::vector<std::string> options_;
  std::string error_;
  std::string home_;
  int port_ = 0;
  pid_t pid_ = -1;
};

}  // namespace tessarin::testing_support
