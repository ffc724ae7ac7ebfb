#include "ftp/ftpsession.h"

#include <curl/curl.h>
#include <sys/mman.h>
#include <sys/select.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <unordered_map>

#include "ftp/ftpretry.h"
#include "ftp/knownhosts.h"
#include "ftp/networktext.h"
#include "ftp/sftprename.h"
#include "platform/atomicfile.h"
#include "platform/filebytes.h"

namespace tessarin {
namespace {

// A dead server must not hold the installation for ever: a connection gets this long to
// open, a reply this long to come, and a transfer that moves less than a byte a second
// for this long is given up.
constexpr long kConnectSeconds = 30;
constexpr long kReplySeconds = 60;
constexpr long kStalledSeconds = 60;
// How long a transfer sleeps at most between looks at libcurl: while it waits on no
// socket, and while it waits on sockets with no timer of its own.
constexpr int kIdlePauseMs = 5;
constexpr int kLongestWaitMs = 1000;

// The bytes of a path as they may stand in a URL: letters, digits, "-._~" and "/" as they
// are, every other byte as %XX.
std::string UrlPath(const std::string& path) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string encoded;
  for (const char c : path) {
    const auto byte = static_cast<unsigned char>(c);
    if (std::isalnum(byte) || c == '-' || c == '.' || c == '_' || c == '~' || c == '/') {
      encoded += c;
    } else {
      encoded += '%';
      encoded += kHex[byte >> 4];
      encoded += kHex[byte & 15];
    }
  }
  return encoded;
}

// A path as one argument of an SFTP quote command: in double quotes, with backslashes
// doubled (a path never holds a double quote or a control character).
std::string SftpArgument(const std::string& path) {
  std::string quoted = "\"";
  for (const char c : path) {
    if (c == '\\') quoted += '\\';
    quoted += c;
  }
  return quoted + "\"";
}

std::string DirOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string NameOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Where an upload goes until it is complete.
std::string PartialName(const std::string& remote) {
  return DirOf(remote) + ".tessarin-" + NameOf(remote) + ".part";
}

// A local file opened for reading, only if it is a regular file (opening never blocks on a
// FIFO or a device); null where it is not.
std::FILE* OpenLocal(const std::string& local) {
  const int fd = OpenRegularFile(local);
  if (fd < 0) return nullptr;
  std::FILE* file = fdopen(fd, "rb");
  if (file == nullptr) close(fd);
  return file;
}

class CommandList {
 public:
  CommandList() = default;
  ~CommandList() { curl_slist_free_all(list_); }
  CommandList(const CommandList&) = delete;
  CommandList& operator=(const CommandList&) = delete;
  void Add(const std::string& command) { list_ = curl_slist_append(list_, command.c_str()); }
  curl_slist* Get() const { return list_; }

 private:
  curl_slist* list_ = nullptr;
};

size_t Discard(char*, size_t size, size_t count, void*) { return size * count; }

size_t Collect(char* data, size_t size, size_t count, void* into) {
  static_cast<std::string*>(into)->append(data, size * count);
  return size * count;
}

size_t WriteInto(char* data, size_t size, size_t count, void* file) {
  static_cast<AtomicFile*>(file)->Write(std::string_view(data, size * count));
  return size * count;
}

// A text file read as it goes on the wire (NetworkText), for an upload.
struct TextSource {
  std::FILE* file;
  NetworkText text;
  std::string ready;
  std::size_t at = 0;
  bool done = false;

  static size_t Read(char* into, size_t size, size_t count, void* self) {
    auto& source = *static_cast<TextSource*>(self);
    const std::size_t room = size * count;
    char block[16384];
    while (source.ready.size() - source.at < room && !source.done) {
      if (source.at > 0) {
        source.ready.erase(0, source.at);
        source.at = 0;
      }
      const std::size_t got = std::fread(block, 1, sizeof block, source.file);
      if (got == 0 && std::ferror(source.file)) return CURL_READFUNC_ABORT;
      source.text.Add(std::string_view(block, got), source.ready);
      if (got < sizeof block && std::feof(source.file)) {
        source.text.Finish(source.ready);
        source.done = true;
      }
    }
    const std::size_t given = std::min(room, source.ready.size() - source.at);
    std::memcpy(into, source.ready.data() + source.at, given);
    source.at += given;
    return given;
  }
};

}  // namespace

