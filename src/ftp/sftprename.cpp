#include "ftp/sftprename.h"

#include <libssh/libssh.h>

#include <algorithm>
#include <cstdint>
#include <string_view>
#include <unordered_map>

namespace tessarin {
namespace {

constexpr const char* kPosixRename = "posix-rename@openssh.com";
// The few SFTP packets needed (version 3, with the OpenSSH extension).
constexpr unsigned char kInit = 1;
constexpr unsigned char kVersion = 2;
constexpr unsigned char kOpen = 3;
constexpr unsigned char kClose = 4;
constexpr unsigned char kWrite = 6;
constexpr unsigned char kStatus = 101;
constexpr unsigned char kHandle = 102;
constexpr std::uint32_t kOpenForWriting = 0x02 | 0x08 | 0x10;  // write, create, truncate
// An upload goes in blocks this large, with at most this many unanswered at a time.
constexpr std::size_t kBlockBytes = std::size_t{32} * 1024;
constexpr int kMostPending = 32;
constexpr unsigned char kExtended = 200;
constexpr std::uint32_t kProtocolVersion = 3;
// A reply larger than this is no reply to these requests.
constexpr std::uint32_t kLargestReply = 256 * 1024;

void PutNumber(std::string& packet, std::uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) packet += static_cast<char>((value >> shift) & 0xff);
}

void PutNumber64(std::string& packet, std::uint64_t value) {
  PutNumber(packet, static_cast<std::uint32_t>(value >> 32));
  PutNumber(packet, static_cast<std::uint32_t>(value & 0xffffffffU));
}

void PutText(std::string& packet, std::string_view text) {
  PutNumber(packet, static_cast<std::uint32_t>(text.size()));
  packet += text;
}

// Reads the packet's numbers and texts in turn; false once it ran out.
class PacketReader {
 public:
  explicit PacketReader(const std::string& bytes) : bytes_(bytes) {}
  bool Number(std::uint32_t& value) {
    if (bytes_.size() - at_ < 4) return false;
    value = 0;
    for (int i = 0; i < 4; ++i) value = (value << 8) | static_cast<unsigned char>(bytes_[at_++]);
    return true;
  }
  bool Text(std::string& text) {
    std::uint32_t size = 0;
    if (!Number(size) || bytes_.size() - at_ < size) return false;
    text = bytes_.substr(at_, size);
    at_ += size;
    return true;
  }
  bool AtEnd() const { return at_ == bytes_.size(); }

 private:
  const std::string& bytes_;
  std::size_t at_ = 0;
};

// The host-key algorithms that verify keys of the known types, strongest first; RSA keys
// only with SHA-2 signatures.
std::string HostKeyAlgorithms(const std::vector<KnownHostKey>& keys) {
  std::string algorithms;
  for (const std::string& type : HostKeyTypesToOffer(keys)) {
    const std::string names = type == "ssh-rsa" ? "rsa-sha2-512,rsa-sha2-256" : type;
    algorithms += (algorithms.empty() ? "" : ",") + names;
  }
  return algorithms;
}

}  // namespace

struct SftpRenamer::Impl {
  std::string host;
  int port;
  std::string user;
  std::string password;
  std::string sshDir;
  std::vector<KnownHostKey> knownKeys;
  ssh_session session = nullptr;
  ssh_channel channel = nullptr;
  std::uint32_t nextId = 1;
  bool tried = false;
  bool offered = false;
  bool lost = false;  // the connection could not be made or broke

  bool KeyIsKnown() {
    ssh_key key = nullptr;
    if (ssh_get_server_publickey(session, &key) != SSH_OK) return false;
    char* text = nullptr;
    const bool exported = ssh_pki_export_pubkey_base64(key, &text) == SSH_OK;
    const std::string type = ssh_key_type_to_char(ssh_key_type(key));
    const std::string encoded = exported ? text : "";
    ssh_string_free_char(text);
    ssh_key_free(key);
    return exported && std::any_of(knownKeys.begin(), knownKeys.end(), [&](const KnownHostKey& known) {
             return !known.revoked && known.type == type && known.key == encoded;
           });
  }

  bool LogIn() {
    if (ssh_userauth_publickey_auto(session, nullptr, nullptr) == SSH_AUTH_SUCCESS) return true;
    return !password.empty() && ssh_userauth_password(session, nullptr, password.c_str()) == SSH_AUTH_SUCCESS;
  }

