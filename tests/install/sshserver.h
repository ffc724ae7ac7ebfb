#pragma once

#include <sys/types.h>

#include <string>

namespace tessarin::testing_support {

// A real SSH server (OpenSSH sshd) for one test, listening on 127.0.0.1 at a free port,
// with a fresh host key and one client key pair. The user is the one running the test,
// who may log in with the client key only, and whose SSH files for the client side (the
// key, and known_hosts when the test says so) lie in `sshDir`. The server is stopped when
// the object goes, and also when the test process dies first. It needs root.
class SshServer {
 public:
  // Why no server can be started here; empty when one can.
  static std::string Unavailable();

  SshServer(const std::string& baseDir, const std::string& sshDir);
  ~SshServer();
  SshServer(const SshServer&) = delete;
  SshServer& operator=(const SshServer&) = delete;

  // Empty once the server accepts connections; otherwise what went wrong.
  const std::string& error() const { return error_; }
  int port() const { return port_; }
  const std::string& user() const { return user_; }
  // The known_hosts line that accepts this server's host key.
  std::string KnownHostsLine() const;

 private:
  bool Start(const std::string& baseDir);
  void Stop();

  std::string error_;
  std::string user_;
  std::string hostKey_;
  int port_ = 0;
  pid_t pid_ = -1;
};

}  // namespace tessarin::testing_support