struct FtpSession::Impl {
  FtpTarget target;
  FtpLogin login;
  CURL* curl = nullptr;
  CURLM* multi = nullptr;  // holds the connection between requests
  char errors[CURL_ERROR_SIZE] = {};
  std::string lastReply;  // the server's last reply line (FTP)
  int hostKeyMatch = -1;  // how the SSH host key compared with known_hosts, -1 before
  bool hostKeyRevoked = false;
  std::vector<KnownHostKey> knownKeys;   // SFTP: what the known-hosts files say of the host
  int knownHostsFd = -1;                 // SFTP: those keys as the library reads them
  std::unique_ptr<SftpRenamer> renamer;  // SFTP: renames over a published file, made when needed
  long long bytes = 0;
  long logins = 0;           // FTP logins the server accepted
  bool tlsAccepted = false;  // an FTP server took up TLS ("234" to AUTH TLS)
  bool noMlsd = false;       // the server refused MLSD once
  bool transient = false;    // the last failure may pass when tried again
  CURLcode lastCode = CURLE_OK;
  std::atomic<bool> abandoned{false};

  bool Sftp() const { return target.protocol == FtpProtocol::Sftp; }

  std::string Url(const std::string& remote) const {
    std::string host = target.host;
    if (host.find(':') != std::string::npos && host.front() != '[') host = "[" + host + "]";
    std::string url =
        std::string(Sftp() ? "sftp://" : "ftp://") + host + ":" + std::to_string(EffectivePort(target));
    if (remote.empty()) return url + "/";
    // FTP paths in a URL are relative to the login directory unless the first "/" is
    // encoded; SFTP paths are absolute unless they start at the home directory ("~").
    if (remote.front() == '/') return url + (Sftp() ? "" : "/%2F") + UrlPath(remote.substr(Sftp() ? 0 : 1));
    return url + (Sftp() ? "/~/" : "/") + UrlPath(remote);
  }

  static size_t KeepReply(char* data, size_t size, size_t count, void* self) {
    std::string line(data, size * count);
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
    if (line.empty()) return size * count;
    static_cast<Impl*>(self)->lastReply = line;
    if (line.rfind("230 ", 0) == 0) ++static_cast<Impl*>(self)->logins;
    if (line.rfind("234 ", 0) == 0) static_cast<Impl*>(self)->tlsAccepted = true;
    return size * count;
  }

  static int CheckHostKey(CURL*, const curl_khkey*, const curl_khkey* found, curl_khmatch match, void* self) {
    auto& impl = *static_cast<Impl*>(self);
    impl.hostKeyMatch = match;
    impl.hostKeyRevoked = found != nullptr && IsRevoked(impl.knownKeys, std::string(found->key, found->len));
    return match == CURLKHMATCH_OK && !impl.hostKeyRevoked ? CURLKHSTAT_FINE : CURLKHSTAT_REJECT;
  }

  // Hands the library the known keys with those of `type` first: it offers the server only
  // the type of the first line that names the host.
  bool OfferHostKeyType(const std::string& type) {
    if (knownHostsFd < 0) knownHostsFd = memfd_create("tessarin-known-hosts", MFD_CLOEXEC);
    if (knownHostsFd < 0 || ftruncate(knownHostsFd, 0) != 0) return false;
    const std::string text =
        KnownHostsText(knownKeys, KnownHostName(target.host, EffectivePort(target)), type);
    return pwrite(knownHostsFd, text.data(), text.size(), 0) == static_cast<ssize_t>(text.size());
  }

