#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <sstream>
#include <thread>

#include "ftp/ftpadapter.h"
#include "install/ftpserver.h"
#include "install/serverprocess.h"
#include "install/sshserver.h"
#include "support/tempdir.h"
#include "support/treefiles.h"

namespace tessarin {
namespace {

using testing_support::Argv;
using testing_support::FtpServer;
using testing_support::ListTree;
using testing_support::ReadFile;
using testing_support::SshServer;
using testing_support::TempDir;
using testing_support::WriteFile;

constexpr const char* kUser = "tessuser";
constexpr const char* kSecret = "para11el-secret";
constexpr auto kLongestWait = std::chrono::seconds(60);

// The FTP program running, its standard output a pipe the test reads line by line. A small
// pipe makes the program wait on its output until the test reads on: a test that acts
// mid-run finds the run still there, however fast the server.
class RunningAdapter {
 public:
  RunningAdapter(const std::vector<std::string>& args, const std::string& errors, int pipeBytes = 0) {
    int out[2];
    if (pipe2(out, O_CLOEXEC) != 0) return;
    if (pipeBytes > 0) fcntl(out[1], F_SETPIPE_SZ, pipeBytes);
    const char* bin = std::getenv("TESSARIN_BIN_DIR");
    std::vector<std::string> argv{std::string(bin ? bin : ".") + "/tessarin-ftp"};
    argv.insert(argv.end(), args.begin(), args.end());
    pid_ = fork();
    if (pid_ == 0) {
      const int err = open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
      if (err < 0 || dup2(out[1], 1) < 0 || dup2(err, 2) < 0) _exit(126);
      execv(argv[0].c_str(), Argv(argv).data());
      _exit(127);
    }
    close(out[1]);
    out_ = out[0];
  }
  ~RunningAdapter() {
    if (pid_ > 0 && !ended_) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    if (out_ >= 0) close(out_);
  }
  RunningAdapter(const RunningAdapter&) = delete;
  RunningAdapter& operator=(const RunningAdapter&) = delete;

  pid_t pid() const { return pid_; }
  const std::vector<std::string>& lines() const { return lines_; }

  // The next line of output, or none at its end or when none came within `wait`.
  std::optional<std::string> NextLine(std::chrono::milliseconds wait = kLongestWait) {
    const auto deadline = std::chrono::steady_clock::now() + wait;
    for (;;) {
      const std::size_t end = buffer_.find('\n');
      if (end != std::string::npos) {
        lines_.push_back(buffer_.substr(0, end));
        buffer_.erase(0, end + 1);
        return lines_.back();
      }
      const auto left =
          std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
      pollfd ready{out_, POLLIN, 0};
      if (left.count() <= 0 || poll(&ready, 1, static_cast<int>(left.count())) != 1) return std::nullopt;
      char block[4096];
      const ssize_t got = read(out_, block, sizeof block);
      if (got <= 0) return std::nullopt;
      buffer_.append(block, static_cast<std::size_t>(got));
    }
  }

  // Reads lines until one starts with `start`; false when the output ended first.
  bool ReadUntil(const std::string& start) {
    for (std::optional<std::string> line; (line = NextLine());) {
      if (line->rfind(start, 0) == 0) return true;
    }
    return false;
  }

  // Reads the rest of the output and gives the exit status; -1 when the program did not end
  // within the longest wait (it is killed then).
  int Finish() {
    const auto deadline = std::chrono::steady_clock::now() + kLongestWait;
    while (NextLine(
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()))) {
    }
    int status = 0;
    while (waitpid(pid_, &status, WNOHANG) == 0) {
      if (std::chrono::steady_clock::now() > deadline) return -1;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ended_ = true;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

 private:
  pid_t pid_ = -1;
  int out_ = -1;
  bool ended_ = false;
  std::string buffer_;
  std::vector<std::string> lines_;
};

// How many connections the program `pid` has open to the server's port just now: its own
// sockets only, so that no other process on the machine counts.
int OpenSessions(pid_t pid, int port) {
  std::set<std::string> sockets;
  const std::string fds = "/proc/" + std::to_string(pid) + "/fd";
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(fds, error)) {
    const std::string target = std::filesystem::read_symlink(entry.path(), error).string();
    if (target.rfind("socket:[", 0) == 0) sockets.insert(target.substr(8, target.size() - 9));
  }
  std::istringstream table(ReadFile("/proc/net/tcp"));
  std::string line;
  std::getline(table, line);
  int open = 0;
  while (std::getline(table, line)) {
    std::istringstream fields(line);
    std::string slot, local, remote, state, queues, timer, retransmits, uid, timeout, inode;
    fields >> slot >> local >> remote >> state >> queues >> timer >> retransmits >> uid >> timeout >> inode;
    const std::size_t colon = remote.find(':');
    if (colon != std::string::npos && std::stoi(remote.substr(colon + 1), nullptr, 16) == port &&
        state == "01" && sockets.count(inode) != 0)
      ++open;
  }
  return open;
}

// The FTP program against a real pure-ftpd, with many small pages to put.
class FtpParallel : public ::testing::Test {
 protected:
  void SetUp() override { StartServer({}); }

