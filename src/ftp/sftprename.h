#pragma once

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "ftp/knownhosts.h"

namespace tessarin {

// A second SSH connection to an SFTP server, used to upload files and rename them over the
// ones they replace in one step ("posix-rename", which OpenSSH offers): the transfer library
// can rename only onto a free name, so the old file would have to go first and visitors
// would find nothing there for a moment; and it waits for the answer to every request of an
// upload, where this connection sends them in a row. The server's key must be one of the known keys;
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
  // Writes the open file, from where it stands, to `remote` (made or emptied first); `sent`
  // gets the bytes written. Empty, or what failed. Only where the server renames over files.
  std::string Write(std::FILE* file, const std::string& remote, long long& sent);
  // Renames `from` over `to`; empty, or what failed.
  std::string RenameOver(const std::string& from, const std::string& to);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace tessarin
