/*
 * Runs installs, server checks, refreshes and connection tests against a live pure-ftpd and judges
 * them by the files in the server's home, the messages site.ui collected and the Uploaded stamps.
 * The fixture starts the server, points the site's settings at it and fills a small site. A test
 * then changes settings, local files or the server's tree, runs a command and leaves much of the
 * checking to shared helpers. Those share the message list: ExpectSucceeded() empties it,
 * ExpectOneFailure() leaves it as it is. The TLS tests reuse the same fixture with a server that
 * insists on encryption.
 */
#include "install/ftpserver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <random>
#include <regex>

#include "install/ftpwords.h"
#include "install/installcommands.h"
#include "install/installsite.h"
#include "install/servercheck.h"
#include "install/serverprocess.h"
#include "install/targetdelete.h"
#include "platform/process.h"

namespace tessarin {

// A result in a failed expectation: its line.
inline void PrintTo(const FileResult& result, std::ostream* out) { *out << ResultLine(result); }
namespace {

using testing_support::FtpServer;
using testing_support::InstallTest;
using testing_support::ListTree;
using testing_support::ReadFile;
using testing_support::WriteFile;

// Installation by FTP end to end: the installer, our FTP program and a real server.
class FtpRealServer : public InstallTest {
 protected:
  // SetUp() starts the server with this value and ExpectSucceeded() works out the expected notice
  // from it, so one override changes both together.
  virtual FtpServer::Tls ServerTls() const { return FtpServer::Tls::Off; }

  // The server comes first because its port, chosen while it starts, goes into the settings. A
  // skip returns before server_ is set, which TearDown() relies on.
  void SetUp() override {
    const std::string why = FtpServer::Unavailable();
    if (!why.empty()) GTEST_SKIP() << why;
    // FtpServer changes this directory's permissions in its constructor, which throws when the
    // directory does not exist.
    std::filesystem::create_directories(dir.Path("server"));
    server_ = std::make_unique<FtpServer>(dir.Path("server"), "tessuser", kPassword, ServerTls());
    ASSERT_EQ(server_->error(), "");
    site_ = server_->MakeDir("site");
    ASSERT_NE(site_, "");

    SiteSettings& options = site.state.SiteOptions;
    options.fFtp = true;
    // The plain host form separates host and port with a blank; the forms with a scheme take
    // Address() instead.
    options.Machine = "127.0.0.1 " + std::to_string(server_->port());
    options.Username = "tessuser";
    // The user's home is "/" to the client, so this target is /site there and site_ on the local
    // disk.
    options.TargetDir = "\\site";
    // The FTP program under test is found through the environment. Stopping on a null here keeps
    // it from reaching the std::string constructor below.
    const char* bin = std::getenv("TESSARIN_BIN_DIR");
    ASSERT_NE(bin, nullptr);
    site.state.ProgramOptions.FtpProgram = std::string(bin) + "/tessarin-ftp";
    site.state.ProgramOptions.fAutoGenerate = true;
    AddSmallSite();
  }

  // GoogleTest calls this after a skipped SetUp() too, and then server_ is still null.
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
      // Never generated or uploaded but updated a day ago, so the page is due for both steps and
      // the install run has to write its .htm file first.
      page.Generated = NeverDate();
      page.Uploaded = NeverDate();
      page.Updated = AddDays(Now(), -1);
    }
    // The fixed seed gives the same 3000 bytes on each run, so a failure can be repeated.
    std::mt19937 random(42);
    for (int i = 0; i < 3000; ++i) logo_ += static_cast<char>(random());
    // NUL and stray line ends are what a text transfer would alter. The length 5 is needed:
    // without it the string would end at the leading NUL and add nothing.
    logo_ += std::string("\0\r\n\n\r", 5);
    WriteFile(dir.Path("src/images/logo.gif"), logo_);
    WriteFile(dir.Path("src/index.tpl"), "<h1>Home</h1>\r\n<p>Welcome</p>\r\n");
    WriteFile(dir.Path("src/about us.tpl"), "<h1>About us</h1>\r\n");
  }

