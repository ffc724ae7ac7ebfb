// The batch command's check-links.
#include <gtest/gtest.h>

#include "cli/cli.h"
#include "linksite.h"
#include "store/passwordstore.h"
#include "store/sitefile.h"
#include "support/bmp.h"
#include "support/clirun.h"

namespace tessarin::cli {
namespace {

using testing_support::BmpBytes;
using testing_support::CliResult;
using testing_support::LinkSite;
using testing_support::RunCliCaptured;
using testing_support::TempDir;

// Pairs an application folder, holding the file types and settings the command reads, with a site
// built in memory. The command loads the site from sitePath, so a test must call Save() after its
// last change to s and before Cli(), or the run sees the older file.
class CheckLinksCliTest : public ::testing::Test {
 protected:
  CheckLinksCliTest() {
    app.Write("default.bmp", BmpBytes(16, 16));
    app.Write(
        "types.typ",
        "\"Html\",\"htm\",\"none\",\"none\",\"\",\"\",#FALSE#,#FALSE#,#TRUE#,\"default.bmp\",0,\"\"\r\n"
        "\"Image\",\"gif\",\"none\",\"none\",\"\",\"\",#FALSE#,#TRUE#,#TRUE#,\"default.bmp\",0,\"\"\r\n");
    // The settings name the type file by its full path in the temporary folder, so it has to be
    // written out here rather than kept as a constant.
    app.Write("tessarin.ini", "\"" + app.Path("types.typ") + "\",\"ftp\",#TRUE#,#TRUE#,#FALSE#\r\n");
    sitePath = s.src.Path("site.site");
  }

  // The ASSERT leaves only this helper: after a failed save the test still runs on, and its later
  // checks fail too.
  void Save() {
    MemoryPasswordStore none;
    ASSERT_EQ(CloseFile(s.site.state, sitePath, none), SaveOutcome::Saved);
  }

  CliResult Cli(const std::vector<std::string>& args) { return RunCliCaptured(args, app.Path(), passwords); }

  TempDir app;
  LinkSite s;
  MemoryPasswordStore passwords;
  std::string sitePath;
};

TEST_F(CheckLinksCliTest, PrintsOneLinePerBrokenLinkAndWritesTheReport) {
  s.File("HOME", "index.htm", "Html", "<a href=\"about.htm\">\n<img src=\"Logo.gif\">");
  s.File("LOGO", "logo.gif", "Image");
  Save();
  const std::string reportPath = s.src.Path("report.html");
  const CliResult r = Cli({"check-links", sitePath, "--report", reportPath});
  EXPECT_EQ(r.status, kExitMessages) << r.err;
  EXPECT_EQ(r.out,
            "index.htm\t1\tabout.htm\tno file of the site is installed as about.htm\n"
            "index.htm\t2\tLogo.gif\tletter case differs from the installed logo.gif\n");
  const std::string report = TempDir::Read(reportPath);
  EXPECT_NE(report.find("<td class=\"url\">Logo.gif</td>"), std::string::npos) << report;
}

TEST_F(CheckLinksCliTest, ASoundSiteExitsCleanAndTheSiteFileStaysAsItWas) {
  // The page links to itself, and the anchor is the id of the very same tag.
  s.File("HOME", "index.htm", "Html", "<a href=\"index.htm#top\" id=\"top\">");
  Save();
  const std::string before = TempDir::Read(sitePath);
  const CliResult r = Cli({"check-links", sitePath});
  EXPECT_EQ(r.status, kExitClean) << r.err;
  EXPECT_EQ(r.out, "");
  // Compared byte for byte: checking must not save the site again, even with the same content.
  EXPECT_EQ(TempDir::Read(sitePath), before);
}

TEST_F(CheckLinksCliTest, AReportNameWithoutTheFlagIsRefused) {
  s.File("HOME", "index.htm", "Html");
  Save();
  const CliResult r = Cli({"check-links", sitePath, "stray.html"});
  EXPECT_NE(r.status, kExitClean);
  EXPECT_FALSE(s.src.Exists("stray.html"));
}

}  // namespace
}  // namespace tessarin::cli

namespace tessarin::cli {
namespace {

TEST_F(CheckLinksCliTest, InstallingEverythingStopsAtABrokenLinkWhenTheSiteSaysSo) {
  const TempDir target;
  s.site.state.SiteOptions.TargetDir = target.Path();
  WebObj& home = s.File("HOME", "index.htm", "Html", "<a href=\"gone.htm\">");
  home.Generated = MakeDateTime(2026, 12, 2);
  // The order matters because both passes share one target folder. The stopped install has to run
  // first, while the target is empty; after the one that goes through, index.htm would be there in
  // either case.
  for (const bool option : {true, false}) {
    s.site.state.SiteOptions.fCheckLinks = option;
    Save();
    const CliResult r = Cli({"install", sitePath});
    EXPECT_EQ(r.status, option ? kExitMessages : kExitClean) << r.err;
    EXPECT_EQ(target.Exists("index.htm"), !option) << r.err;
    EXPECT_EQ(r.err.find("gone.htm: no file of the site is installed as gone.htm") != std::string::npos,
              option)
        << r.err;
  }
}

}  // namespace
}  // namespace tessarin::cli

namespace tessarin::cli {
namespace {

TEST_F(CheckLinksCliTest, TheSiteOptionIsSetAndShownByItsWord) {
  const TempDir target;
  s.site.state.SiteOptions.TargetDir = target.Path();
  s.File("HOME", "index.htm", "Html");
  Save();
  const std::string before = TempDir::Read(sitePath);
  EXPECT_EQ(Cli({"site-options", sitePath, "check-links=yes"}).status, kExitClean);
  // The options are kept in a companion file beside the site file, whose own bytes stay the same.
  EXPECT_EQ(TempDir::Read(sitePath), before);
  EXPECT_TRUE(s.src.Exists("site.site.options"));
  // The line breaks on both sides make this match a whole line of the output.
  EXPECT_NE(Cli({"site-options", sitePath}).out.find("\ncheck-links=yes\n"), std::string::npos);
  EXPECT_EQ(Cli({"site-options", sitePath, "check-links=no", "check-server=yes"}).status, kExitClean);
  EXPECT_NE(Cli({"site-options", sitePath}).out.find("\ncheck-links=no\ncheck-server=yes\n"),
            std::string::npos);
  // check-links is already back at no, so this leaves both options off, and the companion file
  // must go rather than stay behind with nothing set.
  EXPECT_EQ(Cli({"site-options", sitePath, "check-server=no"}).status, kExitClean);
  EXPECT_FALSE(s.src.Exists("site.site.options"));
}

}  // namespace
}  // namespace tessarin::cli
