/*
 * Uploads files over one SSH connection and renames them over existing ones, speaking the SFTP
 * packets itself on a libssh channel. The first call that needs the server connects, checks the
 * host key, logs in and reads which extensions it has; the outcome is kept, and a failed start is
 * not repeated. Write and RenameOver finish one job before they return, while WriteAndRename has
 * many files under way and matches replies to them by request id. These paths share the channel
 * and the id counter, so one has to end before another begins.
 */
#include "ftp/sftprename.h"

#include <libssh/libssh.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <string_view>
#include <unordered_map>

namespace tessarin {
namespace {

// The plain rename of SFTP version 3 fails when the target exists; this extension replaces the
// target, as POSIX rename does.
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

// SFTP numbers go highest byte first: 258 becomes the bytes 0, 0, 1, 2.
void PutNumber(std::string& packet, std::uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) packet += static_cast<char>((value >> shift) & 0xff);
}

// High half first, for file offsets past 4 GiB: 4294967296 goes out as the numbers 1 and 0.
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
    // The size is compared with what is left instead of being added to at_, so a huge length in a
    // reply can neither overflow a sum nor lead past the end.
    if (!Number(size) || bytes_.size() - at_ < size) return false;
    text = bytes_.substr(at_, size);
    at_ += size;
    return true;
  }
  bool AtEnd() const { return at_ == bytes_.size(); }

 private:
  // Not a copy: the packet has to outlive its reader.
  const std::string& bytes_;
  std::size_t at_ = 0;
};

// The host-key algorithms that verify keys of the known types, strongest first; RSA keys
// only with SHA-2 signatures.
std::string HostKeyAlgorithms(const std::vector<KnownHostKey>& keys) {
  std::string algorithms;
  for (const std::string& type : HostKeyTypesToOffer(keys)) {
    // "ssh-rsa" names the key type but, as an algorithm, the SHA-1 signature, so it is replaced.
    // An ed25519 and an RSA key give "ssh-ed25519,rsa-sha2-512,rsa-sha2-256".
    const std::string names = type == "ssh-rsa" ? "rsa-sha2-512,rsa-sha2-256" : type;
    algorithms += (algorithms.empty() ? "" : ",") + names;
  }
  return algorithms;
}

}  // namespace