  std::string Address() const { return "127.0.0.1:" + std::to_string(server_->port()); }

  // A run that went through says nothing, but that the password went unencrypted when the
  // server offered no TLS to the plain host form.
  void ExpectSucceeded() {
    const bool plain =
        ServerTls() == FtpServer::Tls::Off && site.state.SiteOptions.Machine.rfind("ftps://", 0) != 0;
    // A fatal failure here leaves only this helper, not the test that called it; callers that must
    // not go on wrap the call in ASSERT_NO_FATAL_FAILURE.
    ASSERT_EQ(site.ui.MessageTexts(),
              plain ? std::vector<std::string>{kSentUnencryptedMessage} : std::vector<std::string>{});
    if (plain) {
      EXPECT_EQ(site.ui.Messages()[0].style, MsgStyle::Exclamation);
    }
    // Lets a second run in the same test be counted from an empty list.
    site.ui.Clear();
  }

  // Wants a single message, so a run that also brought the unencrypted notice does not fit. It
  // clears nothing, so it can be called again to look for another text in the same message.
  void ExpectOneFailure(const std::string& about) {
    ASSERT_EQ(site.ui.MessageTexts().size(), 1u) << about;
    const std::string message = site.ui.MessageTexts()[0];
    EXPECT_EQ(
        message.rfind(
            "FTP failed (exit status 1); the objects it did not confirm keep their previous dates: ", 0),
        0u)
        << message;
    EXPECT_NE(message.find(about), std::string::npos) << message;
    for (const std::string& ref : kAll) EXPECT_EQ(site.Obj(ref).Uploaded, NeverDate()) << ref;
  }

  // Removes one page and changes the image at the server, adds a file the site does not have
  // there, and checks that Check Server finds and mends exactly that.
  void ExpectCheckServerMendsTheTarget() {
    // Stamps the whole site as uploaded, so that what is changed on the server afterwards cannot
    // be noticed from the stamps.
    InstallObjectCmd(site.state, kAll);
    ASSERT_NO_FATAL_FAILURE(ExpectSucceeded());
    std::filesystem::remove(site_ + "/index.htm");
    WriteFile(site_ + "/images/logo.gif", "damaged");
    WriteFile(site_ + "/images/old.gif", "left over");
    EXPECT_TRUE(PlanInstallAll(site.state).empty()) << "the stamps say nothing is due";

    const std::optional<ServerCheckPlan> checked = PlanServerCheck(site.state);
    ASSERT_TRUE(checked) << site.ui.MessageTexts()[0];
    // The missing index.htm and the damaged logo.gif make 2 to upload; only logo.gif counts as
    // differing, since index.htm has nothing to compare with; old.gif is the 1 extra.
    EXPECT_EQ(checked->summary, "2 to upload, 1 differ, 1 on the server that the site does not have");
    EXPECT_EQ(checked->check.extra, std::vector<std::string>{"images/old.gif"});
    // Installs the plan the check made; one made from the stamps would be empty, as shown above.
    InstallPlannedCmd(site.state, checked->install);
    ExpectSucceeded();
    EXPECT_EQ(ReadFile(site_ + "/images/logo.gif"), logo_);
    EXPECT_EQ(ReadFile(site_ + "/index.htm"), ReadFile(dir.Path("src/index.htm")));
    // Mending uploads only: the extra file stays, and the next check still counts it.
    EXPECT_EQ(ReadFile(site_ + "/images/old.gif"), "left over");

    const std::optional<ServerCheckPlan> again = PlanServerCheck(site.state);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->summary, "0 to upload, 0 differ, 1 on the server that the site does not have")
        << "a text page is compared by the size it has on the server";