  // Every option a request needs; the connection itself outlives the reset.
  void Prepare(const std::string& remote) {
    curl_easy_reset(curl);
    errors[0] = '\0';
    lastReply.clear();
    curl_easy_setopt(curl, CURLOPT_URL, Url(remote).c_str());
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errors);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    // One session is one connection: one that cannot be reused is closed, not kept beside
    // the next, so a run holds no more logins than it has connections.
    curl_easy_setopt(curl, CURLOPT_MAXCONNECTS, 1L);
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, Sftp() ? "sftp" : "ftp");
    curl_easy_setopt(curl, CURLOPT_USERNAME, login.user.c_str());
    curl_easy_setopt(curl, CURLOPT_PASSWORD, login.password.c_str());
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, kConnectSeconds);
    curl_easy_setopt(curl, CURLOPT_SERVER_RESPONSE_TIMEOUT, kReplySeconds);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, kStalledSeconds);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, Discard);
    if (Sftp()) {
      PrepareSsh();
    } else {
      PrepareFtp();
    }
  }

  void PrepareFtp() {
    curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, KeepReply);
    curl_easy_setopt(curl, CURLOPT_HEADERDATA, this);
    curl_easy_setopt(curl, CURLOPT_FTP_FILEMETHOD, static_cast<long>(CURLFTPMETHOD_NOCWD));
    if (target.protocol == FtpProtocol::Ftps) {
      curl_easy_setopt(curl, CURLOPT_USE_SSL, static_cast<long>(CURLUSESSL_ALL));
      const long verify = target.tlsInsecure ? 0L : 1L;
      curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, verify);
      curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, verify * 2);
    } else {
      // TLS when the server offers it: it keeps the password and the files from anyone
      // who only listens. Whoever needs the server's identity checked names it ftps://.
      curl_easy_setopt(curl, CURLOPT_USE_SSL, static_cast<long>(CURLUSESSL_TRY));
      curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 0L);
      curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 0L);
    }
  }

  void PrepareSsh() {
    long methods = CURLSSH_AUTH_PASSWORD | CURLSSH_AUTH_AGENT;
    for (const char* name : {"id_ed25519", "id_ecdsa", "id_rsa"}) {
      const std::string key = login.sshDir + "/" + name;
      std::error_code error;
      if (!std::filesystem::is_regular_file(key, error)) continue;
      curl_easy_setopt(curl, CURLOPT_SSH_PRIVATE_KEYFILE, key.c_str());
      // libssh2 works the public key out from the private one.
      curl_easy_setopt(curl, CURLOPT_SSH_PUBLIC_KEYFILE, "");
      methods |= CURLSSH_AUTH_PUBLICKEY;
      break;
    }
    curl_easy_setopt(curl, CURLOPT_SSH_AUTH_TYPES, methods);
    curl_easy_setopt(curl, CURLOPT_SSH_KNOWNHOSTS, ("/proc/self/fd/" + std::to_string(knownHostsFd)).c_str());
    curl_easy_setopt(curl, CURLOPT_SSH_KEYFUNCTION, CheckHostKey);
    curl_easy_setopt(curl, CURLOPT_SSH_KEYDATA, this);
  }

  std::string HostKeyProblem() const {
    const std::string host =
        target.port == 0 ? target.host : "[" + target.host + "]:" + std::to_string(target.port);
    const std::string scan = "ssh-keyscan" + (target.port == 0 ? "" : " -p " + std::to_string(target.port)) +
                             " " + target.host + " >> " + login.sshDir + "/known_hosts";
    if (hostKeyRevoked) return "the host key of " + host + " is revoked in the known hosts: refused";
    if (hostKeyMatch == CURLKHMATCH_MISMATCH)
      return "the host key of " + host + " differs from the one in " + login.sshDir +
             "/known_hosts: refused (the server changed its key, or another machine answers in its place)";
    return "the host key of " + host +
           " is not known: refused. To accept it, check its fingerprint with the "
           "server's administrator and add it to " +
           login.sshDir +
           "/known_hosts, for example by logging in once "
           "with ssh or with: " +
           scan;
  }

  // Runs the prepared request to its end. libcurl sometimes has work to do that no socket
  // shows (after the passive-mode reply, before it opens the data connection); a wait of
  // its own would then sleep out its whole timeout, so it is run again at once instead,
  // and only a wait that is still empty gets a short pause.
  CURLcode Transfer() {
    if (abandoned) return CURLE_ABORTED_BY_CALLBACK;
    if (curl_multi_add_handle(multi, curl) != CURLM_OK) return CURLE_FAILED_INIT;
    int running = 1;
    bool idleBefore = false;
    CURLMcode state = CURLM_OK;
    while (state == CURLM_OK && !abandoned) {
      state = curl_multi_perform(multi, &running);
      if (state != CURLM_OK || running == 0) break;
      fd_set reads, writes, exceptions;
      FD_ZERO(&reads);
      FD_ZERO(&writes);
      FD_ZERO(&exceptions);
      int highest = -1;
      state = curl_multi_fdset(multi, &reads, &writes, &exceptions, &highest);
      if (state != CURLM_OK) break;
      const bool idle = highest < 0;
      if (idle && !idleBefore) {
        idleBefore = true;
        continue;
      }
      idleBefore = idle;
      long timeout = -1;
      curl_multi_timeout(multi, &timeout);
      const int limit = idle ? kIdlePauseMs : kLongestWaitMs;
      state = curl_multi_poll(multi, nullptr, 0,
                              timeout < 0 ? limit : std::min<int>(static_cast<int>(timeout), limit), nullptr);
    }
    CURLcode code = abandoned ? CURLE_ABORTED_BY_CALLBACK : state == CURLM_OK ? CURLE_OK : CURLE_FAILED_INIT;
    int left = 0;
    while (CURLMsg* message = curl_multi_info_read(multi, &left)) {
      if (message->msg == CURLMSG_DONE && message->easy_handle == curl && !abandoned)
        code = message->data.result;
    }
    curl_multi_remove_handle(multi, curl);
    return code;
  }

  // Carries out the prepared request; empty, or what failed.
  std::string Perform() {
    hostKeyMatch = -1;
    const CURLcode code = Transfer();
    lastCode = code;
    curl_off_t moved = 0;
    curl_easy_getinfo(curl, CURLINFO_SIZE_UPLOAD_T, &moved);
    bytes = moved;
    if (moved == 0) {
      curl_easy_getinfo(curl, CURLINFO_SIZE_DOWNLOAD_T, &moved);
      bytes = moved;
    }
    transient = false;
    if (code == CURLE_OK) return {};
    transient = IsTransientFailure(code, lastReply);
    if (Sftp() && hostKeyMatch != -1 && (hostKeyMatch != CURLKHMATCH_OK || hostKeyRevoked))
      return HostKeyProblem();
    std::string problem = errors[0] != '\0' ? errors : curl_easy_strerror(code);
    if (!lastReply.empty() && lastReply.size() > 3 && (lastReply[0] == '4' || lastReply[0] == '5'))
      problem += " (" + lastReply + ")";
    return problem;
  }

  // The renaming connection of an SFTP session, made on first use; null where the server
  // cannot rename over a file. `problem` says why when that connection is lost.
  SftpRenamer* Renamer(std::string& problem) {
    if (!renamer)
      renamer = std::make_unique<SftpRenamer>(target.host, EffectivePort(target), login.user, login.password,
                                              login.sshDir, knownKeys);
    if (renamer->Offered()) return renamer.get();
    if (renamer->Lost()) {
      // The next request opens a connection of its own again.
      renamer.reset();
      transient = true;
      problem = "the SSH connection for renaming failed";
    }
    return nullptr;
  }

  // After a failure of the renaming connection: a broken one is dropped, to be made again.
  std::string RenamerResult(std::string problem) {
    transient = !problem.empty() && renamer->Lost();
    if (transient) renamer.reset();
    return problem;
  }

  // Sends the open file, from where it stands, to `remote`; by FTP the same request renames
  // it to `renameTo` once it arrived, and `renamed` says whether that went through.
  std::string Upload(std::FILE* file, off_t size, const std::string& remote, bool ascii,
                     const std::string& renameTo, bool& renamed) {
    renamed = false;
    if (Sftp()) {
      transient = false;
      std::string problem;
      if (SftpRenamer* writer = Renamer(problem)) {
        long long sent = 0;
        problem = RenamerResult(writer->Write(file, remote, sent));
        bytes = sent;
        return problem;
      }
      if (!problem.empty()) return problem;
    }
    Prepare(remote);
    curl_easy_setopt(curl, CURLOPT_UPLOAD, 1L);
    // Text goes in its wire form, each line end one CR LF, as the bytes of a binary
    // transfer: libcurl's text mode would add a CR before every LF, CR LF included, and
    // many servers drop every CR of a text upload, so a page would never arrive as made.
    TextSource text{file, {}, {}, 0, false};
    if (ascii && !Sftp()) {
      curl_easy_setopt(curl, CURLOPT_READFUNCTION, TextSource::Read);
      curl_easy_setopt(curl, CURLOPT_READDATA, &text);
    } else {
      curl_easy_setopt(curl, CURLOPT_READDATA, file);
      curl_easy_setopt(curl, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(size));
    }
    CommandList rename;
    if (!Sftp()) {
      rename.Add("RNFR " + remote);
      rename.Add("RNTO " + renameTo);
      curl_easy_setopt(curl, CURLOPT_POSTQUOTE, rename.Get());
    }
    std::string problem = Perform();
    renamed = problem.empty() && !Sftp();
    // The file arrived and only the rename failed: it is renamed the long way.
    if (lastCode == CURLE_QUOTE_ERROR) {
      transient = false;
      return {};
    }
    return problem;
  }

  // Runs commands on the server with no transfer.
  std::string Quote(const CommandList& commands) {
    Prepare("");
    curl_easy_setopt(curl, CURLOPT_NOBODY, 1L);
    curl_easy_setopt(curl, CURLOPT_QUOTE, commands.Get());
    return Perform();
  }

  std::string List(const std::string& remoteDir, std::string& names) {
    Prepare(remoteDir.empty() || remoteDir.back() == '/' ? remoteDir : remoteDir + "/");
    curl_easy_setopt(curl, CURLOPT_DIRLISTONLY, 1L);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, Collect);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &names);
    return Perform();
  }

  // One directory's entries: MLSD, else LIST, for FTP; the long listing for SFTP.
  std::string ReadDir(const std::string& remoteDir, std::vector<ListingEntry>& entries) {
    const std::string url = remoteDir.empty() || remoteDir.back() == '/' ? remoteDir : remoteDir + "/";
    std::string body;
    if (!Sftp() && !noMlsd) {
      Prepare(url);
      curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, "MLSD");
      curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, Collect);
      curl_easy_setopt(curl, CURLOPT_WRITEDATA, &body);
      if (Perform().empty()) {
        entries = ParseMlsd(body);
        return CutShort();
      }
      // A server without MLSD is asked by LIST from here on.
      noMlsd = true;
      body.clear();
    }
    Prepare(url);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, Collect);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &body);
    std::string problem = Perform();
    if (problem.empty()) entries = ParseLongListing(body);
    return problem.empty() && !Sftp() ? CutShort() : problem;
  }

  // A server that lists no more than so many names says so in the reply that ends the
  // listing ("226 Output truncated to 10000 matches"); the names past its limit would look
  // missing, and a check of the server would send them again on every run.
  std::string CutShort() const {
    std::string reply = lastReply;
    std::transform(reply.begin(), reply.end(), reply.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    if (reply.rfind("226", 0) != 0 || reply.find("truncated") == std::string::npos) return {};
    return "the server cut the listing short (" + lastReply + "); raise its limit of names per listing";
  }

  bool Exists(const std::string& remoteDir) {
    std::string names;
    return List(remoteDir, names).empty();
  }

  // Makes the directory, and its missing parents when it cannot be made alone. A refusal
  // is sent as one that may fail ("*"): libcurl drops the connection after a failed command,
  // and a directory that is there already is the common case. Whether the directory is
  // there in the end decides.
  std::string MakeDir(const std::string& remote) {
    CommandList commands;
    commands.Add(Sftp() ? "*mkdir " + SftpArgument(remote) : "*MKD " + remote);
    std::string problem = Quote(commands);
    if (!problem.empty()) return problem;
    long reply = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &reply);
    if (!Sftp() && reply == 257) return {};
    if (Exists(remote)) return {};
    CommandList parents;
    for (std::size_t slash = remote.find('/', 1); slash != std::string::npos;
         slash = remote.find('/', slash + 1)) {
      const std::string parent = remote.substr(0, slash);
      parents.Add(Sftp() ? "*mkdir " + SftpArgument(parent) : "*MKD " + parent);
    }
    parents.Add(Sftp() ? "*mkdir " + SftpArgument(remote) : "*MKD " + remote);
    problem = Quote(parents);
    if (!problem.empty()) return problem;
    return Exists(remote) ? std::string() : "the folder " + remote + " cannot be made";
  }

  // Renames the uploaded temporary file over the target in one step, so the target is
  // never missing: an SFTP server does that with "posix-rename" where it offers it, an FTP
  // server with RNFR and RNTO. Where it cannot (some FTP servers refuse, an SFTP server
  // without the extension always does), the old target goes first.
  std::string Rename(const std::string& from, const std::string& to) {
    CommandList commands;
    if (Sftp()) {
      transient = false;
      std::string problem;
      if (SftpRenamer* renaming = Renamer(problem)) return RenamerResult(renaming->RenameOver(from, to));
      if (!problem.empty()) return problem;
      commands.Add("*rm " + SftpArgument(to));
      commands.Add("rename " + SftpArgument(from) + " " + SftpArgument(to));
      return Quote(commands);
    }
    commands.Add("RNFR " + from);
    commands.Add("RNTO " + to);
    if (Quote(commands).empty()) return {};
    CommandList again;
    again.Add("*DELE " + to);
    again.Add("RNFR " + from);
    again.Add("RNTO " + to);
    return Quote(again);
  }

  void Remove(const std::string& remote) {
    CommandList commands;
    commands.Add(Sftp() ? "*rm " + SftpArgument(remote) : "*DELE " + remote);
    Quote(commands);
  }
};