  void Start() {
    tried = true;
    const std::string algorithms = HostKeyAlgorithms(knownKeys);
    session = ssh_new();
    if (session == nullptr || algorithms.empty()) return;
    const long timeout = 30;
    const int noConfig = 0;
    // Each rename is one short request awaiting its answer: held back for a full packet, it
    // would wait for the peer's delayed acknowledgement.
    const int noDelay = 1;
    ssh_options_set(session, SSH_OPTIONS_HOST, host.c_str());
    ssh_options_set(session, SSH_OPTIONS_PORT, &port);
    ssh_options_set(session, SSH_OPTIONS_USER, user.c_str());
    ssh_options_set(session, SSH_OPTIONS_SSH_DIR, sshDir.c_str());
    ssh_options_set(session, SSH_OPTIONS_PROCESS_CONFIG, &noConfig);
    ssh_options_set(session, SSH_OPTIONS_TIMEOUT, &timeout);
    ssh_options_set(session, SSH_OPTIONS_NODELAY, &noDelay);
    ssh_options_set(session, SSH_OPTIONS_HOSTKEYS, algorithms.c_str());
    if (ssh_connect(session) != SSH_OK) {
      lost = true;
      return;
    }
    if (!KeyIsKnown() || !LogIn()) return;
    channel = ssh_channel_new(session);
    if (channel == nullptr || ssh_channel_open_session(channel) != SSH_OK ||
        ssh_channel_request_subsystem(channel, "sftp") != SSH_OK)
      return;
    std::string init;
    PutNumber(init, kProtocolVersion);
    std::string reply;
    unsigned char type = 0;
    if (!Send(kInit, init) || !Receive(type, reply) || type != kVersion) return;
    PacketReader version(reply);
    std::uint32_t number = 0;
    if (!version.Number(number)) return;
    std::string name, data;
    while (!version.AtEnd() && version.Text(name) && version.Text(data)) {
      if (name == kPosixRename && data == "1") offered = true;
    }
  }

  bool Send(unsigned char type, const std::string& body) {
    std::string packet;
    PutNumber(packet, static_cast<std::uint32_t>(body.size() + 1));
    packet += static_cast<char>(type);
    packet += body;
    return ssh_channel_write(channel, packet.data(), static_cast<std::uint32_t>(packet.size())) ==
           static_cast<int>(packet.size());
  }

  bool ReadExactly(std::string& into, std::size_t size) {
    into.assign(size, '\0');
    std::size_t done = 0;
    while (done < size) {
      const int got =
          ssh_channel_read(channel, into.data() + done, static_cast<std::uint32_t>(size - done), 0);
      if (got <= 0) return false;
      done += static_cast<std::size_t>(got);
    }
    return true;
  }

  bool Receive(unsigned char& type, std::string& body) {
    std::string head;
    if (!ReadExactly(head, 5)) return false;
    std::uint32_t size = 0;
    PacketReader(head).Number(size);
    if (size < 1 || size > kLargestReply) return false;
    type = static_cast<unsigned char>(head[4]);
    return ReadExactly(body, size - 1);
  }

  std::string Lost(const char* what) {
    lost = true;
    return std::string("the SSH connection for ") + what + " failed";
  }

  // Reads one status reply; the first failure it reports goes into `problem`. False when the
  // connection broke.
  bool ReadStatus(std::string& problem) {
    std::string reply;
    unsigned char type = 0;
    if (!Receive(type, reply)) return false;
    PacketReader status(reply);
    std::uint32_t id = 0, code = 0;
    std::string message;
    if (type != kStatus || !status.Number(id) || !status.Number(code)) {
      if (problem.empty()) problem = "the server's reply to the upload cannot be read";
    } else if (code != 0 && problem.empty()) {
      status.Text(message);
      problem = "upload failed: " + (message.empty() ? "status " + std::to_string(code) : message);
    }
    return true;
  }

