// An installation cut off half way keeps the stamps of the files that arrived, so the next
// run sends only the rest: the batch command against a real server that dies mid-run.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <regex>
#include <set>
#include <thread>

#include "cli/cli.h"
#include "install/ftpserver.h"
#include "install/ftpwords.h"
#include "install/installcommands.h"
#include "install/installsite.h"
#include "install/sshserver.h"
#include "store/passwordstore.h"
#include "store/sitefile.h"
#include "support/bmp.h"
#include "support/clirun.h"
#include "support/tempdir.h"
#include "support/testsite.h"
#include "support/treefiles.h"

namespace tessarin {
namespace {

namespace fs = std::filesystem;
using testing_support::CliResult;
using testing_support::FtpServer;
using testing_support::InstallTest;
using testing_support::ListTree;
using testing_support::ReadFile;
using testing_support::SshServer;
using testing_support::TempDir;
using testing_support::TestSite;
using testing_support::WriteFile;

constexpr const char* kPassword = "resume pass";
// Large enough that a run is still going when the first 20 files have arrived, which is when the
// tests below break it off.
constexpr int kFiles = 300;

// The paths after "uploaded " or "failed " on the lines of a run's standard output.
std::set<std::string> PathsOf(const std::string& out, const std::string& verb) {
  std::set<std::string> paths;
  std::size_t start = 0;
  while (start < out.size()) {
    std::size_t end = out.find('\n', start);
    // A last line without a line break still counts.
    if (end == std::string::npos) end = out.size();
    const std::string line = out.substr(start, end - start);
    start = end + 1;
    // The match is case-sensitive and includes the space, so the summary line, which starts with
    // "Uploaded", is passed over.
    if (line.rfind(verb + " ", 0) != 0) continue;
    // An uploaded line ends in its size, so the last " (" closes the path; a failed line is cut at
    // the first ": " because the reply after it may hold more colons. For "uploaded
    // /site/f1000.gif (1200 bytes)" stop is 24, and 24 - 8 - 1 = 15 characters make up the path.
    const std::size_t stop = verb == "uploaded" ? line.rfind(" (") : line.find(": ");
    paths.insert(line.substr(verb.size() + 1, stop - verb.size() - 1));
  }
  return paths;
}

// The files at the target that have arrived whole (not the temporary names of uploads).
std::size_t Arrived(const std::string& dir) {
  std::size_t count = 0;
  std::error_code error;
  // With the error code a folder that cannot be opened gives a count of 0 instead of an exception,
  // so callers can simply poll again.
  for (const auto& entry : fs::directory_iterator(dir, error)) {
    if (entry.path().filename().string().rfind(".tessarin-", 0) != 0) ++count;
  }
  return count;
}

// Waits (bounded) while the FTP program runs until some files have arrived at the target;
// for a hook of the progress window's events, which come every 50 ms, a span in which a
// fast run could end. Gives whether they arrived. Events before the program runs pass.
bool SomeArrivedWhileTheProgramRuns(const ScriptedServices& ui, const std::string& target) {
  // The latest progress text tells whether the program is running. Returning at once otherwise
  // matters, as waiting here would hold up the very run that has to start it.
  if (ui.ProgressTexts().empty() || ui.ProgressTexts().back() != "Running FTP. Check output for errors")
    return false;
  // At least ten seconds in all, so a transfer that hangs makes the test fail rather than block
  // for good.
  for (int i = 0; i < 10000; ++i) {
    if (Arrived(target) >= 20) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return false;
}

// A saved site of kFiles images of different sizes, published by FTP to a real server.
class InterruptedInstall : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!FtpServer::Unavailable().empty()) GTEST_SKIP() << FtpServer::Unavailable();
    const char* bin = std::getenv("TESSARIN_BIN_DIR");
    ASSERT_NE(bin, nullptr);
    fs::create_directories(dir.Path("app"));
    // The run under test reads its types and its FTP program from files in the app directory, so
    // both are written here instead of being set in memory.
    WriteFile(
        dir.Path("app/types.typ"),
        "\"Image\",\"gif\",\"none\",\"none\",\"\",\"\",#TRUE#,#FALSE#,#TRUE#,\"default.bmp\",0,\"\"\r\n");
    WriteFile(dir.Path("app/default.bmp"), testing_support::BmpBytes(16, 16));
    WriteFile(dir.Path("app/tessarin.ini"), "\"" + dir.Path("app/types.typ") + "\",\"" + std::string(bin) +
                                                "/tessarin-ftp\",#FALSE#,#TRUE#,#FALSE#\r\n");
    fs::create_directories(dir.Path("server"));
    server = std::make_unique<FtpServer>(dir.Path("server"), "tessuser", kPassword);
    ASSERT_EQ(server->error(), "");
    target = server->MakeDir("site");
    ASSERT_NE(target, "");

