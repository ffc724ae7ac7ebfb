// The batch verbs that make a site and change the site and program options: new-site,
// site-options, import and options.

#include <gtest/gtest.h>

#include <filesystem>

#include "cli/cli.h"
#include "store/sitefile.h"
#include "support/bmp.h"
#include "support/clirun.h"
#include "support/tempdir.h"
#include "support/testsite.h"

namespace tessarin::cli {
namespace {

using testing_support::BmpBytes;
using testing_support::CliResult;
using testing_support::TempDir;
using testing_support::TestSite;

// Exercises the verbs that create a site, alter its settings, merge another site into it and edit
// the program's options file. The constructor only chooses the path in siteFile, so a test first
// makes the site with new-site or saves one itself. Cli can feed text to standard input, which is
// how a password reaches the program. The same password store serves each run and Open, so a login
// saved by one command can be looked up afterwards.
class SiteCmdsCliTest : public ::testing::Test {
 protected:
  SiteCmdsCliTest() {
    app.Write("default.bmp", BmpBytes(16, 16));
    app.Write(
        "types.typ",
        "\"Page\",\"htm\",\"none\",\"none\",\"\",\"\",#FALSE#,#FALSE#,#TRUE#,\"default.bmp\",0,\"\"\r\n");
    // Write returns the path, which the options test passes back through --options.
    options =
        app.Write("tessarin.ini", "\"" + app.Path("types.typ") + "\",\"ftp\",#TRUE#,#TRUE#,#FALSE#\r\n");
    src = work.MakeDir("src");
    target = work.MakeDir("target");
    siteFile = work.Path("my.site");
  }

  // No clock is set here, as no test in this class compares a date.
  CliResult Cli(const std::vector<std::string>& args, const std::string& input = "") {
    return testing_support::RunCliWithInput(args, app.Path(), passwords, input);
  }

  std::unique_ptr<TestSite> Open(const std::string& path) {
    auto site = std::make_unique<TestSite>();
    // The load uses the store that the commands wrote to, unlike a throwaway one, so a saved login
    // would be found again.
    EXPECT_EQ(OpenFile(site->state, path, passwords).outcome, OpenOutcome::Loaded);
    return site;
  }