FtpSession::FtpSession(const FtpTarget& target, const FtpLogin& login) : impl_(std::make_unique<Impl>()) {
  impl_->target = target;
  impl_->login = login;
  impl_->curl = curl_easy_init();
  impl_->multi = curl_multi_init();
}

FtpSession::~FtpSession() {
  if (impl_->curl != nullptr) curl_easy_cleanup(impl_->curl);
  if (impl_->multi != nullptr) curl_multi_cleanup(impl_->multi);
  if (impl_->knownHostsFd >= 0) close(impl_->knownHostsFd);
  // The password leaves memory with the session.
  std::fill(impl_->login.password.begin(), impl_->login.password.end(), '\0');
}

long long FtpSession::LastBytes() const { return impl_->bytes; }

long FtpSession::Logins() const { return impl_->logins; }

void FtpSession::Abandon() {
  impl_->abandoned = true;
  curl_multi_wakeup(impl_->multi);
}

bool FtpSession::LastFailureTransient() const { return impl_->transient; }

bool FtpSession::LoggedInWithoutTls() const { return !impl_->Sftp() && !impl_->tlsAccepted; }

std::unique_ptr<FtpSession> FtpSession::Twin() const {
  return std::make_unique<FtpSession>(impl_->target, impl_->login);
}

std::string FtpSession::Connect() {
  if (impl_->curl == nullptr || impl_->multi == nullptr) return "cannot start libcurl";
  const auto connect = [this] {
    impl_->Prepare("");
    curl_easy_setopt(impl_->curl, CURLOPT_NOBODY, 1L);
    return impl_->Perform();
  };
  if (!impl_->Sftp()) return connect();
  // Every key type known for the host is offered in turn, the strongest first, until the
  // server agrees on one; a key that was offered and compared decides.
  const std::string hostName = KnownHostName(impl_->target.host, EffectivePort(impl_->target));
  impl_->knownKeys =
      ReadKnownHosts({impl_->login.sshDir + "/known_hosts", impl_->login.systemKnownHosts}, hostName);
  std::vector<std::string> types = HostKeyTypesToOffer(impl_->knownKeys);
  if (types.empty()) types.emplace_back();
  std::string problem;
  for (const std::string& type : types) {
    if (!impl_->OfferHostKeyType(type)) return "cannot keep the known host keys in memory";
    problem = connect();
    if (problem.empty() || impl_->hostKeyMatch != -1) break;
  }
  return problem;
}