    SiteSettings& options = site.state.SiteOptions;
    options.SrcDir = dir.Path("src");
    options.TargetDir = "/site";
    options.fFtp = true;
    options.Machine = "127.0.0.1:" + std::to_string(server->port());
    options.Username = "tessuser";
    // A fixed seed gives the same sizes and contents in each run, so a failure can be repeated.
    std::mt19937 random(7);
    for (int i = 0; i < kFiles; ++i) {
      // Starting at 1000 keeps all names at four digits, f1000 to f1299, so their sorted order is
      // also their numeric order.
      const std::string name = "f" + std::to_string(1000 + i) + ".gif";
      WebObj& obj = site.Add("F" + std::to_string(i), name, "Image");
      // Generated but never uploaded makes the object due for installation.
      obj.Generated = MakeDateTime(2026, 12, 1);
      obj.Uploaded = NeverDate();
      // Sizes run from 1000 to 9999 bytes.
      std::string bytes(1000 + random() % 9000, '\0');
      for (char& c : bytes) c = static_cast<char>(random());
      WriteFile(dir.Path("src/" + name), bytes);
      expected.insert("/site/" + name);
    }
    siteFile = dir.Path("site.site");
    MemoryPasswordStore none;
    // The site has to be on disk, since Install reads it from siteFile. The password is not among
    // the options set above; each run gets it on standard input.
    ASSERT_EQ(CloseFile(site.state, siteFile, none), SaveOutcome::Saved);
  }

  CliResult Install() {
    MemoryPasswordStore headless(false);
    return testing_support::RunCliWithInput({"install", siteFile, "--password-stdin"}, dir.Path("app"),
                                            headless, std::string(kPassword) + "\n");
  }

  // Every file the run says arrived is at the target, whole.
  void ExpectOnTheServer(const std::set<std::string>& paths) {
    // Dropping the 5 characters of "/site" leaves "/f1000.gif", which fits both directories.
    // Comparing inside EXPECT_TRUE keeps the random bytes out of a failure message.
    for (const std::string& path : paths)
      EXPECT_TRUE(ReadFile(target + path.substr(5)) == ReadFile(dir.Path("src") + path.substr(5))) << path;
  }

  // Declared before the server so that it is destroyed after it: the server's files lie in this
  // directory.
  TempDir dir;
  TestSite site;
  std::unique_ptr<FtpServer> server;
  // Where the server's /site folder lies on the local disk, so that tests can look at uploads
  // without asking the server.
  std::string target;
  std::string siteFile;
  std::set<std::string> expected;  // every remote path of the site
};

