#pragma once

#include <cstdio>
#include <functional>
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
// One file to upload to `partial` and then rename over `target`.
struct SftpUpload {
  std::size_t tag = 0;        // the caller's
  std::FILE* file = nullptr;  // open, read from where it stands
  std::string partial;
  std::string target;
  long long sent = 0;    // bytes written
  std::string problem;   // what failed; empty once renamed
  bool renamed = false;  // the server confirmed the rename
};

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
  // Uploads and renames files with the requests of up to `most` in flight together, each
  // file going on as its answers come: open, blocks and close, rename. `next` gives the next
  // upload whenever there is room (false while there is none); `ended` gets each upload as
  // soon as it ended, renamed or saying what failed, which leaves the others going. Returns
  // once `next` has none and every upload has ended. Only where the server renames over files.
  void WriteAndRename(std::size_t most, const std::function<bool(SftpUpload&)>& next,
                      const std::function<void(SftpUpload&)>& ended);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace tessarin