  // Opens `remote` for writing, sends the file in blocks and closes it, answers read only
  // when too many wait: the file costs two round trips, whatever its size.
  std::string Write(std::FILE* file, const std::string& remote, long long& sent) {
    const std::uint32_t openId = nextId++;
    std::string request;
    PutNumber(request, openId);
    PutText(request, remote);
    PutNumber(request, kOpenForWriting);
    PutNumber(request, 0);  // no attributes
    std::string reply;
    unsigned char type = 0;
    if (!Send(kOpen, request) || !Receive(type, reply)) return Lost("uploading");
    PacketReader answer(reply);
    std::uint32_t id = 0, code = 0;
    std::string handle;
    if (!answer.Number(id) || id != openId) return "the server's reply to the upload cannot be read";
    if (type == kStatus) {
      std::string message;
      answer.Number(code);
      answer.Text(message);
      return remote + " cannot be written: " + (message.empty() ? "status " + std::to_string(code) : message);
    }
    if (type != kHandle || !answer.Text(handle)) return "the server's reply to the upload cannot be read";
    std::string problem;
    std::uint64_t offset = 0;
    int pending = 0;
    std::string block(kBlockBytes, '\0');
    for (;;) {
      const std::size_t got = std::fread(block.data(), 1, block.size(), file);
      if (got == 0) {
        if (std::ferror(file)) problem = "the local file cannot be read";
        break;
      }
      request.clear();
      PutNumber(request, nextId++);
      PutText(request, handle);
      PutNumber64(request, offset);
      PutText(request, std::string_view(block.data(), got));
      if (!Send(kWrite, request)) return Lost("uploading");
      offset += got;
      if (++pending >= kMostPending) {
        if (!ReadStatus(problem)) return Lost("uploading");
        --pending;
      }
    }
    request.clear();
    PutNumber(request, nextId++);
    PutText(request, handle);
    if (!Send(kClose, request)) return Lost("uploading");
    for (++pending; pending > 0; --pending) {
      if (!ReadStatus(problem)) return Lost("uploading");
    }
    sent = static_cast<long long>(offset);
    return problem;
  }

  // What a reply to one upload's request stands for.
  enum class Asked { Open, Write, Close, Rename };
  enum class Step { Opening, Writing, Closing, Renaming, Ended };
  struct Flight {
    Step step = Step::Opening;
    std::string handle;
    std::uint64_t offset = 0;
    int unanswered = 0;  // writes and the close awaiting their status
  };
  struct Request {
    std::size_t upload;
    Asked asked;
  };

  // Sends a request of `type` whose body follows its id; the id's answer belongs to `upload`.
  bool Ask(unsigned char type, const std::string& rest, std::size_t upload, Asked asked,
           std::unordered_map<std::uint32_t, Request>& requests) {
    const std::uint32_t id = nextId++;
    std::string request;
    PutNumber(request, id);
    request += rest;
    requests.emplace(id, Request{upload, asked});
    return Send(type, request);
  }

  static std::string Reason(PacketReader& status, std::uint32_t code) {
    std::string message;
    status.Text(message);
    return message.empty() ? "status " + std::to_string(code) : message;
  }

  void WriteAndRename(std::vector<SftpUpload>& uploads, const std::function<void(SftpUpload&)>& renamed) {
    std::vector<Flight> flights(uploads.size());
    std::unordered_map<std::uint32_t, Request> requests;
    const auto lose = [&] {
      Lost("uploading");
      for (std::size_t i = 0; i < uploads.size(); ++i) {
        if (flights[i].step != Step::Ended && uploads[i].problem.empty())
          uploads[i].problem = "the SSH connection for uploading failed";
      }
    };
    for (std::size_t i = 0; i < uploads.size(); ++i) {
      std::string rest;
      PutText(rest, uploads[i].partial);
      PutNumber(rest, kOpenForWriting);
      PutNumber(rest, 0);  // no attributes
      if (!Ask(kOpen, rest, i, Asked::Open, requests)) return lose();
    }
    int blocksOut = 0;
    std::size_t writer = 0;  // no upload before it has blocks left to send
    std::string block(kBlockBytes, '\0');
    while (!requests.empty()) {
      // The blocks go out file after file, no more of them unanswered than the window holds.
      while (blocksOut < kMostPending) {
        while (writer < flights.size() && flights[writer].step != Step::Writing &&
               flights[writer].step != Step::Opening)
          ++writer;
        if (writer == flights.size() || flights[writer].step != Step::Writing) break;
        Flight& flight = flights[writer];
        SftpUpload& upload = uploads[writer];
        std::size_t got = 0;
        if (upload.problem.empty()) {
          got = std::fread(block.data(), 1, block.size(), upload.file);
          if (got == 0 && std::ferror(upload.file)) upload.problem = "the local file cannot be read";
        }
        std::string rest;
        PutText(rest, flight.handle);
        if (got == 0) {
          if (!Ask(kClose, rest, writer, Asked::Close, requests)) return lose();
          flight.step = Step::Closing;
        } else {
          PutNumber64(rest, flight.offset);
          PutText(rest, std::string_view(block.data(), got));
          if (!Ask(kWrite, rest, writer, Asked::Write, requests)) return lose();
          flight.offset += got;
          ++blocksOut;
        }
        ++flight.unanswered;
      }
      std::string reply;
      unsigned char type = 0;
      if (!Receive(type, reply)) return lose();
      PacketReader answer(reply);
      std::uint32_t id = 0, code = 0;
      const auto request = answer.Number(id) ? requests.find(id) : requests.end();
      // An answer to nothing asked: the replies cannot be matched to the files any more.
      if (request == requests.end()) return lose();
      const std::size_t index = request->second.upload;
      const Asked asked = request->second.asked;
      requests.erase(request);
      Flight& flight = flights[index];
      SftpUpload& upload = uploads[index];
      const bool status = type == kStatus && answer.Number(code);
      if (asked == Asked::Open) {
        if (type == kHandle && answer.Text(flight.handle)) {
          flight.step = Step::Writing;
        } else {
          upload.problem = upload.partial + " cannot be written: " +
                           (status ? Reason(answer, code) : "the server's reply cannot be read");
          flight.step = Step::Ended;
        }
        continue;
      }
      if (asked == Asked::Rename) {
        flight.step = Step::Ended;
        if (status && code == 0) {
          upload.renamed = true;
          renamed(upload);
        } else {
          upload.problem = "rename failed: " + (status ? Reason(answer, code) : "the reply cannot be read");
        }
        continue;
      }
      if (asked == Asked::Write) --blocksOut;
      --flight.unanswered;
      if (upload.problem.empty() && (!status || code != 0))
        upload.problem = "upload failed: " + (status ? Reason(answer, code) : "the reply cannot be read");
      if (flight.step != Step::Closing || flight.unanswered > 0) continue;
      upload.sent = static_cast<long long>(flight.offset);
      if (!upload.problem.empty()) {
        flight.step = Step::Ended;
        continue;
      }
      std::string rest;
      PutText(rest, kPosixRename);
      PutText(rest, upload.partial);
      PutText(rest, upload.target);
      if (!Ask(kExtended, rest, index, Asked::Rename, requests)) return lose();
      flight.step = Step::Renaming;
    }
  }

