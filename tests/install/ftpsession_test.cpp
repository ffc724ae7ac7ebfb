#include "ftp/ftpsession.h"

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace tessarin
