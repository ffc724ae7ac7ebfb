/*
 * Generates the demo site three times and requires that uploads over FTPS and SFTP leave the same
 * files as a plain copy. The fixture builds an application directory and a private HOME under one
 * temporary directory; one helper then writes a site file for a single way of installing, and
 * another runs the generate and install commands on it. The plain copy must come first, because
 * its tree is what both servers' trees are compared with.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "install/ftpserver.h"
#include "install/sshserver.h"
#include "store/passwordstore.h"
#include "support/clirun.h"
#include "support/tempdir.h"
#include "support/treefiles.h"

namespace tessarin {
namespace {

namespace fs = std::filesystem;
using testing_support::FtpServer;
using testing_support::ListTree;
using testing_support::ReadFile;
using testing_support::SshServer;
using testing_support::TempDir;
using testing_support::WriteFile;

constexpr const char* kPassword = "pass word!";

// The demo site, generated and then installed with Install All by the batch command: by
// copying, through pure-ftpd over TLS and through sshd over SFTP. Each way has its own
// working copy of the demo.
class DemoInstall : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const std::string& why : {FtpServer::Unavailable(), SshServer::Unavailable()}) {
      if (!why.empty()) GTEST_SKIP() << why;
    }
    const char* bin = std::getenv("TESSARIN_BIN_DIR");
    ASSERT_NE(bin, nullptr);
    const std::string app = dir.Path("app");
    fs::create_directories(app);
    for (const auto& entry : fs::directory_iterator(bin)) {
      const std::string ext = entry.path().extension().string();
      if (ext == ".bmp" || ext == ".typ")
        fs::copy_file(entry.path(), fs::path(app) / entry.path().filename());
    }
    WriteFile(app + "/tessarin.ini", "\"" + app + "/types.typ\",\"" + std::string(bin) +
                                         "/tessarin-ftp\",#TRUE#,#TRUE#,#FALSE#\r\n");
    // The old value is copied into a string before setenv runs, since setenv may invalidate the
    // pointer that getenv returned.
    const char* home = std::getenv("HOME");
    savedHome_ = home ? home : "";
    setenv("HOME", dir.Path("home").c_str(), 1);
  }

  void TearDown() override { setenv("HOME", savedHome_.c_str(), 1); }

  // A working copy of the demo in `name`/, whose site file installs to `target` in the way
  // `install` gives (the last four items of the site options line).
  std::string Demo(const std::string& name, const std::string& target, const std::string& install) {
    const fs::path demo = fs::path(TESSARIN_SOURCE_DIR) / "examples/demo";
    fs::create_directories(dir.Path(name));
    fs::copy(demo / "src", dir.Path(name + "/src"), fs::copy_options::recursive);
    std::string site = ReadFile((demo / "demo.site").string());
    // 11 and 8 are the lengths of the two placeholders. Only the first occurrence of each is
    // replaced, and a site file without one makes replace throw std::out_of_range, because find
    // then yields npos.
    site.replace(site.find("@TARGETDIR@"), 11, target);
    site.replace(site.find("@SRCDIR@"), 8, dir.Path(name + "/src"));
    const std::string copyMethod = "#FALSE#,\"\",\"\",\"\"";
    site.replace(site.find(copyMethod), copyMethod.size(), install);
    const std::string path = dir.Path(name + "/demo.site");
    WriteFile(path, site);
    return path;
  }

  void GenerateAndInstall(const std::string& siteFile) {
    // Generating has to come first, as install sends what it made. The fixed time keeps the three
    // copies comparable however long the test runs.
    for (const char* command : {"generate", "install"}) {
      const testing_support::CliResult r = testing_support::RunCliCaptured(
          {"-q", "--now", "2026-12-13 12:00:00", command, siteFile}, dir.Path("app"), passwords);
      EXPECT_EQ(r.status, 0) << command << ": " << r.err;
    }
  }

  TempDir dir;
  MemoryPasswordStore passwords;
  std::string savedHome_;
};

TEST_F(DemoInstall, FtpsAndSftpPutTheFilesOfACopyInstallationOnTheServer) {
  const std::string copied = dir.Path("copied");
  fs::create_directories(copied);
  GenerateAndInstall(Demo("copy", copied, "#FALSE#,\"\",\"\",\"\""));
  const std::string tree = ListTree(copied);
  // An empty or flat reference tree would let the later comparisons pass without proving much, so
  // a file in a subfolder must be there.
  ASSERT_NE(tree.find("news/photo.png"), std::string::npos) << tree;

  fs::create_directories(dir.Path("ftpserver"));
  FtpServer ftp(dir.Path("ftpserver"), "tessuser", kPassword, FtpServer::Tls::Required);
  ASSERT_EQ(ftp.error(), "");
  // The client sees this directory as /site, while ftpSite is where the test finds it on disk.
  const std::string ftpSite = ftp.MakeDir("site");
  GenerateAndInstall(Demo("ftp", "/site",
                          "#TRUE#,\"tessuser\",\"" + std::string(kPassword) +
                              "\",\"ftps://127.0.0.1:" + std::to_string(ftp.port()) + " tls-insecure\""));

  fs::create_directories(dir.Path("sshserver"));
  SshServer ssh(dir.Path("sshserver"), dir.Path("home/.ssh"));
  ASSERT_EQ(ssh.error(), "");
  // The server's host key has to be known before the installation connects; HOME already points to
  // the directory that holds .ssh.
  WriteFile(dir.Path("home/.ssh/known_hosts"), ssh.KnownHostsLine());
  const std::string sftpSite = dir.Path("sftpsite");
  fs::create_directories(sftpSite);
  GenerateAndInstall(
      Demo("sftp", sftpSite,
           "#TRUE#,\"" + ssh.user() + "\",\"\",\"sftp://127.0.0.1:" + std::to_string(ssh.port()) + "\""));

  EXPECT_EQ(ListTree(ftpSite), tree);
  EXPECT_EQ(ListTree(sftpSite), tree);
  // A page names its own source path, which differs between the working copies.
  const auto inCopy = [&](std::string bytes, const std::string& copy) {
    const std::string from = dir.Path("copy/src");
    // The search resumes one byte after the start of each replacement, so the loop moves on even
    // if the new text began with the old.
    for (std::size_t at = bytes.find(from); at != std::string::npos; at = bytes.find(from, at + 1))
      bytes.replace(at, from.size(), dir.Path(copy + "/src"));
    return bytes;
  };
  // Only entries of the plain copy are visited; a surplus file on a server shows up in the tree
  // comparisons above instead.
  for (const auto& entry : fs::recursive_directory_iterator(copied)) {
    if (!entry.is_regular_file()) continue;
    const std::string name = fs::relative(entry.path(), copied).string();
    const std::string bytes = ReadFile(entry.path().string());
    EXPECT_EQ(ReadFile(sftpSite + "/" + name), inCopy(bytes, "sftp")) << name;
    // Pages, sent as text, arrive as they were made.
    EXPECT_EQ(ReadFile(ftpSite + "/" + name), inCopy(bytes, "ftp")) << name;
  }
}

}  // namespace
}  // namespace tessarin
