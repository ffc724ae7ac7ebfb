#include "ftp/ftpsession.h"

#include <gtest/gtest.h>

#include "ftp/ftpretry.h"
#include "install/ftpserver.h"
#include "support/tempdir.h"
#include "support/treefiles.h"

namespace tessarin {
namespace {

using testing_support::FtpServer;
using testing_support::ListTree;
using testing_support::ReadFile;
using testing_support::TempDir;
using testing_support::WriteFile;

constexpr const char* kUser = "tessuser";
constexpr const char* kSecret = "sess1on-secret";

// One session of the FTP program's own engine against a real pure-ftpd.
class FtpSessionOnServer : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string why = FtpServer::Unavailable();
    if (!why.empty()) GTEST_SKIP() << why;
    std::filesystem::create_directories(dir.Path("server"));
    server_ = std::make_unique<FtpServer>(dir.Path("server"), kUser, kSecret);
    ASSERT_EQ(server_->error(), "");
    ASSERT_NE(server_->MakeDir("site"), "");
    FtpTarget target;
    target.host = "127.0.0.1";
    target.port = server_->port();
    session_ = std::make_unique<FtpSession>(target, FtpLogin{kUser, kSecret, dir.Path("ssh")});
    ASSERT_EQ(session_->Connect(), "");
  }

  TempDir dir;
  std::unique_ptr<FtpServer> server_;
  std::unique_ptr<FtpSession> session_;
};

// Text goes with each line end as one CR LF and arrives as sent; binary goes as it is.
TEST_F(FtpSessionOnServer, TextArrivesWithOneCrLfPerLineEndAndBinaryUnchanged) {
  const struct {
    const char* name;
    std::string bytes;
    bool ascii;
    std::string served;
  } cases[] = {
      {"page.htm", "<p>a</p>\r\n<p>b</p>\r\n", true, "<p>a</p>\r\n<p>b</p>\r\n"},
      {"mixed.css", "a\nb\r\nc\rd\r\r\ne", true, "a\r\nb\r\nc\r\nd\r\n\r\ne"},
      {"ends-in-cr.txt", "x\r", true, "x\r\n"},
      {"logo.gif", std::string("GIF\r\n\n\r\0\xff", 9), false, std::string("GIF\r\n\n\r\0\xff", 9)},
  };
  for (const auto& c : cases) {
    WriteFile(dir.Path(std::string("src/") + c.name), c.bytes);
    EXPECT_EQ(session_->Put(dir.Path(std::string("src/") + c.name), std::string("site/") + c.name, c.ascii),
              "")
        << c.name;
    EXPECT_EQ(ReadFile(server_->home() + "/site/" + c.name), c.served) << c.name;
  }
  // A page larger than one read of the file keeps its line ends across the pieces.
  std::string large;
  for (int i = 0; i < 20000; ++i) large += "line " + std::to_string(i) + "\r\n";
  WriteFile(dir.Path("src/large.htm"), large);
  EXPECT_EQ(session_->Put(dir.Path("src/large.htm"), "site/large.htm", true), "");
  EXPECT_TRUE(ReadFile(server_->home() + "/site/large.htm") == large) << "a large page changed";
  EXPECT_EQ(session_->Logins(), 1);
}

// Folders that are there already cost neither a failure nor a new login; missing folders
// are made with their parents, for a folder and for a file alike.
TEST_F(FtpSessionOnServer, ExistingFoldersNeedNoNewLoginAndMissingParentsAreMade) {
  ASSERT_NE(server_->MakeDir("site/old"), "");
  for (int again = 0; again < 3; ++again) {
    EXPECT_EQ(session_->Mkdir("site/old"), "");
    EXPECT_EQ(session_->Mkdir("/site"), "");
  }
  EXPECT_EQ(session_->Mkdir("site/new/deeper/deepest"), "");
  WriteFile(dir.Path("src/a.htm"), "a\r\n");
  EXPECT_EQ(session_->Put(dir.Path("src/a.htm"), "/www/first/a.htm", true), "");
  EXPECT_EQ(ListTree(server_->home()),
            "site/\nsite/new/\nsite/new/deeper/\nsite/new/deeper/deepest/\nsite/old/\n"
            "www/\nwww/first/\nwww/first/a.htm\n");
  EXPECT_EQ(session_->Logins(), 1) << "one login for the whole run";
  // A folder that cannot be made is still a failure.
  WriteFile(server_->home() + "/site/file", "x");
  EXPECT_NE(session_->Mkdir("site/file/sub"), "");
}

