// The batch command's generate, mark-updated and mark-generated.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "cli/cli.h"
#include "generate/page.h"
#include "generate/renderpage.h"
#include "store/passwordstore.h"
#include "store/sitefile.h"
#include "support/bmp.h"
#include "support/clirun.h"
#include "support/tempdir.h"
#include "support/testsite.h"

namespace tessarin::cli {
namespace {

using testing_support::BmpBytes;
using testing_support::CliResult;
using testing_support::RunCliCaptured;
using testing_support::TempDir;
using testing_support::TestSite;

constexpr char kNow[] = "2026-12-20 10:30:00";

// HOME and ABOUT have no generation stamp and are due. FRESH was generated on 2 December, after
// its update on 1 December and its source's date of 30 November, so it is not due until a test
// changes one of these.
class GenerateCliTest : public ::testing::Test {
 protected:
  GenerateCliTest() {
    app.Write("default.bmp", BmpBytes(16, 16));
    app.Write(
        "types.typ",
        "\"Page\",\"tpl\",\"none\",\"none\",\"htm\",\"\",#FALSE#,#FALSE#,#TRUE#,\"default.bmp\",0,\"\"\r\n"
        "\"Include\",\"inc\",\"none\",\"none\",\"\",\"\",#FALSE#,#TRUE#,#TRUE#,\"default.bmp\",0,\"\"\r\n");
    app.Write("tessarin.ini", "\"" + app.Path("types.typ") + "\",\"ftp\",#TRUE#,#TRUE#,#FALSE#\r\n");
    TestSite site;
    site.state.SiteOptions.SrcDir = work.Path();
    for (const char* ref : {"HOME", "ABOUT", "FRESH"}) {
      WebObj& page = site.Add(ref, std::string(ref) + ".tpl", "Page");
      page.RefVal = "[" + std::string(ref == std::string("HOME") ? "home" : "about") + "]";
      page.Updated = MakeDateTime(2026, 12, 1);
      page.Generated = std::string(ref) == "FRESH" ? MakeDateTime(2026, 12, 2) : NeverDate();
      // The text holds reference names and a date mark, so a generated page shows whether a link
      // text, an included file and the date were put in.
      work.Write(page.Filename, std::string(ref) + " links ABOUT\nHEAD %date%\n");
      // A file just written carries the real time of the test run. Setting it back makes what is
      // due depend on the dates given here alone.
      work.SetModified(page.Filename, ToTimeT(MakeDateTime(2026, 11, 30)));
    }
    site.Add("HEAD", "head.inc", "Include");
    work.Write("head.inc", "<h1>");
    work.SetModified("head.inc", ToTimeT(MakeDateTime(2026, 11, 30)));
    // As a child of HOME, ABOUT is generated first in a run over the whole site.
    site.Link("HOME", "ABOUT");
    MemoryPasswordStore none;
    sitePath = work.Path("site.site");
    EXPECT_EQ(CloseFile(site.state, sitePath, none), SaveOutcome::Saved);
  }

  CliResult Cli(const std::vector<std::string>& args) { return RunCliCaptured(args, app.Path(), passwords); }

  // The site file as it stands, read into a fresh state.
  DateTime Stamp(const std::string& ref, DateTime WebObj::*field) {
    // The pointer to member picks the stamp, so one helper serves both Updated and Generated.
    TestSite reread;
    MemoryPasswordStore none;
    EXPECT_EQ(OpenFile(reread.state, sitePath, none).outcome, OpenOutcome::Loaded);
    return reread.Obj(ref).*field;
  }