  // Sends the rename and reads its status: empty, or the server's reason.
  std::string PosixRename(const std::string& from, const std::string& to) {
    const std::uint32_t id = nextId++;
    std::string request;
    PutNumber(request, id);
    PutText(request, kPosixRename);
    PutText(request, from);
    PutText(request, to);
    std::string reply;
    unsigned char type = 0;
    if (!Send(kExtended, request) || !Receive(type, reply)) return Lost("renaming");
    PacketReader status(reply);
    std::uint32_t replyId = 0, code = 0;
    std::string message;
    if (type != kStatus || !status.Number(replyId) || replyId != id || !status.Number(code))
      return "the server's reply to the rename cannot be read";
    if (code == 0) return {};
    status.Text(message);
    return "rename failed: " + (message.empty() ? "status " + std::to_string(code) : message);
  }
};

SftpRenamer::SftpRenamer(std::string host, int port, std::string user, std::string password,
                         std::string sshDir, std::vector<KnownHostKey> knownKeys)
    : impl_(std::make_unique<Impl>()) {
  impl_->host = std::move(host);
  impl_->port = port;
  impl_->user = std::move(user);
  impl_->password = std::move(password);
  impl_->sshDir = std::move(sshDir);
  impl_->knownKeys = std::move(knownKeys);
}

SftpRenamer::~SftpRenamer() {
  if (impl_->channel != nullptr) {
    ssh_channel_close(impl_->channel);
    ssh_channel_free(impl_->channel);
  }
  if (impl_->session != nullptr) {
    ssh_disconnect(impl_->session);
    ssh_free(impl_->session);
  }
  std::fill(impl_->password.begin(), impl_->password.end(), '\0');
}

bool SftpRenamer::Offered() {
  if (!impl_->tried) impl_->Start();
  return impl_->offered;
}

bool SftpRenamer::Lost() const { return impl_->lost; }

std::string SftpRenamer::Write(std::FILE* file, const std::string& remote, long long& sent) {
  if (!Offered()) return "the server cannot rename over a file";
  return impl_->Write(file, remote, sent);
}

void SftpRenamer::WriteAndRename(std::vector<SftpUpload>& uploads,
                                 const std::function<void(SftpUpload&)>& renamed) {
  if (!Offered()) {
    for (SftpUpload& upload : uploads) upload.problem = "the server cannot rename over a file";
    return;
  }
  impl_->WriteAndRename(uploads, renamed);
}

std::string SftpRenamer::RenameOver(const std::string& from, const std::string& to) {
  if (!Offered()) return "the server cannot rename over a file";
  return impl_->PosixRename(from, to);
}

}  // namespace tessarin