    // Deleting takes the extra files and the folders they leave empty, not the site's folder.
    ASSERT_NE(server_->MakeDir("site/gone"), "");
    // MakeDir() gives only the last folder of its path to the FTP user. Making "gone" and "deep"
    // in two calls gives the user both, which it needs to delete inside them.
    ASSERT_NE(server_->MakeDir("site/gone/deep"), "");
    WriteFile(site_ + "/gone/deep/old.htm", "x");
    // A new check is needed to bring the folders just made into the extras.
    const std::optional<ServerCheckPlan> third = PlanServerCheck(site.state);
    ASSERT_TRUE(third);
    std::vector<FileResult> deleted =
        DeleteBeneathFtpTarget(site.state, third->check.extra, third->check.folders);
    // Sorting by path keeps the comparison independent of the order in which the files were
    // deleted.
    std::sort(deleted.begin(), deleted.end(),
              [](const FileResult& a, const FileResult& b) { return a.path < b.path; });
    // Only files have results. That the emptied folders went too shows in the listing below, where
    // images/ stays because logo.gif is still in it.
    EXPECT_EQ(deleted, (std::vector<FileResult>{{FileResult::Kind::Deleted, "/site/gone/deep/old.htm", 0, {}},
                                                {FileResult::Kind::Deleted, "/site/images/old.gif", 0, {}}}));
    EXPECT_EQ(ListTree(site_), "about us.htm\nimages/\nimages/logo.gif\nindex.htm\n");
  }

  // One folder and three files, hence the three file results for four objects in the tests below.
  const std::vector<std::string> kAll = {"images", "logo", "index", "about"};
  std::unique_ptr<FtpServer> server_;
  // The target folder's path on the local disk, so tests can look at what arrived without going
  // through FTP.
  std::string site_;
  std::string logo_;
};

TEST_F(FtpRealServer, InstallsASmallSiteByteForByte) {
  const InstallResults results = InstallObjectCmd(site.state, kAll);

  ExpectSucceeded();
  EXPECT_EQ(ListTree(site_), "about us.htm\nimages/\nimages/logo.gif\nindex.htm\n");
  EXPECT_EQ(ReadFile(site_ + "/images/logo.gif"), logo_);
  const std::string index = ReadFile(dir.Path("src/index.htm"));
  // "<h1>Home</h1>" is 13 characters and CR LF makes 15. This makes sure a generated page with its
  // line ends is there before the server's copy is compared with it.
  ASSERT_EQ(index.substr(0, 15), "<h1>Home</h1>\r\n");
  EXPECT_EQ(ReadFile(site_ + "/index.htm"), index);
  EXPECT_EQ(ReadFile(site_ + "/about us.htm"), ReadFile(dir.Path("src/about us.htm")));
  for (const std::string& ref : kAll) EXPECT_EQ(site.Obj(ref).Uploaded, Now()) << ref;
  // Called only after the installation, because the pages' .htm files do not exist before it.
  const auto size = [this](const char* local) {
    return static_cast<long long>(ReadFile(dir.Path(local)).size());
  };
  EXPECT_EQ(results.files,
            (std::vector<FileResult>{
                {FileResult::Kind::Uploaded, "/site/images/logo.gif", size("src/images/logo.gif"), {}},
                {FileResult::Kind::Uploaded, "/site/index.htm", size("src/index.htm"), {}},
                {FileResult::Kind::Uploaded, "/site/about us.htm", size("src/about us.htm"), {}}}));
}

TEST_F(FtpRealServer, CheckServerPutsBackWhatIsMissingOrDiffers) { ExpectCheckServerMendsTheTarget(); }