  TempDir app;
  TempDir work;
  MemoryPasswordStore passwords;
  std::string sitePath;
};

// A new user's site: the pages first, then a navigation fragment naming them; one page's
// name is in capitals. Every link in the fragment is replaced and leads to a file made.
TEST_F(GenerateCliTest, AFragmentMadeAfterThePagesLinksToTheFilesGenerated) {
  // Saved over the fixture's site file further down, so the run sees these three objects alone.
  TestSite site;
  site.state.SiteOptions.SrcDir = work.Path();
  site.Add("$HOME", "index.tpl", "Page").RefVal = "<a href='%url%'>Home</a>";
  site.Add("$ABOUT", "ABOUT.TPL", "Page").RefVal = "<a href='%url%'>About</a>";
  site.Add("NAV", "nav.inc", "Include");
  work.Write("index.tpl", "NAV");
  work.Write("ABOUT.TPL", "NAV");
  work.Write("nav.inc", "$HOME | $ABOUT");
  for (const char* ref : {"$HOME", "$ABOUT"}) {
    site.Obj(ref).Updated = MakeDateTime(2026, 12, 1);
    site.Obj(ref).Generated = NeverDate();
  }
  MemoryPasswordStore none;
  ASSERT_EQ(CloseFile(site.state, sitePath, none), SaveOutcome::Saved);
  const CliResult r = Cli({"--now", kNow, "-q", "generate", sitePath});
  EXPECT_EQ(r.status, kExitClean) << r.err;
  // The first line end comes from the included fragment and the second from the page's own line.
  // ABOUT.TPL becomes ABOUT.htm: the extension is recognised in capitals and the rest of the name
  // keeps its case.
  const std::string nav = "<a href='index.htm'>Home</a> | <a href='ABOUT.htm'>About</a>\r\n\r\n";
  EXPECT_EQ(TempDir::Read(work.Path("index.htm")), nav);
  EXPECT_EQ(TempDir::Read(work.Path("ABOUT.htm")), nav);
}

TEST_F(GenerateCliTest, GenerateAllShowsProgressWritesPagesAndSavesTheSite) {
  const CliResult r = Cli({"--now", kNow, "generate", sitePath});
  EXPECT_EQ(r.status, kExitClean) << r.err;
  EXPECT_EQ(r.out, "Getting Tokens\nChecking Timestamps\nGenerating ABOUT.tpl\nGenerating HOME.tpl\n");
  DateTime now = 0;
  ASSERT_TRUE(ParseIso(kNow, now));
  // HOME and ABOUT turn into their link texts, and HEAD into its file's text plus a line end. That
  // is why the blank and the date start a line of their own.
  EXPECT_EQ(TempDir::Read(work.Path("HOME.htm")),
            "[home] links [about]\r\n<h1>\r\n " + DateText(now) + "\r\n");
  // FRESH is not due, so no page is made and its stamp below stays at 2 December.
  EXPECT_FALSE(std::filesystem::exists(work.Path("FRESH.htm")));
  EXPECT_EQ(Stamp("HOME", &WebObj::Generated), now);
  EXPECT_EQ(Stamp("FRESH", &WebObj::Generated), MakeDateTime(2026, 12, 2));
}

TEST_F(GenerateCliTest, ARunThatChangesNothingLeavesTheSiteFileInPlace) {
  // A file that is replaced by a new one gets another inode even if the text is the same, which
  // comparing the text could not show.
  const auto inode = [&] {
    struct stat info {};
    EXPECT_EQ(stat(sitePath.c_str(), &info), 0);
    return info.st_ino;
  };
  ASSERT_EQ(Cli({"-q", "--now", kNow, "generate", sitePath}).status, kExitClean);
  const ino_t generated = inode();
  const std::string text = TempDir::Read(sitePath);
  // Nothing is due now: the file is neither rewritten nor replaced.
  ASSERT_EQ(Cli({"-q", "--now", kNow, "generate", sitePath}).status, kExitClean);
  EXPECT_EQ(inode(), generated);
  EXPECT_EQ(TempDir::Read(sitePath), text);
  // A stamp that changes is saved as always.
  ASSERT_EQ(Cli({"-q", "--now", "2026-12-21 10:00:00", "mark-updated", sitePath, "HOME"}).status, kExitClean);
  // Shows that a real save does change the inode, so the equal inodes above mean that no save took
  // place.
  EXPECT_NE(inode(), generated);
  EXPECT_EQ(Stamp("HOME", &WebObj::Updated), MakeDateTime(2026, 12, 21, 10, 0, 0));
}

TEST_F(GenerateCliTest, GenerateNamedObjectsQuietlyInTheOrderGiven) {
  const CliResult r = Cli({"-q", "--now", kNow, "generate", sitePath, "FRESH", "ABOUT"});
  EXPECT_EQ(r.status, kExitClean) << r.err;
  EXPECT_EQ(r.out, "");
  EXPECT_TRUE(std::filesystem::exists(work.Path("ABOUT.htm")));
  // HOME is due but was not named, so it is left alone.
  EXPECT_FALSE(std::filesystem::exists(work.Path("HOME.htm")));
}

TEST_F(GenerateCliTest, DryRunNamesWhatWouldBeGeneratedAndChangesNothing) {
  // FRESH's source was edited after it was generated.
  work.SetModified("FRESH.tpl", ToTimeT(MakeDateTime(2026, 12, 3)));
  const std::string before = TempDir::Read(sitePath);
  // A run over the whole site lists ABOUT before its parent HOME, named objects keep the order
  // given, and check goes by the order in the site. FRESH is reported for its source, dated a day
  // after its generation.
  const std::pair<std::vector<std::string>, std::string> cases[] = {
      {{"--now", kNow, "generate", sitePath, "--dry-run"},
       "ABOUT\tupdated\nHOME\tupdated\nFRESH\tsource changed\n"},
      {{"--now", kNow, "generate", sitePath, "--dry-run", "FRESH", "ABOUT"},
       "FRESH\tsource changed\nABOUT\tupdated\n"},
      {{"--now", kNow, "check", sitePath, "--due"},
       "\"HOME\": due: updated\n\"ABOUT\": due: updated\n\"FRESH\": due: source changed\n"},
  };
  for (const auto& [args, expected] : cases) {
    const CliResult r = Cli(args);
    EXPECT_EQ(r.status, kExitClean) << r.err;
    EXPECT_EQ(r.out, expected);
  }
  EXPECT_EQ(TempDir::Read(sitePath), before);
  EXPECT_FALSE(std::filesystem::exists(work.Path("HOME.htm")));
}

TEST_F(GenerateCliTest, UnknownNamesAreReportedAndNothingIsDone) {
  const std::string before = TempDir::Read(sitePath);
  // HOME is valid and stands before the unknown name in the first case and after it in the second.
  // Neither order may let it be generated or marked.
  const std::pair<std::vector<std::string>, std::string> cases[] = {
      {{"generate", sitePath, "HOME", "NOPE"}, "Nothing was generated."},
      {{"mark-updated", sitePath, "NOPE", "HOME"}, "Nothing was marked."},
      {{"mark-generated", sitePath, "NOPE"}, "Nothing was marked."},
  };
  for (const auto& [args, what] : cases) {
    const CliResult r = Cli(args);
    EXPECT_EQ(r.status, kExitMessages);
    EXPECT_EQ(r.err, "tessarin: No object has the reference name NOPE. " + what + "\n");
  }
  EXPECT_EQ(TempDir::Read(sitePath), before);
  EXPECT_FALSE(std::filesystem::exists(work.Path("HOME.htm")));
}

TEST_F(GenerateCliTest, NameWithALineBreakStaysOnItsMessageLine) {
  // Printed as it is, the line break would start a second line that looks like a message of the
  // program. Escaped, the name stays within one line.
  const CliResult r = Cli({"mark-updated", sitePath, "FAKE\ntessarin: all is well\r"});
  EXPECT_EQ(r.status, kExitMessages);
  EXPECT_EQ(
      r.err,
      "tessarin: No object has the reference name FAKE\\ntessarin: all is well\\r. Nothing was marked.\n");
}

TEST_F(GenerateCliTest, MarkCommandsStampTheNamedObjects) {
  DateTime now = 0;
  ASSERT_TRUE(ParseIso(kNow, now));
  // The empty word between the names is passed over: it is neither reported as unknown nor does it
  // stop HEAD from being marked.
  EXPECT_EQ(Cli({"--now", kNow, "mark-updated", sitePath, "HOME", "", "HEAD"}).status, kExitClean);
  EXPECT_EQ(Stamp("HOME", &WebObj::Updated), now);
  EXPECT_EQ(Stamp("HEAD", &WebObj::Updated), now);
  EXPECT_EQ(Stamp("ABOUT", &WebObj::Updated), MakeDateTime(2026, 12, 1));
  EXPECT_EQ(Cli({"--now", kNow, "mark-generated", sitePath, "ABOUT"}).status, kExitClean);
  EXPECT_EQ(Stamp("ABOUT", &WebObj::Generated), now);
  // The run succeeds, but the stamp is not written to the file, so HOME still counts as not
  // generated.
  EXPECT_EQ(Cli({"--now", kNow, "--no-save", "mark-generated", sitePath, "HOME"}).status, kExitClean);
  EXPECT_EQ(Stamp("HOME", &WebObj::Generated), NeverDate());
  // Marking needs at least one name; leaving them out does not mean the whole site, as it does for
  // generate.
  EXPECT_EQ(Cli({"mark-updated", sitePath}).status, kExitUsage);
}

}  // namespace
}  // namespace tessarin::cli