std::string FtpSession::Mkdir(const std::string& remote) { return impl_->MakeDir(remote); }

std::string FtpSession::Put(const std::string& local, const std::string& remote, bool ascii) {
  impl_->transient = false;
  // Only a regular file is sent; opening never blocks on a FIFO or a device.
  const int fd = OpenRegularFile(local);
  if (fd < 0) return local + ": cannot be read as a regular file";
  struct stat info {};
  if (fstat(fd, &info) != 0) {
    close(fd);
    return local + ": " + std::strerror(errno);
  }
  std::FILE* file = fdopen(fd, "rb");
  if (file == nullptr) {
    close(fd);
    return local + ": " + std::strerror(errno);
  }
  const std::string partial = PartialName(remote);
  bool renamed = false;
  std::string problem = impl_->Upload(file, info.st_size, partial, ascii, remote, renamed);
  // A folder that is not there yet is made, with its parents, and the file sent again; a
  // connection that broke says nothing of the folder.
  const std::string dir = DirOf(remote);
  if (!problem.empty() && !impl_->transient && dir.size() > 1 && !impl_->Exists(dir)) {
    const std::string made = impl_->MakeDir(dir.substr(0, dir.size() - 1));
    impl_->transient = false;
    if (made.empty() && std::fseek(file, 0, SEEK_SET) == 0)
      problem = impl_->Upload(file, info.st_size, partial, ascii, remote, renamed);
  }
  const long long sent = impl_->bytes;
  std::fclose(file);
  if (problem.empty() && !renamed) problem = impl_->Rename(partial, remote);
  if (!problem.empty()) {
    const bool transient = impl_->transient;
    if (!transient) impl_->Remove(partial);
    impl_->transient = transient;
  }
  impl_->bytes = sent;
  return problem;
}