// The connection and its state. Start may stop at any step and leave session or channel null, so
// offered, not the pointers, tells that packets can be exchanged.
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

  // ssh_connect does not judge the host key, so this check decides whether LogIn may run: type and
  // base64 text must both equal those of a known key not marked revoked.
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

  // Tries the user's keys first and sends the password only when they fail and there is one. The
  // null user name stands for the one Start set as an option.
  bool LogIn() {
    if (ssh_userauth_publickey_auto(session, nullptr, nullptr) == SSH_AUTH_SUCCESS) return true;
    return !password.empty() && ssh_userauth_password(session, nullptr, password.c_str()) == SSH_AUTH_SUCCESS;
  }

  void Start() {
    // Set before anything can fail, so that Offered does not connect again after a failed start.
    tried = true;
    const std::string algorithms = HostKeyAlgorithms(knownKeys);
    session = ssh_new();
    // With no usable known key no server could pass KeyIsKnown, so no connection is tried.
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
    // Keeps ssh configuration files from changing the options set here.
    ssh_options_set(session, SSH_OPTIONS_PROCESS_CONFIG, &noConfig);
    ssh_options_set(session, SSH_OPTIONS_TIMEOUT, &timeout);
    ssh_options_set(session, SSH_OPTIONS_NODELAY, &noDelay);
    // Makes the server present a key of a known type; left open, the choice could fall on another
    // of its keys, which KeyIsKnown would refuse.
    ssh_options_set(session, SSH_OPTIONS_HOSTKEYS, algorithms.c_str());
    if (ssh_connect(session) != SSH_OK) {
      lost = true;
      return;
    }
    // The order matters: the password must not go to a server whose key was not recognised.
    // Neither refusal sets lost, which is for the connection itself.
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
    // After the version number come pairs of texts, a name and its data, until the packet ends. A
    // pair cut short ends the loop and keeps what was found.
    while (!version.AtEnd() && version.Text(name) && version.Text(data)) {
      if (name == kPosixRename && data == "1") offered = true;
    }
  }

  bool Send(unsigned char type, const std::string& body) {
    std::string packet;
    // The length counts the type byte but not itself: the 4-byte init body goes out with length 5,
    // 9 bytes in all.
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
      // One read may return less than asked, so reading goes on until the size is reached. 0, the
      // end of the stream, fails like an error.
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
    // The length includes the type byte already read: 9 means 8 more bytes. A length of 0 has to
    // be refused here, or size - 1 would wrap round.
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
    // The id is not compared, because Write only counts its replies. A failure the server reports
    // still returns true, as the connection goes on working.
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
    // Nothing else is unanswered at this point, so the reply has to carry the id of the open.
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
      // The 32nd block brings pending to 32 and one status takes it back to 31; from then on each
      // block sent is followed by reading one reply.
      if (++pending >= kMostPending) {
        if (!ReadStatus(problem)) return Lost("uploading");
        --pending;
      }
    }
    // The close goes out even after a failed read or write, so that the server releases the
    // handle. Its status is one more to wait for.
    request.clear();
    PutNumber(request, nextId++);
    PutText(request, handle);
    if (!Send(kClose, request)) return Lost("uploading");
    for (++pending; pending > 0; --pending) {
      if (!ReadStatus(problem)) return Lost("uploading");
    }
    // Not reached when the connection broke. With a problem it still counts the bytes sent, not
    // those the server stored.
    sent = static_cast<long long>(offset);
    return problem;
  }

  // What a reply to one upload's request stands for.
  enum class Asked { Open, Write, Close, Rename };
  // A flight goes through these in order. One with a problem while writing still passes through
  // Closing but never reaches Renaming.
  enum class Step { Opening, Writing, Closing, Renaming };
  struct Flight {
    SftpUpload upload;
    Step step = Step::Opening;
    std::string handle;
    // Bytes sent so far, and so the place of the next block: 65536 after two full ones.
    std::uint64_t offset = 0;
    int unanswered = 0;  // writes and the close awaiting their status
  };
  struct Request {
    std::uint64_t flight;
    Asked asked;
  };
  using Flights = std::map<std::uint64_t, Flight>;  // in the order they started
  using Requests = std::unordered_map<std::uint32_t, Request>;

  // Sends a request of `type` whose body follows its id; the answer belongs to `flight`.
  bool Ask(unsigned char type, const std::string& rest, std::uint64_t flight, Asked asked,
           Requests& requests) {
    const std::uint32_t id = nextId++;
    std::string request;
    PutNumber(request, id);
    request += rest;
    requests.emplace(id, Request{flight, asked});
    return Send(type, request);
  }

  static std::string Reason(PacketReader& status, std::uint32_t code) {
    std::string message;
    status.Text(message);
    return message.empty() ? "status " + std::to_string(code) : message;
  }

  // Sends the next blocks, file after file, no more of them unanswered than the window
  // holds; a file whose blocks are all out is closed. False when the connection broke.
  bool SendBlocks(Flights& flights, Requests& requests, int& blocksOut, std::string& block) {
    // blocksOut counts the unanswered blocks of all files together, at most 32 of 32 KiB, or 1
    // MiB. Opens, closes and renames are not counted.
    while (blocksOut < kMostPending) {
      const auto writer = std::find_if(flights.begin(), flights.end(), [](const Flights::value_type& entry) {
        return entry.second.step == Step::Writing || entry.second.step == Step::Opening;
      });
      // The oldest file not yet sent whole decides: while its open is unanswered, later files wait
      // too. True means that nothing more can be sent before a reply is read.
      if (writer == flights.end() || writer->second.step != Step::Writing) return true;
      Flight& flight = writer->second;
      std::size_t got = 0;
      // A file with a problem reads nothing more; got stays 0, and its close is sent next.
      if (flight.upload.problem.empty()) {
        got = std::fread(block.data(), 1, block.size(), flight.upload.file);
        if (got == 0 && std::ferror(flight.upload.file))
          flight.upload.problem = "the local file cannot be read";
      }
      std::string rest;
      PutText(rest, flight.handle);
      if (got == 0) {
        if (!Ask(kClose, rest, writer->first, Asked::Close, requests)) return false;
        flight.step = Step::Closing;
      } else {
        PutNumber64(rest, flight.offset);
        PutText(rest, std::string_view(block.data(), got));
        if (!Ask(kWrite, rest, writer->first, Asked::Write, requests)) return false;
        flight.offset += got;
        ++blocksOut;
      }
      ++flight.unanswered;
    }
    return true;
  }

  // Takes the reply to one of the flight's requests; true once the flight has ended, false
  // while it goes on. Sends the rename once the file is complete.
  bool Answered(std::uint64_t key, Flight& flight, Asked asked, unsigned char type, PacketReader& answer,
                Requests& requests, int& blocksOut) {
    SftpUpload& upload = flight.upload;
    std::uint32_t code = 0;
    // The code is read only from a status packet. In a handle packet the reader must stay where it
    // is, or the handle would be read from the wrong place.
    const bool status = type == kStatus && answer.Number(code);
    if (asked == Asked::Open) {
      if (type == kHandle && answer.Text(flight.handle)) {
        flight.step = Step::Writing;
        return false;
      }
      // No block of this file has been sent, so none of its requests awaits an answer and the
      // flight can end.
      upload.problem = upload.partial + " cannot be written: " +
                       (status ? Reason(answer, code) : "the server's reply cannot be read");
      return true;
    }
    if (asked == Asked::Rename) {
      upload.renamed = status && code == 0;
      if (!upload.renamed)
        upload.problem = "rename failed: " + (status ? Reason(answer, code) : "the reply cannot be read");
      return true;
    }
    if (asked == Asked::Write) --blocksOut;
    --flight.unanswered;
    if (upload.problem.empty() && (!status || code != 0))
      upload.problem = "upload failed: " + (status ? Reason(answer, code) : "the reply cannot be read");
    // The close may be answered before a block, so the count decides. Ending the flight earlier
    // would remove one that WriteAndRename still looks up, and renaming earlier could put an
    // incomplete file in the target's place.
    if (flight.step != Step::Closing || flight.unanswered > 0) return false;
    upload.sent = static_cast<long long>(flight.offset);
    // A failed upload ends without the rename, so the target is not replaced.
    if (!upload.problem.empty()) return true;
    std::string rest;
    PutText(rest, kPosixRename);
    PutText(rest, upload.partial);
    PutText(rest, upload.target);
    flight.step = Step::Renaming;
    if (Ask(kExtended, rest, key, Asked::Rename, requests)) return false;
    upload.problem = Lost("renaming");
    return true;
  }

  void WriteAndRename(std::size_t most, const std::function<bool(SftpUpload&)>& next,
                      const std::function<void(SftpUpload&)>& ended) {
    Flights flights;
    Requests requests;
    std::uint64_t started = 0;
    int blocksOut = 0;
    std::string block(kBlockBytes, '\0');
    // Hands back each file still under way, keeping a problem it already had, so that ended is
    // called for every upload taken from next.
    const auto lose = [&] {
      Lost("uploading");
      for (auto& [key, flight] : flights) {
        if (flight.upload.problem.empty()) flight.upload.problem = "the SSH connection for uploading failed";
        ended(flight.upload);
      }
    };
    for (;;) {
      // New files start as others end, so the connection never waits for a whole batch.
      SftpUpload upload;
      while (flights.size() < most && next(upload)) {
        const std::uint64_t key = started++;
        Flight& flight = flights[key];
        // The file is in the map before its open is sent, so lose reports it too when sending
        // fails.
        flight.upload = std::move(upload);
        upload = SftpUpload();
        std::string rest;
        PutText(rest, flight.upload.partial);
        PutNumber(rest, kOpenForWriting);
        PutNumber(rest, 0);  // no attributes
        if (!Ask(kOpen, rest, key, Asked::Open, requests)) return lose();
      }
      if (flights.empty()) return;
      if (!SendBlocks(flights, requests, blocksOut, block)) return lose();
      std::string reply;
      unsigned char type = 0;
      // SendBlocks leaves at least one open, block, close or rename unanswered, so this read has a
      // reply to wait for. One reply is taken per round, then the room it made is filled again.
      if (!Receive(type, reply)) return lose();
      PacketReader answer(reply);
      std::uint32_t id = 0;
      const auto request = answer.Number(id) ? requests.find(id) : requests.end();
      // An answer to nothing asked: the replies cannot be matched to the files any more.
      if (request == requests.end()) return lose();
      // Copied, because the entry is erased next and Answered may add the rename to the same map.
      const Request asked = request->second;
      requests.erase(request);
      const auto flight = flights.find(asked.flight);
      if (Answered(asked.flight, flight->second, asked.asked, type, answer, requests, blocksOut)) {
        ended(flight->second.upload);
        flights.erase(flight);
      }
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

// Makes no connection; that waits for the first call that asks Offered.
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

// The channel belongs to the session, so it goes first. Either may be null when Start never ran or
// stopped early. The password's bytes are overwritten before the string is freed.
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

// The first call runs the whole of Start and blocks meanwhile; later ones return its result. That
// stays true when the connection breaks afterwards, which Lost() tells.
bool SftpRenamer::Offered() {
  if (!impl_->tried) impl_->Start();
  return impl_->offered;
}

bool SftpRenamer::Lost() const { return impl_->lost; }

std::string SftpRenamer::Write(std::FILE* file, const std::string& remote, long long& sent) {
  if (!Offered()) return "the server cannot rename over a file";
  return impl_->Write(file, remote, sent);
}

void SftpRenamer::WriteAndRename(std::size_t most, const std::function<bool(SftpUpload&)>& next,
                                 const std::function<void(SftpUpload&)>& ended) {
  // Without the extension neither next nor ended is called, so the files stay with the caller.
  if (Offered()) impl_->WriteAndRename(most, next, ended);
}

std::string SftpRenamer::RenameOver(const std::string& from, const std::string& to) {
  if (!Offered()) return "the server cannot rename over a file";
  return impl_->PosixRename(from, to);
}

}  // namespace tessarin
