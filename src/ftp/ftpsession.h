#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ftp/ftplisting.h"
#include "ftp/ftptarget.h"

namespace tessarin {

// What a session needs besides the server: the login, and where the user's SSH files are.
struct FtpLogin {
  std::string user;
  std::string password;  // held in memory only
  std::string sshDir;    // the user's ~/.ssh, for SFTP keys and known hosts
  std::string systemKnownHosts = "/etc/ssh/ssh_known_hosts";  // read after the user's
};

// One connection to one server, over which every command of a script is carried out in
// turn (libcurl keeps the connection open between them). Each operation gives an empty
// text on success, else what failed, with the server's last reply where it gave one.
class FtpSession {
 public:
  FtpSession(const FtpTarget& target, const FtpLogin& login);
  ~FtpSession();
  FtpSession(const FtpSession&) = delete;
  FtpSession& operator=(const FtpSession&) = delete;

  // A new session, not yet connected, to the same server with the same login.
  std::unique_ptr<FtpSession> Twin() const;
  // Connects and logs in; again after the connection broke. On a connection that is
  // still there it costs one short request.
  std::string Connect();
  // Makes the request under way in another thread end at once, and every later one fail:
  // for a connection no longer needed while it still logs in. Safe from any thread.
  void Abandon();
  // After Connect: whether the login went over a plain FTP connection, unencrypted (the
  // plain host form takes TLS only when the server offers it).
  bool LoggedInWithoutTls() const;
  // Makes a remote directory, and its parents when they are missing; one that exists
  // already is no failure and costs no new connection.
  std::string Mkdir(const std::string& remote);
  // Uploads a local file to a temporary name beside the target and renames it over the
  // target once complete (a new try after a transient failure overwrites the temporary
  // file), so the target is never served half uploaded; a missing folder on
  // the way is made. Text (ascii) goes to an FTP server with each line end as one CR LF.
  std::string Put(const std::string& local, const std::string& remote, bool ascii);
  // One put of those in flight together; `bytes` and `sent` are set once its rename was
  // confirmed. `tag` is the caller's.
  struct FlyingPut {
    const std::string* local = nullptr;
    const std::string* remote = nullptr;
    std::size_t tag = 0;
    long long bytes = 0;
    bool sent = false;
  };
  // Whether PutInFlight can send puts with their requests in flight together: by SFTP, where
  // the server renames over files in one step. Connects for that on first use.
  bool PutsFly();
  // Sends puts with the requests of up to `most` in flight at once, each to its temporary
  // name and renamed over its target: `next` gives the next put whenever there is room (false
  // while there is none), and `ended` gets each put as soon as it ended. A put that did not
  // arrive is left unsent, for Put to send on its own (which makes a missing folder, tries
  // again after a passing failure and says what failed). Returns once `next` has none and
  // every put has ended; false, taking none, when the connection for that cannot be made.
  bool PutInFlight(std::size_t most, const std::function<bool(FlyingPut&)>& next,
                   const std::function<void(const FlyingPut&)>& ended);
  // Downloads a remote file over a local one, which is replaced only once complete.
  std::string Get(const std::string& remote, const std::string& local, bool ascii);
  // Every file beneath a remote directory, with its name relative to it ("/" between the
  // parts) and its size: by MLSD, or LIST where the server has no MLSD, for FTP; by
  // directory reads for SFTP. Entries whose names are not plain parts are never followed.
  std::string ListTree(const std::string& remoteDir, std::vector<ListingEntry>& files);
  // Removes a remote file.
  std::string Delete(const std::string& remote);
  // Removes a remote folder if it is empty; one that still holds anything stays, which is no
  // failure.
  std::string RemoveEmptyDir(const std::string& remote);
  // Downloads every plain file of a remote directory into a local directory; `fetched`
  // gets the local paths written.
  std::string GetAll(const std::string& remoteDir, const std::string& localDir, bool ascii,
                     std::vector<std::string>& fetched);

  // Whether the last operation that failed may succeed when tried again (a connection
  // that broke, a server that said "try later"); after Connect too.
  bool LastFailureTransient() const;
  // How many bytes the last transfer moved.
  long long LastBytes() const;
  // How many times an FTP server has accepted the login so far: once, unless the
  // connection was lost and made again.
  long Logins() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace tessarin