bool FtpSession::PutsFly() {
  if (!impl_->Sftp()) return false;
  std::string problem;
  return impl_->Renamer(problem) != nullptr;
}

bool FtpSession::PutInFlight(std::size_t most, const std::function<bool(FlyingPut&)>& next,
                             const std::function<void(const FlyingPut&)>& ended) {
  std::string problem;
  SftpRenamer* writer = impl_->Sftp() ? impl_->Renamer(problem) : nullptr;
  if (writer == nullptr) return false;
  std::unordered_map<std::size_t, FlyingPut> flying;
  std::size_t started = 0;
  writer->WriteAndRename(
      most,
      [&](SftpUpload& upload) {
        FlyingPut put;
        while (next(put)) {
          std::FILE* file = OpenLocal(*put.local);
          if (file == nullptr) {
            ended(put);
            put = FlyingPut();
            continue;
          }
          upload.tag = started++;
          upload.file = file;
          upload.partial = PartialName(*put.remote);
          upload.target = *put.remote;
          flying.emplace(upload.tag, put);
          return true;
        }
        return false;
      },
      [&](SftpUpload& upload) {
        std::fclose(upload.file);
        const auto found = flying.find(upload.tag);
        FlyingPut put = found->second;
        flying.erase(found);
        put.sent = upload.renamed;
        put.bytes = upload.sent;
        ended(put);
      });
  // The puts left over go on their own, over a connection made again.
  if (writer->Lost()) impl_->renamer.reset();
  return true;
}