  void StartServer(const std::vector<std::string>& options) {
    const std::string why = FtpServer::Unavailable();
    if (!why.empty()) GTEST_SKIP() << why;
    std::filesystem::create_directories(dir.Path("server"));
    server_ = std::make_unique<FtpServer>(dir.Path("server"), kUser, kSecret, FtpServer::Tls::Off, options);
    ASSERT_EQ(server_->error(), "");
    site_ = server_->MakeDir("site");
    ASSERT_NE(site_, "");
  }

  static std::string Page(int i) { return "<p>page " + std::to_string(i) + "</p>\r\n"; }
  std::string Local(int i) const { return dir.Path("src/p" + std::to_string(i) + ".htm"); }

  // The script's lines for `count` pages put into the remote folder `folder`, from `first` on.
  std::string Puts(const std::string& folder, int first, int count) {
    std::string lines;
    for (int i = first; i < first + count; ++i) {
      WriteFile(Local(i), Page(i));
      lines += "put " + Local(i) + " " + folder + "/p" + std::to_string(i) + ".htm\r\n";
    }
    return lines;
  }

  std::vector<std::string> Args(const std::string& commands, int connections = 4) {
    WriteFile(dir.Path("ftp.tmp"), "open 127.0.0.1 " + std::to_string(server_->port()) + "\r\nuser " + kUser +
                                       " " + kSecret + "\r\nbin\r\n" + commands);
    return {"-n", "-i", "-v", "-p:" + std::to_string(connections), "-s:" + dir.Path("ftp.tmp")};
  }

  // The remote names of the "sent" lines, each once.
  static std::set<std::string> Sent(const std::vector<std::string>& lines) {
    std::set<std::string> sent;
    for (const std::string& line : lines) {
      if (line.rfind("sent ", 0) != 0) continue;
      const std::size_t to = line.find(" to ");
      const std::size_t bytes = line.rfind(" (");
      EXPECT_TRUE(sent.insert(line.substr(to + 4, bytes - to - 4)).second) << "sent twice: " << line;
    }
    return sent;
  }

  // The pages in a remote folder, as the script names them; false where one is damaged.
  std::set<std::string> Arrived(const std::string& folder) {
    std::set<std::string> arrived;
    for (const auto& entry : std::filesystem::directory_iterator(site_ + "/" + folder)) {
      const std::string name = entry.path().filename().string();
      if (name.rfind(".tessarin-", 0) == 0) continue;
      arrived.insert("/site/" + folder + "/" + name);
      const int i = std::stoi(name.substr(1));
      EXPECT_EQ(ReadFile(entry.path().string()), Page(i)) << name;
    }
    return arrived;
  }

  // The error output, but for the notice that the password went unencrypted.
  std::string Errors() const {
    std::string errors = ReadFile(dir.Path("errors"));
    const std::string notice = std::string(kSentUnencrypted) + "\n";
    if (errors.rfind(notice, 0) == 0) errors.erase(0, notice.size());
    return errors;
  }

