#pragma once

#include <sys/types.h>

#include <string>
#include <utility>
#include <vector>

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

  // The server has a host key of each type given ("ed25519", "ecdsa", "rsa").
  SshServer(const std::string& baseDir, const std::string& sshDir,
            const std::vector<std::string>& hostKeyTypes = {"ed25519"});
  ~SshServer();
  SshServer(const SshServer&) = delete;
  SshServer& operator=(const SshServer&) = delete;

  // Empty once the server accepts connections; otherwise what went wrong.
  const std::string& error() const { return error_; }
  int port() const { return port_; }
  const std::string& user() const { return user_; }
  // The known_hosts line that accepts this server's host key of that type (the first type
  // when none is given).
  std::string KnownHostsLine(const std::string& type = "") const;
  // Sends `signal` to every session the server serves (SIGKILL: as connections that break;
  // the server takes new ones). Gives how many processes there were.
  int SignalSessions(int signal) const;
  // Kills the server and every session it serves at once, as a machine that goes away.
  void Kill();
  // Starts the killed server again on the same port with the same keys; false (and error()
  // says why) when it does not come up.
  bool Restart();

 private:
  bool Start(const std::string& baseDir);
  void Stop();

  std::string baseDir_;
  std::string error_;
  std::string user_;
  std::vector<std::pair<std::string, std::string>> hostKeys_;  // type, private key file
  int port_ = 0;
  pid_t pid_ = -1;
};

}  // namespace tessarin::testing_support