  TempDir app;
  TempDir work;
  MemoryPasswordStore passwords;
  std::string options;
  std::string src;
  std::string target;
  std::string siteFile;
};

TEST_F(SiteCmdsCliTest, NewSiteWritesAnEmptySiteWithItsOptionsAndNeverOverwrites) {
  const CliResult made =
      Cli({"new-site", siteFile, "src=" + src + "/", "target=" + target, "url=http://x.test"});
  EXPECT_EQ(made.status, kExitClean) << made.err;
  const auto site = Open(siteFile);
  EXPECT_EQ(site->state.SiteObjects.NoOfObjects(), 0);
  // The source directory was given with a trailing slash and is stored without it. The base
  // address goes the other way and gains one.
  EXPECT_EQ(site->state.SiteOptions.SrcDir, src);
  EXPECT_EQ(site->state.SiteOptions.TargetDir, target);
  EXPECT_EQ(site->state.SiteOptions.BaseUrl, "http://x.test/");

  const std::string before = TempDir::Read(siteFile);
  // All the words are valid this time, so the existing file is the sole reason for the refusal.
  const CliResult again = Cli({"new-site", siteFile, "src=" + src, "target=" + target});
  EXPECT_EQ(again.status, kExitMessages);
  EXPECT_EQ(again.err, "tessarin: " + siteFile + " already exists: new-site never writes over a file\n");
  EXPECT_EQ(TempDir::Read(siteFile), before);
}

TEST_F(SiteCmdsCliTest, TheSiteOptionsDialogsChecksRefuseAndNothingIsWritten) {
  // The words follow a valid src. Status 1 marks settings that were understood but do not hold,
  // and kExitUsage marks words that cannot be read as an option at all.
  struct Case {
    std::vector<std::string> words;
    std::string message;
    int status;
  };
  // A new site has no objects, so any marker name such as NOPE is unknown. The ftp case lacks only
  // its password. sftp is not a method of its own: it is chosen through the machine address, as
  // the key login in the next test shows.
  const Case cases[] = {
      {{"target=" + work.Path("absent")},
       "Target directory: " + work.Path("absent") + " is not a valid directory",
       1},
      {{"target=" + src}, "Source and Target directory cannot be the same", 1},
      {{"method=ftp", "machine=h", "user=u"},
       "You have selected installation by Ftp. You must supply the machine, username and password",
       1},
      {{"target=" + target, "new-token=NOPE"}, "New Token: NOPE does not exist", 1},
      {{"target=" + target, "new-days=many"},
       "New Token days: many is not a whole number from 0 to 32767",
       1},
      {{"method=sftp"}, "The install method is copy or ftp, not sftp", kExitUsage},
      {{"colour=blue"}, "No site option is called colour", kExitUsage},
      {{"check-links=maybe"}, "check-links is yes or no, not maybe", kExitUsage},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args{"new-site", siteFile, "src=" + src};
    args.insert(args.end(), c.words.begin(), c.words.end());
    const CliResult r = Cli(args);
    EXPECT_EQ(r.status, c.status) << c.message;
    EXPECT_EQ(r.err, "tessarin: " + c.message + "\n");
    // Since no case may create the file, each one starts from the same state and none is refused
    // merely because the site exists.
    EXPECT_FALSE(std::filesystem::exists(siteFile)) << c.message;
  }
}

TEST_F(SiteCmdsCliTest, SiteOptionsPrintsWithoutThePasswordAndTakesItFromStandardInputOnly) {
  // An SFTP login may go by the user's key: no password is asked for.
  const std::string keySite = work.Path("key.site");
  const CliResult key =
      Cli({"new-site", keySite, "src=" + src, "method=ftp", "machine=sftp://h.test", "user=me"});
  EXPECT_EQ(key.status, kExitClean) << key.err;

  ASSERT_EQ(Cli({"new-site", siteFile, "src=" + src, "target=" + target}).status, kExitClean);
  const CliResult ftp =
      Cli({"site-options", siteFile, "method=ftp", "machine=ftp.x.test", "user=me", "--password-stdin"},
          "se\"cret pass\n");
  EXPECT_EQ(ftp.status, kExitClean) << ftp.err;
  // Only the part after the quote is searched for, so the test still catches the password if the
  // quote were written in another form.
  EXPECT_EQ(TempDir::Read(siteFile).find("cret"), std::string::npos);
  // The password is filed under machine and user. The line end from standard input is cut off, and
  // the quote inside is kept.
  EXPECT_EQ(passwords.Lookup("ftp.x.test", "me"), std::optional<std::string>("se\"cret pass"));

  const CliResult shown = Cli({"site-options", siteFile});
  EXPECT_EQ(shown.status, kExitClean) << shown.err;
  // The target stays stored after the change to ftp. No url was given, so only its closing slash
  // is printed, and the password has no line at all.
  EXPECT_EQ(shown.out, "src=" + src + "\ntarget=" + target +
                           "\nurl=/\nmethod=ftp\nmachine=ftp.x.test\nuser=me\nnew-token=\nnew-days=0\n"
                           "updated-token=\nupdated-days=0\ncheck-links=no\ncheck-server=no\n");

  // Asking for a password and receiving none is reported as a message and not as a usage error.
  const CliResult noPassword = Cli({"site-options", siteFile, "--password-stdin"}, "");
  EXPECT_EQ(noPassword.status, kExitMessages);
  EXPECT_EQ(noPassword.err, "tessarin: --password-stdin: standard input held no password\n");
}

TEST_F(SiteCmdsCliTest, ImportAppendsTheOtherSitesObjectsAndRenamesClashesOnlyWhenAsked) {
  TestSite mine;
  mine.state.SiteOptions.SrcDir = src;
  mine.Add("home", "index.htm", "Page");
  ASSERT_EQ(CloseFile(mine.state, siteFile, passwords), SaveOutcome::Saved);
  TestSite theirs;
  // A different source directory lets the last line of this test show that import takes objects
  // but not settings.
  theirs.state.SiteOptions.SrcDir = "/elsewhere";
  theirs.Add("news", "news.htm", "Page");
  theirs.Add("home", "home.htm", "Page");
  const std::string other = work.Path("other.site");
  ASSERT_EQ(CloseFile(theirs.state, other, passwords), SaveOutcome::Saved);

  const std::string before = TempDir::Read(siteFile);
  const CliResult refused = Cli({"import", siteFile, other});
  EXPECT_EQ(refused.status, kExitMessages);
  EXPECT_NE(refused.err.find("an object named home already"), std::string::npos) << refused.err;
  // The clash on home holds back news as well, although that name is free.
  EXPECT_EQ(TempDir::Read(siteFile), before);

  const CliResult renamed = Cli({"import", siteFile, other, "--rename"});
  EXPECT_EQ(renamed.status, kExitClean) << renamed.err;
  // Only renamed objects are listed, old name first and then the new one after a tab, so news does
  // not appear.
  EXPECT_EQ(renamed.out, "home\tCOPY_OF_home\n");
  const auto site = Open(siteFile);
  // One object of its own and two imported. The check is fatal because the lines after it look the
  // new objects up by name.
  ASSERT_EQ(site->state.SiteObjects.NoOfObjects(), 3);
  EXPECT_EQ(site->Obj("news").Filename, "news.htm");
  // The clash changes the reference alone, and the file name stays home.htm.
  EXPECT_EQ(site->Obj("COPY_OF_home").Filename, "home.htm");
  EXPECT_EQ(site->state.SiteOptions.SrcDir, src);
}

TEST_F(SiteCmdsCliTest, OptionsPrintsAndChangesTheOptionsFile) {
  const CliResult shown = Cli({"--options", options, "options"});
  EXPECT_EQ(shown.status, kExitClean) << shown.err;
  EXPECT_EQ(shown.out,
            "types=" + app.Path("types.typ") +
                "\nftp-program=ftp\nauto-generate=yes\ngenerate-children=yes\nchildren-as-tokens=no\n");

  const CliResult changed =
      Cli({"--options", options, "options", "auto-generate=no", "ftp-program=/usr/bin/up"});
  EXPECT_EQ(changed.status, kExitClean) << changed.err;
  // The two options given are changed, with no stored as #FALSE#, and the other three fields keep
  // their values.
  EXPECT_EQ(TempDir::Read(options),
            "\"" + app.Path("types.typ") + "\",\"/usr/bin/up\",#FALSE#,#TRUE#,#FALSE#\r\n");

  const std::string kept = TempDir::Read(options);
  // The vector type is spelled out because the list mixes literals with a std::string, which a
  // bare braced list in a range-for cannot deduce. The words fail for different reasons: a value
  // other than yes or no, a type table that does not exist, and an unknown key.
  for (const std::string& word :
       std::vector<std::string>{"auto-generate=maybe", "types=" + work.Path("none.typ"), "speed=11"}) {
    const CliResult refused = Cli({"--options", options, "options", word});
    EXPECT_EQ(refused.status, kExitUsage) << word;
    EXPECT_EQ(TempDir::Read(options), kept) << word;
  }
}

}  // namespace
}  // namespace tessarin::cli