  TempDir dir;
  std::unique_ptr<FtpServer> server_;
  std::string site_;
};

TEST_F(FtpParallel, PutsShareTheConnectionsAndOtherCommandsWaitForThePutsBeforeThem) {
  RunningAdapter adapter(Args(Puts("/site/a", 0, 300) + "delete /site/a/p299.htm\r\nmkdir /site/b\r\n" +
                                  Puts("/site/b", 300, 20),
                              3),
                         dir.Path("errors"), 4096);
  // The output is not read meanwhile, so the run waits with its connections open.
  int open = 0;
  for (int i = 0; i < 4000 && open < 3; ++i) {
    open = OpenSessions(adapter.pid(), server_->port());
    if (open < 3) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  EXPECT_EQ(open, 3);
  ASSERT_EQ(adapter.Finish(), 0) << Errors();
  EXPECT_EQ(Errors(), "");

  const std::vector<std::string>& lines = adapter.lines();
  const auto at = [&](const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) - lines.begin();
  };
  const auto deleted = at("deleted /site/a/p299.htm");
  const auto made = at("made /site/b");
  ASSERT_LT(made, static_cast<long>(lines.size()));
  EXPECT_LT(deleted, made);
  for (long i = 0; i < static_cast<long>(lines.size()); ++i) {
    if (lines[i].find(" to /site/a/") != std::string::npos) {
      EXPECT_LT(i, deleted) << lines[i];
    }
    if (lines[i].find(" to /site/b/") != std::string::npos) {
      EXPECT_GT(i, made) << lines[i];
    }
  }
  std::set<std::string> sent = Sent(lines);
  EXPECT_EQ(sent.size(), 320u);
  sent.erase("/site/a/p299.htm");
  std::set<std::string> arrived = Arrived("a");
  arrived.merge(Arrived("b"));
  EXPECT_EQ(arrived, sent);
}

class FtpOneConnectionPerClient : public FtpParallel {
 protected:
  void SetUp() override { StartServer({"-C", "1"}); }
};

// The extra connections are turned away; the puts go over the one there is.
TEST_F(FtpOneConnectionPerClient, EveryPutGoesOverTheOneConnection) {
  RunningAdapter adapter(Args(Puts("/site/a", 0, 30)), dir.Path("errors"));
  ASSERT_EQ(adapter.Finish(), 0) << Errors();
  EXPECT_EQ(Errors(), "");
  EXPECT_EQ(Sent(adapter.lines()).size(), 30u);
  EXPECT_EQ(Arrived("a").size(), 30u);
}

// Each session the server serves is ended while the puts go on: the connections are made
// again and every page arrives, each reported once.
TEST_F(FtpParallel, ConnectionsThatBreakAreMadeAgainAndEveryPutArrives) {
  RunningAdapter adapter(Args(Puts("/site/a", 0, 300)), dir.Path("errors"), 4096);
  for (int i = 0; i < 10; ++i) ASSERT_TRUE(adapter.ReadUntil("sent "));
  EXPECT_GE(server_->SignalSessions(SIGKILL), 1);
  ASSERT_EQ(adapter.Finish(), 0) << Errors();
  EXPECT_EQ(Errors(), "");
  EXPECT_EQ(Sent(adapter.lines()).size(), 300u);
  EXPECT_EQ(Arrived("a").size(), 300u);
}

// The server goes away for good mid-run: the program ends soon after, with a "sent" line for
// pages that arrived and a failure line for every other. A page the server renamed into
// place just before it died may have arrived without its answer, at most one per connection.
TEST_F(FtpParallel, AServerThatDiesEndsTheRunWithALineForEveryPut) {
  RunningAdapter adapter(Args(Puts("/site/a", 0, 300) + "mkdir /site/b\r\n"), dir.Path("errors"), 4096);
  for (int i = 0; i < 20; ++i) ASSERT_TRUE(adapter.ReadUntil("sent "));
  server_->Kill();
  ASSERT_EQ(adapter.Finish(), 1);

  const std::set<std::string> sent = Sent(adapter.lines());
  std::map<int, std::string> failed;  // by script line
  std::istringstream errors(Errors());
  for (std::string line; std::getline(errors, line);) {
    ASSERT_EQ(line.rfind("line ", 0), 0u) << line;
    EXPECT_TRUE(failed.emplace(std::stoi(line.substr(5)), line).second) << line;
  }
  // Each connection fails what it had under way; all else fails at once as lost.
  std::size_t lost = 0;
  for (const auto& [number, line] : failed) {
    if (line.find(": connection lost: ") != std::string::npos) ++lost;
  }
  EXPECT_EQ(sent.size() + failed.size(), 301u);
  EXPECT_NE(failed.find(304), failed.end()) << "the mkdir after the puts";
  EXPECT_LE(failed.size() - lost, 8u);
  EXPECT_GT(lost, 200u);
  const std::set<std::string> arrived = Arrived("a");
  std::size_t unanswered = 0;
  for (const std::string& page : sent) EXPECT_EQ(arrived.count(page), 1u) << page;
  for (const std::string& page : arrived) unanswered += sent.count(page) == 0 ? 1 : 0;
  EXPECT_LE(unanswered, 4u);
}

// SIGTERM: the puts under way end and print their lines, no other starts, and the run ends
// with status 1.
TEST_F(FtpParallel, SigtermEndsThePutsUnderWayAndStartsNoOther) {
  RunningAdapter adapter(Args(Puts("/site/a", 0, 300) + "mkdir /site/b\r\n"), dir.Path("errors"), 4096);
  ASSERT_TRUE(adapter.ReadUntil("sent "));
  kill(adapter.pid(), SIGTERM);
  EXPECT_EQ(adapter.Finish(), 1);
  EXPECT_EQ(Errors(), "");
  const std::set<std::string> sent = Sent(adapter.lines());
  EXPECT_LT(sent.size(), 300u);
  EXPECT_EQ(Arrived("a"), sent);
  EXPECT_EQ(ListTree(site_).find(".part"), std::string::npos) << "a put under way was left unfinished";
  EXPECT_FALSE(std::filesystem::exists(site_ + "/b"));
}

// Each line leaves as soon as its put has ended: with the server held still after the first
// page, the reader has its line while the program waits.
TEST_F(FtpParallel, EachLineIsOutAsSoonAsItsPutEnded) {
  RunningAdapter adapter(Args(Puts("/site/a", 0, 300), 1), dir.Path("errors"));
  bool second = false;
  for (int i = 0; i < 4000 && !second; ++i) {
    second = std::filesystem::exists(site_ + "/a/.tessarin-p1.htm.part") ||
             std::filesystem::exists(site_ + "/a/p1.htm");
    if (!second) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  ASSERT_TRUE(second);
  EXPECT_GE(server_->SignalSessions(SIGSTOP), 1);
  const std::optional<std::string> connected = adapter.NextLine(std::chrono::seconds(20));
  const std::optional<std::string> first = adapter.NextLine(std::chrono::seconds(20));
  server_->SignalSessions(SIGCONT);
  EXPECT_EQ(connected, "connected to 127.0.0.1");
  EXPECT_EQ(first, "sent " + Local(0) + " to /site/a/p0.htm (" + std::to_string(Page(0).size()) + " bytes)");
  EXPECT_EQ(adapter.Finish(), 0) << Errors();
}

// The FTP program against a real sshd, with the server's key known in a home of the test's own.
class SftpParallel : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string why = SshServer::Unavailable();
    if (!why.empty()) GTEST_SKIP() << why;
    std::filesystem::create_directories(dir.Path("server"));
    server_ = std::make_unique<SshServer>(dir.Path("server"), dir.Path("home/.ssh"));
    ASSERT_EQ(server_->error(), "");
    WriteFile(dir.Path("home/.ssh/known_hosts"), server_->KnownHostsLine());
    const char* home = std::getenv("HOME");
    savedHome_ = home ? home : "";
    setenv("HOME", dir.Path("home").c_str(), 1);
    homeSet_ = true;
  }
  void TearDown() override {
    if (homeSet_) setenv("HOME", savedHome_.c_str(), 1);
  }

