/*
 * Publishes a small site of one folder, one image and one page to a real sshd, then compares the
 * server's folder, the messages shown and the upload stamps with what is expected. The fixture
 * starts the server, points HOME at a folder of the test and marks the three objects as due. Each
 * test then decides what known_hosts says before it installs, since that file settles whether the
 * host key is accepted. The server's target is a local folder, so the tests can read, damage or
 * clear it directly. A refused key must leave that folder empty and the stamps untouched.
 */
#include <gtest/gtest.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <cstdlib>

#include "install/installcommands.h"
#include "install/installsite.h"
#include "install/servercheck.h"
#include "install/sshserver.h"
#include "install/targetdelete.h"

namespace tessarin {

// A result in a failed expectation: its line.
inline void PrintTo(const FileResult& result, std::ostream* out) { *out << ResultLine(result); }
namespace {

using testing_support::InstallTest;
using testing_support::ListTree;
using testing_support::ReadFile;
using testing_support::SshServer;
using testing_support::WriteFile;

// Reports the names removed from a folder (not those replaced by a rename) while it lives.
class WatchForDeletes {
 public:
  // The descriptor does not block, so the read loop in Deleted ends when no events are left
  // instead of waiting for more. If the watch cannot be added, the descriptor is closed and set to
  // -1, so Ok() covers both ways to fail.
  explicit WatchForDeletes(const std::string& dir) : fd_(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
    if (fd_ >= 0 && inotify_add_watch(fd_, dir.c_str(), IN_DELETE) < 0) {
      close(fd_);
      fd_ = -1;
    }
  }
  ~WatchForDeletes() {
    if (fd_ >= 0) close(fd_);
  }
  WatchForDeletes(const WatchForDeletes&) = delete;
  WatchForDeletes& operator=(const WatchForDeletes&) = delete;

  bool Ok() const { return fd_ >= 0; }
  // Reading takes the events out of the queue, so a call also uses up the deletions of other
  // names. Asking about a second name afterwards would not find what happened before the first
  // call.
  bool Deleted(const std::string& name) const {
    // The buffer is aligned for inotify_event because its bytes are read through that type. A read
    // gives whole events, so none is cut off at the end of the buffer.
    alignas(inotify_event) char events[16384];
    bool found = false;
    for (ssize_t got; (got = read(fd_, events, sizeof events)) > 0;) {
      for (char* at = events; at < events + got;) {
        const auto* event = reinterpret_cast<const inotify_event*>(at);
        if (event->len > 0 && name == event->name) found = true;
        // Events vary in size: len counts the name with its padding of NUL bytes, and is 0 when
        // there is no name. The next event starts right after that padding.
        at += sizeof(inotify_event) + event->len;
      }
    }
    return found;
  }

 private:
  int fd_;
};

// Installation by SFTP end to end: the installer, our FTP program and a real sshd. The
// test user's SSH files lie in a HOME of the test's own; the server's "remote" directory
// is a folder of the test, reached by its absolute path.
class SftpRealServer : public InstallTest {
 protected:
  void SetUp() override {
    const std::string why = SshServer::Unavailable();
    if (!why.empty()) GTEST_SKIP() << why;
    const char* home = std::getenv("HOME");
    savedHome_ = home ? home : "";
    // The programs started by the test inherit this environment, which is how the test's own .ssh
    // folder takes the place of the user's. TearDown puts the old value back.
    setenv("HOME", dir.Path("home").c_str(), 1);
    std::filesystem::create_directories(dir.Path("server"));
    server_ = std::make_unique<SshServer>(dir.Path("server"), SshDir());
    ASSERT_EQ(server_->error(), "");
    std::filesystem::create_directories(dir.Path("remote"));

    SiteSettings& options = site.state.SiteOptions;
    options.fFtp = true;
    options.Machine = "sftp://127.0.0.1:" + std::to_string(server_->port());
    options.Username = server_->user();
    // The server takes no passwords, so the login must succeed with the client key that SshServer
    // has put in SshDir().
    options.Password = "";
    options.TargetDir = dir.Path("remote");
    const char* bin = std::getenv("TESSARIN_BIN_DIR");
    ASSERT_NE(bin, nullptr);
    site.state.ProgramOptions.FtpProgram = std::string(bin) + "/tessarin-ftp";

    AddDue("images", "images", "Folder");
    AddDue("logo", "images\\logo.gif", "Image");
    AddDue("index", "index.tpl", "Page");
    site.Link("images", "logo");
    // The length is given because the text holds a NUL: six characters of GIF89a and four more
    // bytes make 10, while a plain literal would end after 6. The NUL, CR LF and 0xFF bytes would
    // show any conversion of the file as text.
    WriteFile(dir.Path("src/images/logo.gif"), std::string("GIF89a\0\r\n\xff", 10));
    WriteFile(dir.Path("src/index.htm"), "<h1>Home</h1>\r\n");
  }