std::string FtpSession::Get(const std::string& remote, const std::string& local, bool ascii) {
  AtomicFile file(local);
  impl_->Prepare(remote);
  curl_easy_setopt(impl_->curl, CURLOPT_WRITEFUNCTION, WriteInto);
  curl_easy_setopt(impl_->curl, CURLOPT_WRITEDATA, &file);
  if (!impl_->Sftp()) curl_easy_setopt(impl_->curl, CURLOPT_TRANSFERTEXT, ascii ? 1L : 0L);
  const std::string problem = impl_->Perform();
  if (!problem.empty()) return problem;
  const int error = file.Commit();
  return error == 0 ? std::string() : local + ": " + std::strerror(error);
}

std::string FtpSession::Delete(const std::string& remote) {
  CommandList commands;
  commands.Add(impl_->Sftp() ? "rm " + SftpArgument(remote) : "DELE " + remote);
  return impl_->Quote(commands);
}

std::string FtpSession::RemoveEmptyDir(const std::string& remote) {
  CommandList commands;
  commands.Add(impl_->Sftp() ? "*rmdir " + SftpArgument(remote) : "*RMD " + remote);
  return impl_->Quote(commands);
}

std::string FtpSession::ListTree(const std::string& remoteDir, std::vector<ListingEntry>& files) {
  std::vector<std::string> pending{""};
  while (!pending.empty()) {
    const std::string relative = std::move(pending.back());
    pending.pop_back();
    std::vector<ListingEntry> entries;
    const std::string dir = relative.empty()          ? remoteDir
                            : remoteDir.back() == '/' ? remoteDir + relative
                                                      : remoteDir + "/" + relative;
    std::string problem = impl_->ReadDir(dir, entries);
    if (!problem.empty()) return dir + ": " + problem;
    for (ListingEntry& entry : entries) {
      entry.name = relative.empty() ? entry.name : relative + "/" + entry.name;
      if (entry.dir) {
        pending.push_back(std::move(entry.name));
      } else {
        files.push_back(std::move(entry));
      }
    }
  }
  return {};
}

std::string FtpSession::GetAll(const std::string& remoteDir, const std::string& localDir, bool ascii,
                               std::vector<std::string>& fetched) {
  std::string names;
  std::string problem = impl_->List(remoteDir, names);
  if (!problem.empty()) return problem;
  std::size_t start = 0;
  while (start < names.size()) {
    std::size_t end = names.find('\n', start);
    if (end == std::string::npos) end = names.size();
    std::string name = NameOf(names.substr(start, end - start));
    start = end + 1;
    if (!name.empty() && name.back() == '\r') name.pop_back();
    // A name from the server never leads out of the local directory.
    if (name.empty() || name == "." || name == ".." || name.find('\\') != std::string::npos) continue;
    const std::string local = localDir + "/" + name;
    const std::string failed = Get((remoteDir.empty() ? "" : remoteDir + "/") + name, local, ascii);
    if (failed.empty()) {
      fetched.push_back(local);
    } else if (problem.empty()) {
      problem = name + ": " + failed;
    }
  }
  return problem;
}

}  // namespace tessarin