  // The script's login lines, then binary mode.
  std::string ScriptStart() const {
    return "open sftp://127.0.0.1:" + std::to_string(server_->port()) + "\nuser " + server_->user() +
           "\nbin\n";
  }

  TempDir dir;
  std::unique_ptr<SshServer> server_;

 private:
  std::string savedHome_;
  bool homeSet_ = false;
};

// By SFTP, connections that break mid-run are made again and every page arrives, once
// reported.
TEST_F(SftpParallel, ConnectionsThatBreakAreMadeAgainAndEveryPutArrives) {
  std::string script = ScriptStart();
  for (int i = 0; i < 300; ++i) {
    const std::string name = "p" + std::to_string(i) + ".htm";
    WriteFile(dir.Path("src/" + name), "<p>" + std::to_string(i) + "</p>\r\n");
    script += "put " + dir.Path("src/" + name) + " " + dir.Path("remote/" + name) + "\n";
  }
  WriteFile(dir.Path("ftp.tmp"), script);
  std::filesystem::create_directories(dir.Path("remote"));
  RunningAdapter adapter({"-v", "-s:" + dir.Path("ftp.tmp")}, dir.Path("errors"), 4096);
  bool midway = true;
  for (int i = 0; i < 10 && midway; ++i) midway = adapter.ReadUntil("sent ");
  const int ended = server_->SignalSessions(SIGKILL);
  const int status = adapter.Finish();
  ASSERT_TRUE(midway);
  EXPECT_GE(ended, 1);
  ASSERT_EQ(status, 0) << ReadFile(dir.Path("errors"));
  EXPECT_EQ(ReadFile(dir.Path("errors")), "");
  std::set<std::string> sent;
  for (const std::string& line : adapter.lines()) {
    if (line.rfind("sent ", 0) == 0) {
      EXPECT_TRUE(sent.insert(line).second) << line;
    }
  }
  EXPECT_EQ(sent.size(), 300u);
  for (int i = 0; i < 300; ++i) {
    EXPECT_EQ(ReadFile(dir.Path("remote/p" + std::to_string(i) + ".htm")),
              "<p>" + std::to_string(i) + "</p>\r\n");
  }
}

// By SFTP the pages, a file of many blocks and a file that replaces one on the server arrive
// byte for byte over the connections at once.
TEST_F(SftpParallel, PagesALargeFileAndAReplacementArriveByteForByte) {
  std::mt19937 random(7);
  std::string large(3 * 1024 * 1024 + 17, '\0');
  for (char& byte : large) byte = static_cast<char>(random());
  WriteFile(dir.Path("src/large.bin"), large);
  WriteFile(dir.Path("remote/old.htm"), "old");
  std::string script =
      ScriptStart() + "put " + dir.Path("src/large.bin") + " " + dir.Path("remote/large.bin") + "\n";
  WriteFile(dir.Path("src/old.htm"), "new\r\n");
  script += "put " + dir.Path("src/old.htm") + " " + dir.Path("remote/old.htm") + "\n";
  for (int i = 0; i < 40; ++i) {
    const std::string name = "p" + std::to_string(i) + ".htm";
    WriteFile(dir.Path("src/" + name), "<p>" + std::to_string(i) + "</p>\r\n");
    script += "put " + dir.Path("src/" + name) + " " + dir.Path("remote/sub/" + name) + "\n";
  }
  WriteFile(dir.Path("ftp.tmp"), script);
  RunningAdapter adapter({"-v", "-s:" + dir.Path("ftp.tmp")}, dir.Path("errors"));
  const int status = adapter.Finish();
  ASSERT_EQ(status, 0) << ReadFile(dir.Path("errors"));
  EXPECT_EQ(ReadFile(dir.Path("errors")), "");
  EXPECT_TRUE(ReadFile(dir.Path("remote/large.bin")) == large) << "the large file changed";
  EXPECT_EQ(ReadFile(dir.Path("remote/old.htm")), "new\r\n");
  for (int i = 0; i < 40; ++i) {
    EXPECT_EQ(ReadFile(dir.Path("remote/sub/p" + std::to_string(i) + ".htm")),
              "<p>" + std::to_string(i) + "</p>\r\n");
  }
  EXPECT_EQ(std::count_if(adapter.lines().begin(), adapter.lines().end(),
                          [](const std::string& line) { return line.rfind("sent ", 0) == 0; }),
            42);
  EXPECT_NE(std::find(adapter.lines().begin(), adapter.lines().end(),
                      "sent " + dir.Path("src/large.bin") + " to " + dir.Path("remote/large.bin") + " (" +
                          std::to_string(large.size()) + " bytes)"),
            adapter.lines().end());
}

// By SFTP a connection keeps many puts in flight at once: every page arrives byte for byte
// with one "sent" line, and a put that fails in the middle of them, at whatever step, fails
// alone with its line and leaves no temporary file.
TEST_F(SftpParallel, OneConnectionPipelinesPutsAndAFailedPutFailsAlone) {
  // The target is a folder, so the rename fails; the target's folder is a file, so the open fails.
  std::filesystem::create_directories(dir.Path("remote/taken.htm"));
  WriteFile(dir.Path("remote/plain"), "a file");
  const std::map<int, std::string> failing{{40, "remote/taken.htm"}, {70, "remote/plain/p.htm"}};
  std::string script = ScriptStart();
  constexpr int kPages = 200;
  for (int i = 0; i < kPages; ++i) {
    const std::string name = "p" + std::to_string(i) + ".htm";
    WriteFile(dir.Path("src/" + name), "<p>" + std::string(static_cast<std::size_t>(i) * 97, 'x') + "</p>");
    const auto fails = failing.find(i);
    script += "put " + dir.Path("src/" + name) + " " +
              dir.Path(fails != failing.end() ? fails->second : "remote/" + name) + "\n";
  }
  WriteFile(dir.Path("ftp.tmp"), script);
  RunningAdapter adapter({"-v", "-p:1", "-s:" + dir.Path("ftp.tmp")}, dir.Path("errors"));
  const int status = adapter.Finish();
  EXPECT_EQ(status, 1);
  std::istringstream errors(ReadFile(dir.Path("errors")));
  std::set<std::string> failed;
  for (std::string line; std::getline(errors, line);) failed.insert(line.substr(0, line.find(": put ")));
  EXPECT_EQ(failed, (std::set<std::string>{"line 44", "line 74"})) << ReadFile(dir.Path("errors"));
  std::set<std::string> sent;
  for (const std::string& line : adapter.lines()) {
    if (line.rfind("sent ", 0) == 0) {
      EXPECT_TRUE(sent.insert(line).second) << line;
    }
  }
  EXPECT_EQ(sent.size(), static_cast<std::size_t>(kPages) - failing.size());
  for (int i = 0; i < kPages; ++i) {
    if (failing.count(i) != 0) continue;
    const std::string name = "p" + std::to_string(i) + ".htm";
    const std::string page = "<p>" + std::string(static_cast<std::size_t>(i) * 97, 'x') + "</p>";
    EXPECT_EQ(ReadFile(dir.Path("remote/" + name)), page) << name;
    EXPECT_EQ(sent.count("sent " + dir.Path("src/" + name) + " to " + dir.Path("remote/" + name) + " (" +
                         std::to_string(page.size()) + " bytes)"),
              1u)
        << name;
  }
  EXPECT_TRUE(std::filesystem::is_directory(dir.Path("remote/taken.htm")));
  EXPECT_EQ(ReadFile(dir.Path("remote/plain")), "a file");
  for (const auto& entry : std::filesystem::recursive_directory_iterator(dir.Path("remote")))
    EXPECT_EQ(entry.path().filename().string().rfind(".tessarin-", 0), std::string::npos) << entry.path();
}

// By SFTP, SIGTERM lets the puts in flight end with their lines and starts no other: what
// arrived is what was reported, no temporary file is left, and the folder after them is not
// made.
TEST_F(SftpParallel, SigtermEndsThePutsInFlightAndStartsNoOther) {
  std::filesystem::create_directories(dir.Path("remote"));
  std::string script = ScriptStart();
  constexpr int kPages = 1000;
  for (int i = 0; i < kPages; ++i) {
    const std::string name = "p" + std::to_string(i) + ".htm";
    WriteFile(dir.Path("src/" + name), "<p>" + std::to_string(i) + "</p>");
    script += "put " + dir.Path("src/" + name) + " " + dir.Path("remote/" + name) + "\n";
  }
  script += "mkdir " + dir.Path("remote/later") + "\n";
  WriteFile(dir.Path("ftp.tmp"), script);
  RunningAdapter adapter({"-v", "-p:2", "-s:" + dir.Path("ftp.tmp")}, dir.Path("errors"), 4096);
  const bool started = adapter.ReadUntil("sent ");
  kill(adapter.pid(), SIGTERM);
  const int status = adapter.Finish();
  ASSERT_TRUE(started);
  EXPECT_EQ(status, 1);
  EXPECT_EQ(ReadFile(dir.Path("errors")), "");
  std::set<std::string> sent;
  for (const std::string& line : adapter.lines()) {
    if (line.rfind("sent ", 0) == 0)
      sent.insert(line.substr(line.rfind('/') + 1, line.find(" (") - line.rfind('/') - 1));
  }
  std::set<std::string> arrived;
  for (const auto& entry : std::filesystem::directory_iterator(dir.Path("remote")))
    arrived.insert(entry.path().filename().string());
  EXPECT_LT(sent.size(), static_cast<std::size_t>(kPages));
  EXPECT_EQ(arrived, sent) << "a put in flight was left unfinished or unreported";
}

}  // namespace
}  // namespace tessarin