// Test Connection takes the settings the dialog shows, not the stored ones, and says what
// happened in plain words.
TEST_F(FtpRealServer, TestConnectionLogsInListsTheTargetAndSaysWhatItFound) {
  WriteFile(site_ + "/index.htm", "<p>old</p>");
  // One file in the target and one in a folder below it: the "2 files" expected further down means
  // the listing goes into subfolders.
  WriteFile(site_ + "/images/logo.gif", "gif");
  const SiteSettings stored = site.state.SiteOptions;
  SiteSettings shown = stored;
  shown.Machine = "ftp://" + Address();
  // The stored settings now point at port 1, so a login that succeeds must have used the settings
  // passed in.
  site.state.SiteOptions.Machine = "127.0.0.1 1";
  const struct {
    std::string password;
    std::string targetDir;
    std::string expected;  // the start of the text
  } cases[] = {
      {kPassword, "\\site", "Logged in to 127.0.0.1 as tessuser and listed /site: 2 files."},
      {"not the password", "\\site", "The connection failed: "},
      // The listing takes a missing folder for an empty one, as installing would create it.
      {kPassword, "\\new folder", "Logged in to 127.0.0.1 as tessuser and listed /new folder: 0 files."},
  };
  for (const auto& c : cases) {
    shown.Password = c.password;
    shown.TargetDir = c.targetDir;
    const std::string text = TestConnection(site.state, shown);
    EXPECT_EQ(text.substr(0, c.expected.size()), c.expected) << c.password << " " << c.targetDir;
    EXPECT_GT(text.size(), c.expected.size() - 1) << text;
    EXPECT_EQ(text.find(kPassword), std::string::npos);
  }
  EXPECT_EQ(site.state.SiteOptions.Machine, "127.0.0.1 1");
  shown.fFtp = false;
  EXPECT_EQ(TestConnection(site.state, shown), "Test Connection is for publishing by FTP, FTPS or SFTP.");
}

TEST_F(FtpRealServer, APasswordWithQuotesAndBackslashesLogsIn) {
  const std::string password = "pa\"ss \\\"word\\";
  // Stops the first server before the second starts. The new one has its own home and port, so
  // site_ and Machine are set again below.
  server_.reset();
  std::filesystem::create_directories(dir.Path("quoting"));
  server_ = std::make_unique<FtpServer>(dir.Path("quoting"), "quoter", password);
  ASSERT_EQ(server_->error(), "");
  site_ = server_->MakeDir("site");
  site.state.SiteOptions.Machine = "127.0.0.1 " + std::to_string(server_->port());
  site.state.SiteOptions.Username = "quoter";
  site.state.SiteOptions.Password = password;
  InstallObjectCmd(site.state, kAll);
  ExpectSucceeded();
  EXPECT_EQ(ReadFile(site_ + "/images/logo.gif"), logo_);
  // TearDown() searches only for kPassword, so this password has to be looked for here.
  EXPECT_EQ(Shown().find(password), std::string::npos);
}

TEST_F(FtpRealServer, AWrongPasswordTransfersNothingKeepsTheDatesAndSaysWhatFailed) {
  site.state.SiteOptions.Password = "not the password";
  const InstallResults results = InstallObjectCmd(site.state, kAll);
  ASSERT_EQ(results.files.size(), 3u);
  for (const FileResult& file : results.files) {
    EXPECT_EQ(file.kind, FileResult::Kind::Failed) << file.path;
    EXPECT_NE(file.reply.find("530"), std::string::npos) << file.reply;
  }
  EXPECT_EQ(site.ui.ProgressTexts().back(), "Running FTP. Check output for errors");
  EXPECT_EQ(ListTree(site_), "");
  EXPECT_EQ(ListTree(dir.Path("tmp")), "");
  // The quoted script line ends after the user name, where the password would follow.
  ExpectOneFailure("line 2: user tessuser: ");
  ExpectOneFailure("530");
}

TEST_F(FtpRealServer, ADeadPortFailsWithAMessageAndKeepsTheDates) {
  site.state.SiteOptions.Machine = "127.0.0.1 " + std::to_string(testing_support::FreePort());
  InstallObjectCmd(site.state, kAll);
  ExpectOneFailure("line 2: user tessuser: ");
  // Leaves out the first letter so that "Connect" and "connect" both match.
  ExpectOneFailure("onnect");
}

