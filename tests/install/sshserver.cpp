/*
 * Runs a private sshd for a test, from making its keys to ending its processes. The constructor
 * makes the client and host keys, then Start writes the configuration and launches the server.
 * Restart goes through Stop and Start again with the same files and port. The process id, port and
 * error text are shared by these steps, and an empty error text is what counts as success.
 */
#include "install/sshserver.h"

#include <pwd.h>
#include <unistd.h>

#include <filesystem>
#include <vector>

#include "install/serverprocess.h"
#include "support/treefiles.h"

namespace tessarin::testing_support {
namespace {

// Both programs are run by execv, which does not search the PATH, and sshd itself insists on being
// started by its absolute path.
constexpr const char* kServer = "/usr/sbin/sshd";
constexpr const char* kKeygen = "/usr/bin/ssh-keygen";
// sshd refuses to start without its privilege separation directory.
constexpr const char* kPrivsepDir = "/run/sshd";

}  // namespace

std::string SshServer::Unavailable() {
  if (geteuid() != 0) return "the SSH server runs as root only";
  if (access(kServer, X_OK) != 0) return std::string(kServer) + " is not installed";
  if (access(kKeygen, X_OK) != 0) return std::string(kKeygen) + " is not installed";
  return {};
}

// On a failure that sets error_ before Start, no process exists and pid_ is still -1, so the
// destructor has nothing to stop. Callers must look at error() before using the server.
SshServer::SshServer(const std::string& baseDir, const std::string& sshDir,
                     const std::vector<std::string>& hostKeyTypes)
    : baseDir_(baseDir) {
  error_ = Unavailable();
  if (!error_.empty()) return;
  const passwd* self = getpwuid(geteuid());
  user_ = self != nullptr ? self->pw_name : "root";
  std::filesystem::create_directories(sshDir);
  std::filesystem::permissions(sshDir, std::filesystem::perms(0700));
  const std::string clientKey = sshDir + "/id_ed25519";
  std::vector<std::pair<std::string, std::string>> keys = {{"ed25519", clientKey}};
  for (const std::string& type : hostKeyTypes) {
    hostKeys_.emplace_back(type, baseDir + "/host_key_" + type);
    keys.push_back(hostKeys_.back());
  }
  for (const auto& [type, key] : keys) {
    // The empty passphrase lets the keys be used without a prompt, which no one could answer here.
    if (RunWithInput({kKeygen, "-q", "-t", type, "-N", "", "-C", "test", "-f", key}, "/dev/null") != 0) {
      error_ = "ssh-keygen could not make " + key;
      return;
    }
  }
  // The client's public key becomes the one key that may log in. The copy throws if the file is
  // already there, so each server needs a base folder of its own.
  std::filesystem::copy_file(clientKey + ".pub", baseDir + "/authorized_keys");
  Start(baseDir);
}

SshServer::~SshServer() { Stop(); }

// An empty or unknown type falls back to the first host key, so there must be at least one.
std::string SshServer::KnownHostsLine(const std::string& type) const {
  std::string file = hostKeys_.front().second;
  for (const auto& [keyType, path] : hostKeys_) {
    if (keyType == type) file = path;
  }
  std::string key = ReadFile(file + ".pub");
  // "TYPE KEY COMMENT": the comment is left out.
  key = key.substr(0, key.find(' ', key.find(' ') + 1));
  return "[127.0.0.1]:" + std::to_string(port_) + " " + key + "\n";
}

bool SshServer::Start(const std::string& baseDir) {
  std::error_code ignored;
  if (!std::filesystem::exists(kPrivsepDir)) {
    std::filesystem::create_directories(kPrivsepDir, ignored);
    std::filesystem::permissions(kPrivsepDir, std::filesystem::perms(0755), ignored);
  }
  // A port is chosen on the first start only. A restart keeps it, so known_hosts lines and site
  // settings made earlier still fit.
  if (port_ == 0) port_ = FreePort();
  const std::string config = baseDir + "/sshd_config";
  std::string hostKeyLines;
  for (const auto& [type, key] : hostKeys_) hostKeyLines += "HostKey " + key + "\n";
  WriteFile(config, "Port " + std::to_string(port_) +
                        "\n"
                        "ListenAddress 127.0.0.1\n" +
                        hostKeyLines +
                        "PidFile none\n"
                        "AuthorizedKeysFile " +
                        baseDir +
                        "/authorized_keys\n"
                        "StrictModes no\n"
                        "UsePAM no\n"
                        "PasswordAuthentication no\n"
                        "KbdInteractiveAuthentication no\n"
                        "PermitRootLogin prohibit-password\n"
                        "AllowUsers " +
                        user_ +
                        "\n"
                        "Subsystem sftp internal-sftp\n");
  // With -D sshd stays in the foreground, so pid_ is the server itself and not a parent that has
  // already left. With -e its messages go to the log that StartServer quotes on failure.
  pid_ = StartServer({kServer, "-D", "-e", "-f", config}, baseDir + "/sshd.log", port_, error_);
  return error_.empty();
}

int SshServer::SignalSessions(int signal) const { return SignalDescendants(pid_, signal); }

void SshServer::Kill() {
  if (pid_ <= 0) return;
  // Held still first, so that it starts no session while the others are ended.
  kill(pid_, SIGSTOP);
  // The sessions are found through their parent processes, so they must be ended before the
  // server: once it is dead, they would no longer be listed beneath it.
  SignalDescendants(pid_, SIGKILL);
  kill(-pid_, SIGKILL);
}

// Stop also collects a server ended by Kill, which leaves pid_ set. The old error must be cleared
// because Start reports success by error_ being empty.
bool SshServer::Restart() {
  Stop();
  error_.clear();
  return Start(baseDir_);
}

void SshServer::Stop() {
  StopServer(pid_);
  // Forgetting the id makes a second Stop do nothing, so a later process that gets the same number
  // is not signalled.
  pid_ = -1;
}

}  // namespace tessarin::testing_support