TEST_F(InterruptedInstall, ASecondRunAfterTheServerDiedSendsOnlyWhatDidNotArrive) {
  CliResult first{};
  // The install runs in a thread of its own so that this one can kill the server meanwhile. The
  // thread writes first, which may therefore be read only after the join.
  std::thread running([&] { first = Install(); });
  // Once some files have arrived the server dies, with every session it had.
  bool some = false;
  for (int i = 0; i < 30000 && !(some = Arrived(target) >= 20); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  // Both the kill and the join come before the check of some: a failed ASSERT returns from the
  // test, and destroying a thread that has not been joined would end the whole program.
  server->Kill();
  running.join();
  ASSERT_TRUE(some) << first.out << first.err;

  EXPECT_EQ(first.status, cli::kExitMessages) << first.err;
  const std::set<std::string> confirmed = PathsOf(first.out, "uploaded");
  const std::set<std::string> failed = PathsOf(first.out, "failed");
  EXPECT_FALSE(confirmed.empty()) << first.out;
  ASSERT_FALSE(failed.empty()) << "the server died before the end: " << first.out;
  std::set<std::string> all = confirmed;
  all.insert(failed.begin(), failed.end());
  EXPECT_EQ(all, expected) << "each file has one line";
  // Together with the union above this shows that no path is in both sets. A file listed as
  // uploaded and failed would still give a union of 300 but a sum of 301.
  EXPECT_EQ(confirmed.size() + failed.size(), expected.size());
  ExpectOnTheServer(confirmed);
  EXPECT_NE(first.out.find("Uploaded " + std::to_string(confirmed.size()) + " files ("), std::string::npos);
  EXPECT_NE(first.out.find(", failed " + std::to_string(failed.size()) + "\n"), std::string::npos);

  // The site file still names the port stored in SetUp, so the second run depends on the server
  // coming back on that port.
  ASSERT_TRUE(server->Restart()) << server->error();
  const CliResult second = Install();
  EXPECT_EQ(second.status, cli::kExitClean) << second.err;
  // This rests on the first run having saved the stamps of its confirmed files in the site file,
  // which is all that the two runs have in common on the client's side.
  EXPECT_EQ(PathsOf(second.out, "uploaded"), failed) << "sent again: exactly what did not arrive";
  EXPECT_EQ(PathsOf(second.out, "failed"), std::set<std::string>{});
  std::string listing;
  // Here 6 characters go, the slash after site included. The set hands out its paths sorted, and
  // the listing is compared in that order.
  for (const std::string& path : expected) listing += path.substr(6) + "\n";
  EXPECT_EQ(ListTree(target), listing);
  ExpectOnTheServer(expected);
}

// Cancel in the progress window while the files go, in the window's own run.
// A site of kFiles due images of random bytes and sizes.
class ManyImagesInstall : public InstallTest {
 protected:
  // Works on the site in memory through AddDue, so the tests can read each object's stamp
  // directly. The seed fixes the sizes and bytes.
  void AddImages(unsigned seed) {
    std::mt19937 random(seed);
    for (int i = 0; i < kFiles; ++i) {
      const std::string name = "f" + std::to_string(1000 + i) + ".gif";
      AddDue("F" + std::to_string(i), name, "Image");
      std::string bytes(1000 + random() % 9000, '\0');
      for (char& c : bytes) c = static_cast<char>(random());
      WriteFile(dir.Path("src/" + name), bytes);
    }
  }
};

// Runs InstallAllCmd inside the test process against a real FTP server, with the scripted user
// interface in place of the progress window. That lets a test cancel from a hook and then compare
// the stamps in site.state with the files on the server.
class CancelledInstall : public ManyImagesInstall {
 protected:
  void SetUp() override {
    if (!FtpServer::Unavailable().empty()) GTEST_SKIP() << FtpServer::Unavailable();
    const char* bin = std::getenv("TESSARIN_BIN_DIR");
    ASSERT_NE(bin, nullptr);
    fs::create_directories(dir.Path("server"));
    // Inside this class kPassword is the member inherited from InstallTest, which hides the
    // constant at the top of the file. InstallTest has already put the same value into the site's
    // options, so the login matches without setting it here.
    server = std::make_unique<FtpServer>(dir.Path("server"), "tessuser", kPassword);
    ASSERT_EQ(server->error(), "");
    target = server->MakeDir("site");
    ASSERT_NE(target, "");
    SiteSettings& options = site.state.SiteOptions;
    options.fFtp = true;
    options.Machine = "127.0.0.1:" + std::to_string(server->port());
    options.Username = "tessuser";
    options.TargetDir = "/site";
    // Replaces whatever program the options name by the real one, as actual transfers are needed.
    site.state.ProgramOptions.FtpProgram = std::string(bin) + "/tessarin-ftp";
    AddImages(11);
  }

  std::unique_ptr<FtpServer> server;
  std::string target;
};

TEST_F(CancelledInstall, CancelKeepsTheStampsOfWhatArrivedAndTheNextRunSendsTheRest) {
  // The hook answers true, and so cancels, only once 20 files are at the target. This is why at
  // least 20 confirmed files can be demanded below.
  site.ui.CancelWhen([this] { return SomeArrivedWhileTheProgramRuns(site.ui, target); });
  const InstallResults first = InstallAllCmd(site.state);

  std::set<std::string> confirmed;
  std::set<std::string> notSent;
  for (const FileResult& file : first.files) {
    if (file.kind == FileResult::Kind::Uploaded) {
      confirmed.insert(file.path);
    } else {
      EXPECT_EQ(file.reply, "not sent: cancelled") << file.path;
      notSent.insert(file.path);
    }
  }
  EXPECT_GE(confirmed.size(), 20u) << "the files in flight finish";
  ASSERT_FALSE(notSent.empty()) << "cancelled before the end";
  // Each file must be accounted for, either as uploaded or as not sent.
  EXPECT_EQ(confirmed.size() + notSent.size(), static_cast<std::size_t>(kFiles));
  for (int i = 0; i < kFiles; ++i) {
    const WebObj& obj = site.Obj("F" + std::to_string(i));
    const std::string path = "/site/" + obj.Filename;
    // Confirmed files carry the time of the test's clock, the others keep NeverDate and so stay
    // due for the next run.
    EXPECT_EQ(obj.Uploaded, confirmed.count(path) != 0 ? Now() : NeverDate()) << path;
    if (confirmed.count(path) != 0) {
      EXPECT_TRUE(ReadFile(target + "/" + obj.Filename) == ReadFile(dir.Path("src/" + obj.Filename))) << path;
    }
  }
  EXPECT_EQ(site.ui.MessageTexts(), std::vector<std::string>{kSentUnencryptedMessage})
      << "a cancel is no failure";

  // The hook has to go first: 20 files are already at the target, so it would cancel the second
  // run as soon as the program started. Clear drops the texts of the first run, so the transfer
  // lines checked below belong to the second.
  site.ui.CancelWhen(nullptr);
  site.ui.Clear();
  std::set<std::string> second;
  for (const FileResult& file : InstallAllCmd(site.state).files) {
    EXPECT_EQ(file.kind, FileResult::Kind::Uploaded) << file.path << ": " << file.reply;
    second.insert(file.path);
  }
  EXPECT_EQ(second, notSent) << "sent again: exactly what was not sent";
  // The progress window followed the files as they arrived, to the last.
  ASSERT_FALSE(site.ui.TransferLines().empty());
  // The total counts the files of this run and not of the site: with 250 files left over, the last
  // line must begin "250 of 250 files".
  EXPECT_TRUE(
      std::regex_match(site.ui.TransferLines().back(),
                       std::regex(std::to_string(notSent.size()) + " of " + std::to_string(notSent.size()) +
                                  " files, [0-9.]+ of [0-9.]+ MB, /site/f[0-9]+\\.gif, [0-9.]+ MB/s")))
      << site.ui.TransferLines().back();
  // Covers the files of both runs, so that the second is also shown to have left the earlier ones
  // intact.
  for (int i = 0; i < kFiles; ++i) {
    const std::string name = site.Obj("F" + std::to_string(i)).Filename;
    EXPECT_TRUE(ReadFile(target + "/" + name) == ReadFile(dir.Path("src/" + name))) << name;
  }
}

// The same by SFTP: sshd dies with its sessions while the files go, and comes back.
class InterruptedSftpInstall : public ManyImagesInstall {
 protected:
  void SetUp() override {
    if (!SshServer::Unavailable().empty()) GTEST_SKIP() << SshServer::Unavailable();
    const char* bin = std::getenv("TESSARIN_BIN_DIR");
    ASSERT_NE(bin, nullptr);
    const char* home = std::getenv("HOME");
    savedHome_ = home ? home : "";
    // HOME is moved into the temporary directory so that the known_hosts file written below is
    // used and the user's own is left alone. The old value is kept for TearDown.
    setenv("HOME", dir.Path("home").c_str(), 1);
    fs::create_directories(dir.Path("server"));
    server = std::make_unique<SshServer>(dir.Path("server"), dir.Path("home/.ssh"));
    ASSERT_EQ(server->error(), "");
    // Written only now because the line comes from the running server.
    WriteFile(dir.Path("home/.ssh/known_hosts"), server->KnownHostsLine());
    // The remote path is a real absolute path on this machine, so the paths in the results can be
    // read as local files without cutting off a prefix.
    target = dir.Path("remote");
    fs::create_directories(target);
    SiteSettings& options = site.state.SiteOptions;
    options.fFtp = true;
    options.Machine = "sftp://127.0.0.1:" + std::to_string(server->port());
    options.Username = server->user();
    // InstallTest has set a password, which must not be carried into this login.
    options.Password = "";
    options.TargetDir = target;
    site.state.ProgramOptions.FtpProgram = std::string(bin) + "/tessarin-ftp";
    AddImages(13);
  }

  void TearDown() override {
    // TearDown runs even when SetUp skips. The saved value is then still empty, and HOME, not yet
    // changed, is left as it is.
    if (!savedHome_.empty()) setenv("HOME", savedHome_.c_str(), 1);
  }

  std::unique_ptr<SshServer> server;
  std::string target;
  std::string savedHome_;
};

TEST_F(InterruptedSftpInstall, ASecondRunAfterTheServerDiedSendsOnlyWhatDidNotArrive) {
  // The progress window's events come while the program runs: the server dies in one of them.
  bool killed = false;
  // The hook uses the window's events only as a moment to act: it returns false so that the run is
  // not cancelled and must end through the loss of the server. The flag keeps later events from
  // killing it again.
  site.ui.CancelWhen([&] {
    if (!killed && SomeArrivedWhileTheProgramRuns(site.ui, target)) {
      server->Kill();
      killed = true;
    }
    return false;
  });
  const InstallResults first = InstallAllCmd(site.state);
  // Without a kill the run would have ended normally, and the checks below would say nothing about
  // an interruption.
  ASSERT_TRUE(killed);
  std::set<std::string> confirmed;
  std::set<std::string> failed;
  for (const FileResult& file : first.files)
    (file.kind == FileResult::Kind::Uploaded ? confirmed : failed).insert(file.path);
  EXPECT_FALSE(confirmed.empty());
  ASSERT_FALSE(failed.empty()) << "the server died before the end";
  EXPECT_EQ(confirmed.size() + failed.size(), static_cast<std::size_t>(kFiles));
  for (int i = 0; i < kFiles; ++i) {
    const WebObj& obj = site.Obj("F" + std::to_string(i));
    const std::string path = target + "/" + obj.Filename;
    // The stamp must agree with the reported outcome for each object, since the second run picks
    // its files by these stamps.
    EXPECT_EQ(obj.Uploaded, confirmed.count(path) != 0 ? Now() : NeverDate()) << path;
    if (confirmed.count(path) != 0) {
      EXPECT_TRUE(ReadFile(path) == ReadFile(dir.Path("src/" + obj.Filename))) << path;
    }
  }

  site.ui.CancelWhen(nullptr);
  site.ui.Clear();
  // The server has to be back before the second run, whose settings still hold the port taken in
  // SetUp.
  ASSERT_TRUE(server->Restart()) << server->error();
  std::set<std::string> second;
  for (const FileResult& file : InstallAllCmd(site.state).files) {
    EXPECT_EQ(file.kind, FileResult::Kind::Uploaded) << file.path << ": " << file.reply;
    second.insert(file.path);
  }
  EXPECT_EQ(second, failed) << "sent again: exactly what did not arrive";
  std::string listing;
  // The names are joined in index order, which their four-digit numbers make the sorted order too,
  // so the text can be compared with the listing of the target. An extra or missing file would
  // show up there.
  for (int i = 0; i < kFiles; ++i) {
    const std::string name = site.Obj("F" + std::to_string(i)).Filename;
    listing += name + "\n";
    EXPECT_TRUE(ReadFile(target + "/" + name) == ReadFile(dir.Path("src/" + name))) << name;
  }
  EXPECT_EQ(ListTree(target), listing);
}

}  // namespace
}  // namespace tessarin