TEST_F(FtpRealServer, RequiredTlsIsRefusedByAServerWithoutIt) {
  // "tls-insecure" waives the certificate check, so the refusal can only come from the missing
  // TLS.
  site.state.SiteOptions.Machine = "ftps://" + Address() + " tls-insecure";
  InstallObjectCmd(site.state, kAll);
  EXPECT_EQ(ListTree(site_), "");
  ExpectOneFailure("line 2: user tessuser: ");
}

// Names with blanks and 8-bit bytes, folders in folders, a folder that is there already,
// and a second installation over the files of the first.
TEST_F(FtpRealServer, AwkwardNamesNestedAndExistingFoldersAndReplacedFiles) {
  ASSERT_NE(server_->MakeDir("site/old dir"), "");
  AddDue("old", "old dir", "Folder");
  // \xE9 and \xFC are single bytes, not UTF-8, and must reach the server's file names unchanged. A
  // hex escape swallows any hex digits that follow it, so take care when changing the letters
  // after one.
  AddDue("deeper", "old dir\\deeper caf\xE9", "Folder");
  AddDue("menu", "old dir\\deeper caf\xE9\\men\xFC 1.gif", "Image");
  site.Link("old", "deeper");
  site.Link("deeper", "menu");
  WriteFile(dir.Path("src/old dir/deeper caf\xE9/men\xFC 1.gif"), logo_);

  // Only the image is asked for, yet the folder it lies in has to be made as well.
  InstallObjectCmd(site.state, {"menu"});
  ExpectSucceeded();
  EXPECT_EQ(ReadFile(site_ + "/old dir/deeper caf\xE9/men\xFC 1.gif"), logo_);

  // At 16 bytes against the 3005 of the first version, this would show any old tail left in the
  // replaced file.
  const std::string changed = "GIF89a changed\r\n";
  WriteFile(dir.Path("src/old dir/deeper caf\xE9/men\xFC 1.gif"), changed);
  // Without this the second run would find nothing due and leave the old file in place.
  for (const char* ref : {"old", "deeper", "menu"}) site.Obj(ref).Uploaded = NeverDate();
  InstallObjectCmd(site.state, {"menu"});
  ExpectSucceeded();
  EXPECT_EQ(ListTree(site_), "old dir/\nold dir/deeper caf\xE9/\nold dir/deeper caf\xE9/men\xFC 1.gif\n")
      << "no temporary upload stays behind";
  EXPECT_EQ(ReadFile(site_ + "/old dir/deeper caf\xE9/men\xFC 1.gif"), changed);
  EXPECT_EQ(site.Obj("menu").Uploaded, Now());
}

TEST_F(FtpRealServer, AMissingTargetFolderIsMadeWithItsParents) {
  site.state.SiteOptions.TargetDir = "\\site\\www\\new";
  InstallObjectCmd(site.state, kAll);
  ExpectSucceeded();
  EXPECT_EQ(
      ListTree(site_),
      "www/\nwww/new/\nwww/new/about us.htm\nwww/new/images/\nwww/new/images/logo.gif\nwww/new/index.htm\n");
  for (const std::string& ref : kAll) EXPECT_EQ(site.Obj(ref).Uploaded, Now()) << ref;
}