  void TearDown() override {
    setenv("HOME", savedHome_.c_str(), 1);
    // TearDown also runs when SetUp has skipped the test. Then there is no server, and no upload
    // whose leftovers could be checked.
    if (!server_) return;
    EXPECT_EQ(ListTree(dir.Path("tmp")), "") << "a private script directory was left behind";
  }

  std::string SshDir() { return dir.Path("home/.ssh"); }

  // A refusal means an empty server folder, exactly one message that contains the given text, and
  // no object stamped as uploaded. Tests that have published before must clear the server folder
  // first.
  void ExpectRefused(const std::string& about) {
    EXPECT_EQ(ListTree(dir.Path("remote")), "");
    ASSERT_EQ(site.ui.MessageTexts().size(), 1u);
    EXPECT_NE(site.ui.MessageTexts()[0].find(about), std::string::npos) << site.ui.MessageTexts()[0];
    for (const std::string& ref : kAll) EXPECT_EQ(site.Obj(ref).Uploaded, NeverDate()) << ref;
  }

  // These are the references added in SetUp, and the two lists must agree. An object missing here
  // would be neither installed nor checked.
  const std::vector<std::string> kAll = {"images", "logo", "index"};
  std::unique_ptr<SshServer> server_;
  std::string savedHome_;
};

TEST_F(SftpRealServer, AKnownHostKeyLetsAFolderAndPagesGoUpByteForByte) {
  WriteFile(SshDir() + "/known_hosts", server_->KnownHostsLine());
  InstallObjectCmd(site.state, kAll);
  // The text after << is evaluated only when the expectation fails, so taking the first message is
  // valid here: a failure means that there is one.
  EXPECT_TRUE(site.ui.Messages().empty()) << site.ui.MessageTexts()[0];
  EXPECT_EQ(ListTree(dir.Path("remote")), "images/\nimages/logo.gif\nindex.htm\n");
  EXPECT_EQ(ReadFile(dir.Path("remote/images/logo.gif")), ReadFile(dir.Path("src/images/logo.gif")));
  EXPECT_EQ(ReadFile(dir.Path("remote/index.htm")), "<h1>Home</h1>\r\n");
  for (const std::string& ref : kAll) EXPECT_EQ(site.Obj(ref).Uploaded, Now()) << ref;

  // Again, over the files and the folder that are there now: each replacement takes the old
  // file's place in one step, so no page is ever missing.
  const WatchForDeletes watch(dir.Path("remote"));
  ASSERT_TRUE(watch.Ok());
  // The watch covers the remote folder itself and not the folders beneath it, so it can answer for
  // index.htm but not for images/logo.gif.
  const auto deleted = [&] { return watch.Deleted("index.htm"); };
  WriteFile(dir.Path("src/index.htm"), "<h1>New</h1>\r\n");
  // The first run stamped the objects as uploaded. Taking the stamps back makes them due again for
  // the second run.
  for (const std::string& ref : kAll) site.Obj(ref).Uploaded = NeverDate();
  InstallObjectCmd(site.state, kAll);
  EXPECT_TRUE(site.ui.Messages().empty()) << site.ui.MessageTexts()[0];
  EXPECT_EQ(ListTree(dir.Path("remote")), "images/\nimages/logo.gif\nindex.htm\n");
  EXPECT_EQ(ReadFile(dir.Path("remote/index.htm")), "<h1>New</h1>\r\n");
  EXPECT_FALSE(deleted()) << "a published page was removed before its replacement came";
}

TEST_F(SftpRealServer, CheckServerPutsBackWhatIsMissingOrDiffers) {
  WriteFile(SshDir() + "/known_hosts", server_->KnownHostsLine());
  InstallObjectCmd(site.state, kAll);
  ASSERT_TRUE(site.ui.Messages().empty()) << site.ui.MessageTexts()[0];
  std::filesystem::remove(dir.Path("remote/index.htm"));
  WriteFile(dir.Path("remote/images/logo.gif"), "damaged");
  WriteFile(dir.Path("remote/images/old dir/old.gif"), "left over");

  const std::optional<ServerCheckPlan> checked = PlanServerCheck(site.state);
  ASSERT_TRUE(checked) << site.ui.MessageTexts()[0];
  // The missing index.htm and the damaged logo.gif make 2 to upload. The logo is counted again as
  // the 1 that differs, and old.gif is the 1 that the site does not have.
  EXPECT_EQ(checked->summary, "2 to upload, 1 differ, 1 on the server that the site does not have");
  EXPECT_EQ(checked->check.extra, std::vector<std::string>{"images/old dir/old.gif"});
  InstallPlannedCmd(site.state, checked->install);
  EXPECT_TRUE(site.ui.Messages().empty()) << site.ui.MessageTexts()[0];
  EXPECT_EQ(ReadFile(dir.Path("remote/images/logo.gif")), ReadFile(dir.Path("src/images/logo.gif")));
  EXPECT_EQ(ReadFile(dir.Path("remote/index.htm")), "<h1>Home</h1>\r\n");
  const std::optional<ServerCheckPlan> again = PlanServerCheck(site.state);
  ASSERT_TRUE(again);
  // Installing the plan repairs the two files but leaves the extra one alone, so it is still
  // counted. Removing it takes the separate call below.
  EXPECT_EQ(again->summary, "0 to upload, 0 differ, 1 on the server that the site does not have");

  const std::vector<FileResult> deleted =
      DeleteBeneathFtpTarget(site.state, again->check.extra, again->check.folders);
  // The result names the deleted file only, yet the listing below shows that its emptied folder,
  // whose name holds a blank, is gone as well.
  EXPECT_EQ(deleted, (std::vector<FileResult>{
                         {FileResult::Kind::Deleted, dir.Path("remote/images/old dir/old.gif"), 0, {}}}));
  EXPECT_EQ(ListTree(dir.Path("remote")), "images/\nimages/logo.gif\nindex.htm\n");
}

TEST_F(SftpRealServer, AMissingTargetFolderIsMadeWithItsParents) {
  WriteFile(SshDir() + "/known_hosts", server_->KnownHostsLine());
  // Neither www nor site exists yet, so two levels must be made before the first file can go up.
  site.state.SiteOptions.TargetDir = dir.Path("remote/www/site");
  InstallObjectCmd(site.state, kAll);
  EXPECT_TRUE(site.ui.Messages().empty()) << site.ui.MessageTexts()[0];
  EXPECT_EQ(ListTree(dir.Path("remote")),
            "www/\nwww/site/\nwww/site/images/\nwww/site/images/logo.gif\nwww/site/index.htm\n");
  for (const std::string& ref : kAll) EXPECT_EQ(site.Obj(ref).Uploaded, Now()) << ref;
}

// A server with keys of three types, listed as ssh-keyscan may list them: RSA first. Every
// known type is offered, the strongest first; a revoked key is refused wherever it stands.
TEST_F(SftpRealServer, EveryKnownKeyTypeIsOfferedAndARevokedKeyIsRefused) {
  // The old server is stopped before its client key is removed. The key files must go because the
  // new server makes its pair under the same names, and ssh-keygen, with no input to confirm an
  // overwrite, would fail. The new base folder likewise avoids the old host key and
  // authorized_keys.
  server_.reset();
  for (const char* file : {"/id_ed25519", "/id_ed25519.pub"}) std::filesystem::remove(SshDir() + file);
  std::filesystem::create_directories(dir.Path("keys"));
  server_ = std::make_unique<SshServer>(dir.Path("keys"), SshDir(),
                                        std::vector<std::string>{"rsa", "ecdsa", "ed25519"});
  ASSERT_EQ(server_->error(), "");
  // The new server picks its own free port, so the address set in SetUp no longer holds.
  site.state.SiteOptions.Machine = "sftp://127.0.0.1:" + std::to_string(server_->port());
  const std::string rsa = server_->KnownHostsLine("rsa");
  const std::string ecdsa = server_->KnownHostsLine("ecdsa");
  const std::string ed25519 = server_->KnownHostsLine("ed25519");
  for (const std::string& known :
       {rsa + ecdsa + ed25519, rsa + ed25519, rsa + ecdsa, "# a comment\n" + ecdsa}) {
    site.ui.Clear();
    // With the folder gone, a matching logo afterwards can only come from this round's upload and
    // not from the round before.
    std::filesystem::remove_all(dir.Path("remote/images"));
    for (const std::string& ref : kAll) site.Obj(ref).Uploaded = NeverDate();
    WriteFile(SshDir() + "/known_hosts", known);
    InstallObjectCmd(site.state, kAll);
    EXPECT_TRUE(site.ui.Messages().empty()) << known << site.ui.MessageTexts()[0];
    EXPECT_EQ(ReadFile(dir.Path("remote/images/logo.gif")), ReadFile(dir.Path("src/images/logo.gif")))
        << known;
  }

  site.ui.Clear();
  for (const std::string& ref : kAll) site.Obj(ref).Uploaded = NeverDate();
  // Cutting the line after its first blank drops the host and leaves the type and key, which are
  // then marked as revoked for all hosts. The same key follows as a normal entry, and a valid RSA
  // key stands first, yet neither may rescue the connection.
  WriteFile(SshDir() + "/known_hosts", rsa + "@revoked * " + ed25519.substr(ed25519.find(' ') + 1) + ed25519);
  std::filesystem::remove_all(dir.Path("remote/images"));
  // The rounds above left this page on the server, and ExpectRefused needs an empty folder.
  std::filesystem::remove(dir.Path("remote/index.htm"));
  InstallObjectCmd(site.state, kAll);
  ExpectRefused("is revoked in the known hosts: refused");
}

TEST_F(SftpRealServer, AnUnknownHostKeyIsRefusedWithHowToAcceptIt) {
  // No known_hosts has been written in this test, so the server's key has nothing to match.
  InstallObjectCmd(site.state, kAll);
  ExpectRefused("is not known: refused");
  ExpectRefused("ssh-keyscan -p " + std::to_string(server_->port()) + " 127.0.0.1 >> " + SshDir() +
                "/known_hosts");
}

TEST_F(SftpRealServer, AHostKeyThatChangedIsRefused) {
  const std::string line = server_->KnownHostsLine();
  // The key is the last field of the line. In an ed25519 key roughly the first 26 characters hold
  // the type name and lengths, so changing character 40 gives a different key of the same type and
  // length, not a malformed line.
  const std::size_t keyAt = line.rfind(' ') + 1;
  std::string other = line;
  other[keyAt + 40] = other[keyAt + 40] == 'A' ? 'B' : 'A';
  WriteFile(SshDir() + "/known_hosts", other);
  InstallObjectCmd(site.state, kAll);
  ExpectRefused("differs from the one in");
}

}  // namespace
}  // namespace tessarin
