#pragma once

#include <memory>
#include <string>
#include <vector>

#include "ftp/knownhosts.h"

namespace tessarin {

// A second SSH connection to an SFTP server, used only to rename an uploaded file over the
// one it replaces in one step ("posix-rename", which OpenSSH offers): the transfer library
// can rename only onto a free name, so the old file would have to go first and visitors
// would find nothing there for a moment. The server's key must be one of the known keys;
// the login is the one the transfer used (the SSH agent, a key of `sshDir`, the password).
class SftpRenamer {
 public:
  SftpRenamer(std::string host, int port, std::string user, std::string password, std::string sshDir,
              std::vector<KnownHostKey> knownKeys);
  ~SftpRenamer();
  SftpRenamer(const SftpRenamer&) = delete;
  SftpRenamer& operator=(const SftpRenamer&) = delete;

  // Whether the server renames over an existing file in one step; connects on first use.
  bool Offered();
  // Whether the connection could not be made or broke; a new renamer is needed then.
  bool Lost() const;
  // Renames `from` over `to`; empty, or what failed.
  std::string RenameOver(const std::string& from, const std::string& to);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace tessarin