TEST_F(FtpRealServer, AFailedTransferLeavesThatObjectDueAndNamesTheLine) {
  // The first of two different failures: here the local file cannot be read, below the server
  // refuses. The second page still arrives, so one failure does not end the run.
  std::filesystem::remove(dir.Path("src/images/logo.gif"));
  // The server refuses to put a file where a folder stands.
  ASSERT_NE(server_->MakeDir("site/index.htm"), "");
  const InstallResults results = InstallObjectCmd(site.state, kAll);
  ASSERT_EQ(results.files.size(), 3u);
  EXPECT_EQ(results.files[0].kind, FileResult::Kind::Failed);
  EXPECT_NE(results.files[0].reply.find("cannot be read"), std::string::npos) << results.files[0].reply;
  EXPECT_EQ(results.files[1].kind, FileResult::Kind::Failed);
  EXPECT_EQ(results.files[1].path, "/site/index.htm");
  // Accepts any 4xx or 5xx code after an opening parenthesis, such as "(553 ", because the exact
  // code is the server's choice.
  EXPECT_TRUE(std::regex_search(results.files[1].reply, std::regex("\\([45][0-9][0-9] ")))
      << "the server's reply: " << results.files[1].reply;
  EXPECT_EQ(results.files[2],
            (FileResult{FileResult::Kind::Uploaded,
                        "/site/about us.htm",
                        static_cast<long long>(ReadFile(dir.Path("src/about us.htm")).size()),
                        {}}));
  // The failure, then the notice that the password went unencrypted.
  ASSERT_EQ(site.ui.MessageTexts().size(), 2u);
  // The login succeeded, so the password was sent and the notice follows; ExpectOneFailure() would
  // not fit here.
  EXPECT_EQ(site.ui.MessageTexts()[1], kSentUnencryptedMessage);
  EXPECT_NE(site.ui.MessageTexts()[0].find("line 6: put " + dir.Path("src/images/logo.gif") +
                                           " /site/images/logo.gif: "),
            std::string::npos)
      << site.ui.MessageTexts()[0];
  EXPECT_EQ(site.Obj("logo").Uploaded, NeverDate());
  // What arrived keeps its stamp: the folder and the page that went.
  std::vector<std::string> due;
  // Planning again shows what is still due: images and about were stamped and are absent.
  for (const InstallTransfer& transfer : PlanInstallAll(site.state)) due.push_back(transfer.RefName);
  EXPECT_EQ(due, (std::vector<std::string>{"logo", "index"}));
}

// Refresh fetches the installed files back: a folder's files with "mget", a file with "get",
// each local file kept as ".bak" first.
TEST_F(FtpRealServer, RefreshFetchesFoldersAndFilesBack) {
  InstallObjectCmd(site.state, kAll);
  ASSERT_NO_FATAL_FAILURE(ExpectSucceeded());
  const std::string served = logo_ + "served";
  WriteFile(site_ + "/images/logo.gif", served);
  // No object of the site stands for this file; it comes back only because its folder is fetched
  // as a whole.
  WriteFile(site_ + "/images/extra.gif", "extra");
  // Refresh, like installation, handles only objects that are due.
  for (const char* ref : {"images", "logo"}) site.Obj(ref).Uploaded = NeverDate();

  // The refresh asks before it overwrites local files, so the answer must be waiting before the
  // command runs.
  site.ui.QueueAnswer(MsgAnswer::Yes);
  RefreshObjectCmd(site.state, {"logo"});

  // The first text is compared with itself, which leaves its wording open; what is checked is that
  // there are two messages and that the second is the notice.
  EXPECT_EQ(site.ui.MessageTexts(),
            (std::vector<std::string>{site.ui.MessageTexts()[0], kSentUnencryptedMessage}))
      << "only the warning, and the notice of the run";
  EXPECT_EQ(ReadFile(dir.Path("src/images/logo.gif")), served);
  EXPECT_EQ(ReadFile(dir.Path("src/images/logo.gif.bak")), logo_);
  EXPECT_EQ(ReadFile(dir.Path("src/images/extra.gif")), "extra");
  EXPECT_EQ(site.Obj("logo").Updated, Now());
}

// The server requires TLS; the same site goes through with a bare host name (TLS taken
// because offered) and with ftps:// (TLS required, the test's own certificate accepted only
// by the opt-in word).
class FtpTlsServer : public FtpRealServer {
 protected:
  FtpServer::Tls ServerTls() const override { return FtpServer::Tls::Required; }
};

TEST_F(FtpTlsServer, ABareHostUsesTlsWhenTheServerOffersIt) {
  InstallObjectCmd(site.state, kAll);
  ExpectSucceeded();
  EXPECT_EQ(ListTree(site_), "about us.htm\nimages/\nimages/logo.gif\nindex.htm\n");
  EXPECT_EQ(ReadFile(site_ + "/images/logo.gif"), logo_);
}

