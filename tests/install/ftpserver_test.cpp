#include "install/ftpserver.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <random>

#include "install/installcommands.h"
#include "install/installsite.h"

namespace tessarin {
namespace {

using testing_support::FtpServer;
using testing_support::InstallTest;
using testing_support::ListTree;
using testing_support::ReadFile;
using testing_support::WriteFile;

// Installation by FTP end to end: our adapter, the system's FTP client and a real server.
class FtpRealServer : public InstallTest {
 protected:
  void SetUp() override {
    const std::string why = FtpServer::Unavailable();
    if (!why.empty()) GTEST_SKIP() << why;
    std::filesystem::create_directories(dir.Path("server"));
    server_ = std::make_unique<FtpServer>(dir.Path("server"), "tessuser", kPassword);
    ASSERT_EQ(server_->error(), "");
    site_ = server_->MakeDir("site");
    ASSERT_NE(site_, "");

    SiteSettings& options = site.state.SiteOptions;
    options.fFtp = true;
    options.Machine = "127.0.0.1 " + std::to_string(server_->port());
    options.Username = "tessuser";
    options.TargetDir = "\\site";
    const char* bin = std::getenv("TESSARIN_BIN_DIR");
    ASSERT_NE(bin, nullptr);
    site.state.ProgramOptions.FtpProgram = std::string(bin) + "/tessarin-ftp";
    site.state.ProgramOptions.fAutoGenerate = true;
    AddSmallSite();
  }

  void TearDown() override {
    if (!server_) return;
    EXPECT_EQ(ListTree(dir.Path("tmp")), "") << "a private script directory was left behind";
    EXPECT_EQ(Shown().find(kPassword), std::string::npos) << "the password was shown";
  }

  // A folder with a binary image, and two pages whose sources still need generating, one
  // with a blank in its name.
  void AddSmallSite() {
    AddDue("images", "images", "Folder");
    AddDue("logo", "images\\logo.gif", "Image");
    site.Link("images", "logo");
    for (const auto& [ref, file] : {std::pair{"index", "index.tpl"}, std::pair{"about", "about us.tpl"}}) {
      WebObj& page = site.Add(ref, file, "Page");
      page.Generated = NeverDate();
      page.Uploaded = NeverDate();
      page.Updated = AddDays(Now(), -1);
    }
    std::mt19937 random(42);
    for (int i = 0; i < 3000; ++i) logo_ += static_cast<char>(random());
    logo_ += std::string("\0\r\n\n\r", 5);
    WriteFile(dir.Path("src/images/logo.gif"), logo_);
    WriteFile(dir.Path("src/index.tpl"), "<h1>Home</h1>\r\n<p>Welcome</p>\r\n");
    WriteFile(dir.Path("src/about us.tpl"), "<h1>About us</h1>\r\n");
  }

  const std::vector<std::string> kAll = {"images", "logo", "index", "about"};
  std::unique_ptr<FtpServer> server_;
  std::string site_;
  std::string logo_;
};

// Pages go in ASCII mode, so the server keeps them with its own line ends.
std::string AsServerText(std::string text) {
  for (std::size_t at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", at))
    text.erase(at, 1);
  return text;
}

TEST_F(FtpRealServer, InstallsASmallSiteByteForByte) {
  InstallObjectCmd(site.state, kAll);

  EXPECT_TRUE(site.ui.Messages().empty()) << site.ui.MessageTexts()[0];
  EXPECT_EQ(ListTree(site_), "about us.htm\nimages/\nimages/logo.gif\nindex.htm\n");
  EXPECT_EQ(ReadFile(site_ + "/images/logo.gif"), logo_);
  const std::string index = ReadFile(dir.Path("src/index.htm"));
  ASSERT_EQ(index.substr(0, 15), "<h1>Home</h1>\r\n");
  EXPECT_EQ(ReadFile(site_ + "/index.htm"), AsServerText(index));
  EXPECT_EQ(ReadFile(site_ + "/about us.htm"), AsServerText(ReadFile(dir.Path("src/about us.htm"))));
  for (const std::string& ref : kAll) EXPECT_EQ(site.Obj(ref).Uploaded, Now()) << ref;
}

TEST_F(FtpRealServer, AWrongPasswordTransfersNothingAndLeavesNoScript) {
  site.state.SiteOptions.Password = "not the password";
  InstallObjectCmd(site.state, kAll);
  EXPECT_EQ(site.ui.ProgressTexts().back(), "Running FTP. Check output for errors");
  EXPECT_EQ(ListTree(site_), "");
  EXPECT_EQ(ListTree(dir.Path("tmp")), "");
}

}  // namespace
}  // namespace tessarin
