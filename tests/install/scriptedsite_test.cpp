// A site made, filled, generated and published to a real FTP server by the batch command
// alone, as a script would do it.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "cli/cli.h"
#include "install/ftpserver.h"
#include "install/ftpwords.h"
#include "store/passwordstore.h"
#include "support/clirun.h"
#include "support/tempdir.h"
#include "support/treefiles.h"

namespace tessarin {
namespace {

namespace fs = std::filesystem;
using testing_support::CliResult;
using testing_support::FtpServer;
using testing_support::ReadFile;
using testing_support::TempDir;
using testing_support::WriteFile;

// The blank inside the password matters: the login succeeds only if the whole line from standard
// input, and not just its first word, reaches the server.
constexpr const char* kPassword = "s3cret word!";

// Each test gets its own temporary folder, a program folder beneath it and a password store. Since
// passwords belongs to the fixture, what one Cli run keeps there is at hand for the later runs of
// the same test.
class ScriptedSite : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!FtpServer::Unavailable().empty()) GTEST_SKIP() << FtpServer::Unavailable();
    const char* bin = std::getenv("TESSARIN_BIN_DIR");
    ASSERT_NE(bin, nullptr);
    app = dir.Path("app");
    fs::create_directories(app);
    // Only the .bmp and .typ files are copied into the private program folder. The FTP program
    // stays in the build folder, and the ini file written below names it there by its full path.
    for (const auto& entry : fs::directory_iterator(bin)) {
      const std::string ext = entry.path().extension().string();
      if (ext == ".bmp" || ext == ".typ")
        fs::copy_file(entry.path(), fs::path(app) / entry.path().filename());
    }
    WriteFile(app + "/tessarin.ini", "\"" + app + "/types.typ\",\"" + std::string(bin) +
                                         "/tessarin-ftp\",#TRUE#,#TRUE#,#FALSE#\r\n");
  }

  CliResult Cli(std::vector<std::string> args, const std::string& input = "") {
    return Cli(args, input, passwords);
  }

  // Puts the quiet flag and a fixed time before the command, so that all runs of a test share one
  // clock. args is taken by value, so the insertion leaves the caller's list as it was.
  CliResult Cli(std::vector<std::string> args, const std::string& input, PasswordStore& store) {
    args.insert(args.begin(), {"-q", "--now", "2027-01-03 12:00:00"});
    return testing_support::RunCliWithInput(args, app, store, input);
  }

  TempDir dir;
  std::string app;
  MemoryPasswordStore passwords;  // stands for the desktop's store between the runs
};

TEST_F(ScriptedSite, IsMadeFilledGeneratedAndPublishedByTheBatchCommandAlone) {
  fs::create_directories(dir.Path("ftpserver"));
  FtpServer ftp(dir.Path("ftpserver"), "tessuser", kPassword, FtpServer::Tls::Required);
  ASSERT_EQ(ftp.error(), "");
  const std::string published = ftp.MakeDir("site");
  const std::string src = dir.Path("src");
  WriteFile(src + "/index.tpl", "<p>$ABOUT</p>\r\n");
  WriteFile(src + "/about.tpl", "<p>About us</p>\r\n");
  const std::string site = dir.Path("my.site");

  // The order counts: both objects exist before the link that names them, the pages are generated
  // after the link, and the installation comes last because it sends what was generated.
  const std::vector<std::vector<std::string>> steps{
      {"new-site", site, "src=" + src, "target=/site", "url=http://www.example.test/", "method=ftp",
       "machine=ftps://127.0.0.1:" + std::to_string(ftp.port()) + " tls-insecure", "user=tessuser",
       "--password-stdin"},
      {"new-object", site, "HOME", "type=Page", "file=index.tpl", "desc=Home"},
      {"new-object", site, "ABOUT", "type=Page", "file=about.tpl", "desc=About"},
      {"link", site, "HOME", "ABOUT"},
      {"generate", site},
      {"install", site},
  };
  for (const auto& step : steps) {
    // Only new-site is given the password. The install step gets empty input, so it can log in
    // only with what new-site left in the shared store.
    const CliResult r = Cli(step, step[0] == "new-site" ? std::string(kPassword) + "\n" : "");
    ASSERT_EQ(r.status, 0) << step[0] << ": " << r.err;
  }
  // Searching for the first part of the password finds it in the site file even if the rest were
  // quoted or split at the blank.
  EXPECT_EQ(ReadFile(site).find("s3cret"), std::string::npos);
  const std::string home = ReadFile(published + "/index.htm");
  // The $ABOUT in index.tpl must have become a link to the page generated from about.tpl.
  EXPECT_NE(home.find("href='about.htm'"), std::string::npos) << home;
  EXPECT_NE(ReadFile(published + "/about.htm").find("About us"), std::string::npos);
}

// A build server or a scheduled job has no desktop password store: the password comes on
// standard input for the one run, and a complete upload is a clean run.
TEST_F(ScriptedSite, PublishesHeadlessWithThePasswordOnStandardInput) {
  fs::create_directories(dir.Path("ftpserver"));
  FtpServer ftp(dir.Path("ftpserver"), "tessuser", kPassword, FtpServer::Tls::Off);
  ASSERT_EQ(ftp.error(), "");
  const std::string published = ftp.MakeDir("site");
  WriteFile(dir.Path("src/index.tpl"), "<p>Home</p>\r\n");
  const std::string site = dir.Path("my.site");
  for (const auto& step : std::vector<std::vector<std::string>>{
           {"new-site", site, "src=" + dir.Path("src"), "target=/site", "method=ftp",
            "machine=127.0.0.1:" + std::to_string(ftp.port()), "user=tessuser", "--password-stdin"},
           {"new-object", site, "HOME", "type=Page", "file=index.tpl"},
           {"generate", site}}) {
    const CliResult r = Cli(step, step[0] == "new-site" ? std::string(kPassword) + "\n" : "");
    ASSERT_EQ(r.status, 0) << step[0] << ": " << r.err;
  }
  // This store is separate from passwords, which new-site has used above. The install runs below
  // therefore cannot pick up the password from the earlier step.
  MemoryPasswordStore headless(false);

  // The wrong password is tried first, while the server folder is still empty, so that a missing
  // index.htm proves that nothing was sent.
  const CliResult wrong = Cli({"install", site, "--password-stdin"}, "not it\n", headless);
  EXPECT_EQ(wrong.status, cli::kExitMessages);
  EXPECT_FALSE(fs::exists(published + "/index.htm"));

  // This line ends in CR LF where the others end in LF. The login works only if the CR is not
  // taken as part of the password.
  const CliResult r = Cli({"install", site, "--password-stdin"}, std::string(kPassword) + "\r\n", headless);
  EXPECT_EQ(r.status, cli::kExitClean) << r.err;
  // The test server offers no TLS: the run says so once, and still succeeds.
  EXPECT_EQ(r.err, std::string("tessarin: ") + kSentUnencryptedMessage + "\n");
  EXPECT_EQ(ReadFile(published + "/index.htm"), "<p>Home</p>\r\n");
  EXPECT_EQ(ReadFile(site).find("s3cret"), std::string::npos);
  // A password read for one run must not be kept: the store is as empty as before.
  EXPECT_EQ(headless.Size(), 0u);
  // The stamps were saved: nothing is due any more.
  const CliResult again = Cli({"install", site, "--dry-run"}, "", headless);
  EXPECT_EQ(again.out, "");
}

}  // namespace
}  // namespace tessarin