TEST_F(FtpTlsServer, CheckServerListsOverTls) {
  site.state.SiteOptions.Machine = "ftps://" + Address() + " tls-insecure";
  ExpectCheckServerMendsTheTarget();
}

TEST_F(FtpTlsServer, RequiredTlsVerifiesTheCertificateUnlessTheTestOptsOut) {
  site.state.SiteOptions.Machine = "ftps://" + Address();
  InstallObjectCmd(site.state, kAll);
  EXPECT_EQ(ListTree(site_), "");
  ExpectOneFailure("certificate");

  // ExpectOneFailure() left its message in the list. The stamps need no reset, since the failed
  // run kept the objects due.
  site.ui.Clear();
  site.state.SiteOptions.Machine = "ftps://" + Address() + " tls-insecure";
  InstallObjectCmd(site.state, kAll);
  ExpectSucceeded();
  EXPECT_EQ(ListTree(site_), "about us.htm\nimages/\nimages/logo.gif\nindex.htm\n");
  for (const std::string& ref : kAll) EXPECT_EQ(site.Obj(ref).Uploaded, Now()) << ref;
}

TEST_F(FtpRealServer, ASourceDirectoryThatWouldRunACommandIsRefusedBeforeAnythingIsWritten) {
  const std::string pwned = dir.Path("pwned");
  // FTP clients commonly take a local name that starts with "|" as a shell command. The closing "
  // #" would make the shell ignore a file name appended to it, so the file pwned appears if the
  // command ever runs.
  for (const std::string& srcDir : {"|touch " + pwned + " #", "|cat ftp.tmp > " + pwned + " #"}) {
    site.ui.Clear();
    site.state.SiteOptions.SrcDir = srcDir;
    InstallObjectCmd(site.state, kAll);
    EXPECT_EQ(
        site.ui.MessageTexts(),
        (std::vector<std::string>{"Cannot install by FTP: the source directory must be an absolute path."}));
    EXPECT_FALSE(std::filesystem::exists(pwned)) << srcDir;
    EXPECT_EQ(ListTree(site_), "");
    for (const std::string& ref : kAll) EXPECT_EQ(site.Obj(ref).Uploaded, NeverDate()) << ref;
  }
}

// Whoever wrote the script, the adapter hands none of it to the client when a line would
// run a command.
TEST_F(FtpRealServer, TheAdapterRefusesAScriptWhoseLinesWouldRunACommand) {
  const std::string pwned = dir.Path("pwned");
  // A valid login, so that only a refusal of the script can keep the server's folder empty.
  const std::string login =
      "open 127.0.0.1 " + std::to_string(server_->port()) + "\r\nuser tessuser \"" + kPassword + "\"\r\n";
  WriteFile(dir.Path("work/plain.gif"), "GIF89a");
  // Three ways to reach a shell: a piped local name in put, the "!" escape and a piped local name
  // in get.
  for (const std::string& line : {"put \"|touch " + pwned + "\" /site/x.gif", "!touch " + pwned,
                                  "get /site/x.gif \"|touch " + pwned + "\""}) {
    // The harmless put stands before the bad line. Were lines checked one at a time while running,
    // plain.gif would arrive, so the empty listing shows that the whole script is checked first.
    WriteFile(dir.Path("work/ftp.tmp"),
              login + "bin\r\nput " + dir.Path("work/plain.gif") + " /site/plain.gif\r\n" + line + "\r\n");
    // Runs the program directly, without the installer. Exit status 2 tells a refused script from
    // the status 1 that ExpectOneFailure() expects of a failed run.
    EXPECT_EQ(
        RunAndWait(site.state.ProgramOptions.FtpProgram, {"-n", "-i", "-v", "-s:ftp.tmp"}, dir.Path("work")),
        2)
        << line;
    EXPECT_FALSE(std::filesystem::exists(pwned)) << line;
    EXPECT_EQ(ListTree(site_), "") << "nothing reaches the server: " << line;
  }
}

}  // namespace
}  // namespace tessarin