// A failure says whether trying again may help: what the server refuses for good, or a
// file that cannot be read, is not tried again; a server that went away may come back.
TEST_F(FtpSessionOnServer, FailuresSayWhetherTryingAgainMayHelp) {
  WriteFile(dir.Path("src/a.htm"), "a\r\n");
  WriteFile(server_->home() + "/site/file", "x");
  const std::string locked = server_->home() + "/locked";
  std::filesystem::create_directories(locked);
  const struct {
    std::string local;
    std::string remote;
  } forGood[] = {
      {dir.Path("src/missing.htm"), "site/missing.htm"},
      {dir.Path("src/a.htm"), "site/file/a.htm"},
      {dir.Path("src/a.htm"), "locked/a.htm"},
  };
  for (const auto& c : forGood) {
    EXPECT_NE(session_->Put(c.local, c.remote, true), "") << c.remote;
    EXPECT_FALSE(session_->LastFailureTransient()) << c.remote;
  }
  EXPECT_EQ(session_->Put(dir.Path("src/a.htm"), "site/a.htm", true), "");
  server_->Kill();
  EXPECT_NE(session_->Put(dir.Path("src/a.htm"), "site/b.htm", true), "");
  EXPECT_TRUE(session_->LastFailureTransient());
  EXPECT_NE(session_->Connect(), "");
  EXPECT_TRUE(session_->LastFailureTransient());
}

// A server that lists only so many names per folder says so; the listing then fails rather
// than make the names past the limit look missing.
TEST(FtpSessionListing, AListingTheServerCutShortIsAFailure) {
  const std::string why = FtpServer::Unavailable();
  if (!why.empty()) GTEST_SKIP() << why;
  TempDir dir;
  std::filesystem::create_directories(dir.Path("server"));
  FtpServer server(dir.Path("server"), kUser, kSecret, FtpServer::Tls::Off, {"-L", "8:4"});
  ASSERT_EQ(server.error(), "");
  for (const char* folder : {"small", "large"}) ASSERT_NE(server.MakeDir(folder), "");
  for (int i = 0; i < 5; ++i) WriteFile(server.home() + "/small/f" + std::to_string(i), "x");
  for (int i = 0; i < 10; ++i) WriteFile(server.home() + "/large/f" + std::to_string(i), "x");
  FtpTarget target;
  target.host = "127.0.0.1";
  target.port = server.port();
  FtpSession session(target, FtpLogin{kUser, kSecret, dir.Path("ssh")});
  ASSERT_EQ(session.Connect(), "");

  std::vector<ListingEntry> files;
  EXPECT_EQ(session.ListTree("small", files), "");
  EXPECT_EQ(files.size(), 5u);
  const std::string problem = session.ListTree("large", files);
  EXPECT_NE(problem.find("the server cut the listing short (226 "), std::string::npos) << problem;
}

TEST(FtpRetry, TransientFailuresAreTheBrokenConnectionsAndTheTryLaterReplies) {
  const struct {
    CURLcode code;
    const char* reply;
    bool transient;
  } cases[] = {
      {CURLE_UPLOAD_FAILED, "452 Disk full - please upload later", true},
      {CURLE_QUOTE_ERROR, "450 Requested file action not taken", true},
      {CURLE_LOGIN_DENIED, "421 Too many connections (1) from this IP", true},
      {CURLE_RECV_ERROR, "", true},
      {CURLE_SEND_ERROR, "150 Accepted data connection", true},
      {CURLE_COULDNT_CONNECT, "", true},
      {CURLE_OPERATION_TIMEDOUT, "", true},
      {CURLE_GOT_NOTHING, "", true},
      {CURLE_PARTIAL_FILE, "", true},
      {CURLE_SSH, "", true},
      {CURLE_UPLOAD_FAILED, "553 Can't open that file: Permission denied", false},
      {CURLE_QUOTE_ERROR, "550 Can't create directory: File exists", false},
      {CURLE_LOGIN_DENIED, "530 Login authentication failed", false},
      {CURLE_REMOTE_ACCESS_DENIED, "", false},
      {CURLE_REMOTE_FILE_NOT_FOUND, "", false},
      {CURLE_REMOTE_DISK_FULL, "", false},
      {CURLE_PEER_FAILED_VERIFICATION, "", false},
      {CURLE_READ_ERROR, "", false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(IsTransientFailure(c.code, c.reply), c.transient)
        << curl_easy_strerror(c.code) << " " << c.reply;
  EXPECT_LT(RetryPause(0), RetryPause(1));
  EXPECT_LT(RetryPause(1), RetryPause(2));
}

}  // namespace
}  // namespace tessarin
