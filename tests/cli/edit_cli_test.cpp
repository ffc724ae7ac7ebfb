// The batch command's edit, preview, find and replace.
#include <gtest/gtest.h>

#include <filesystem>

#include "cli/cli.h"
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

// Runs get this time through --now, so an object stamped by a run can be recognised by comparing
// with this exact moment.
constexpr char kNow[] = "2026-12-20 10:30:00";

// Pages whose editor and previewer are /bin/true, an include without an editor, and a
// pasted copy that shares the home page's file.
class EditCliTest : public ::testing::Test {
 protected:
  EditCliTest() {
    app.Write("default.bmp", BmpBytes(16, 16));
    app.Write(
        "types.typ",
        "\"Page\",\"tpl\",\"/bin/true\",\"/bin/"
        "true\",\"htm\",\"\",#FALSE#,#FALSE#,#TRUE#,\"default.bmp\",0,\"\"\r\n"
        "\"Include\",\"inc\",\"none\",\"none\",\"\",\"\",#FALSE#,#TRUE#,#TRUE#,\"default.bmp\",0,\"\"\r\n");
    app.Write("tessarin.ini", "\"" + app.Path("types.typ") + "\",\"ftp\",#TRUE#,#TRUE#,#FALSE#\r\n");
    // The site is local to the constructor. Tests have to read the saved file again, and so see
    // what a command wrote and not what was set here.
    TestSite site;
    // The blank in the folder name, and the one in "about page.tpl", show whether paths with
    // blanks come through in one piece.
    site.state.SiteOptions.SrcDir = work.Path("my site");
    site.Add("HOME", "index.tpl", "Page");
    site.Add("ABOUT", "about page.tpl", "Page");
    site.Add("HEAD", "head.inc", "Include");
    site.Add("COPY", "index.tpl", "Page");
    work.Write("my site/index.tpl", "hello world\nworld again\n");
    work.Write("my site/about page.tpl", "nothing here\n");
    work.Write("my site/head.inc", "<h1>world</h1>");
    MemoryPasswordStore none;
    sitePath = work.Path("site.site");
    EXPECT_EQ(CloseFile(site.state, sitePath, none), SaveOutcome::Saved);
    // Kept so that a test can show that a run left the site file as it was.
    siteBytes = TempDir::Read(sitePath);
  }

  CliResult Cli(std::vector<std::string> args) {
    // The clock option goes in front of the command's name, so the tests can write their arguments
    // starting with the command.
    args.insert(args.begin(), {"--now", kNow});
    return RunCliCaptured(args, app.Path(), passwords);
  }
  // Reads the site file into a fresh state on each call, so the result is what the last run saved.
  DateTime Updated(const std::string& ref) {
    TestSite reread;
    MemoryPasswordStore none;
    EXPECT_EQ(OpenFile(reread.state, sitePath, none).outcome, OpenOutcome::Loaded);
    return reread.Obj(ref).Updated;
  }
  std::string Src(const std::string& name) { return TempDir::Read(work.Path("my site/" + name)); }
  static DateTime Now() {
    DateTime now = 0;
    ParseIso(kNow, now);
    return now;
  }

  TempDir app;
  TempDir work;
  MemoryPasswordStore passwords;
  std::string sitePath;
  std::string siteBytes;
};

TEST_F(EditCliTest, EditStartsEachEditorPrintsItAndStampsTheObjects) {
  const CliResult r = Cli({"edit", sitePath, "HOME", "ABOUT"});
  EXPECT_EQ(r.status, kExitClean) << r.err;
  EXPECT_EQ(r.out, "/bin/true\t" + work.Path("my site/index.tpl") + "\n/bin/true\t" +
                       work.Path("my site/about page.tpl") + "\n");
  EXPECT_EQ(Updated("HOME"), Now());
  EXPECT_EQ(Updated("ABOUT"), Now());
  // HEAD was not named, so it must keep its old stamp.
  EXPECT_NE(Updated("HEAD"), Now());
}

TEST_F(EditCliTest, EditWithoutAnEditorSaysSoAndStillStamps) {
  const CliResult r = Cli({"edit", sitePath, "HEAD"});
  EXPECT_EQ(r.status, kExitMessages);
  EXPECT_EQ(
      r.err,
      "tessarin: No editor is defined for type Include. To define an editor use the Options/Types menu\n");
  // The object is stamped although no program was started: the missing editor costs a message, not
  // the stamp.
  EXPECT_EQ(Updated("HEAD"), Now());
}

TEST_F(EditCliTest, DryRunsAndPreviewOnlyPrintAndNeverWriteTheSite) {
  CliResult r = Cli({"edit", sitePath, "HOME", "--dry-run"});
  EXPECT_EQ(r.status, kExitClean);
  EXPECT_EQ(r.out, "/bin/true\t" + work.Path("my site/index.tpl") + "\n");
  r = Cli({"preview", sitePath, "HOME"});
  EXPECT_EQ(r.status, kExitClean);
  // Preview shows the generated page, so the type's output extension takes the place of the
  // source's: index.tpl becomes index.htm.
  EXPECT_EQ(r.out, "/bin/true\t" + work.Path("my site/index.htm") + "\n");
  r = Cli({"preview", sitePath, "ABOUT", "--dry-run"});
  EXPECT_EQ(r.out, "/bin/true\t" + work.Path("my site/about page.htm") + "\n");
  // Compared after the dry run and both previews, so a write by one of them would show here.
  EXPECT_EQ(TempDir::Read(sitePath), siteBytes);

  // Unlike edit, preview takes a single reference name, and a second one is a usage error.
  EXPECT_EQ(Cli({"preview", sitePath, "HOME", "ABOUT"}).status, kExitUsage);
  r = Cli({"edit", sitePath, "NOBODY"});
  EXPECT_EQ(r.status, kExitMessages);
  EXPECT_EQ(r.out, "");
}

TEST_F(EditCliTest, FindListsEveryObjectWhoseFileHoldsTheText) {
  CliResult r = Cli({"find", sitePath, "world"});
  EXPECT_EQ(r.status, kExitClean) << r.err;
  EXPECT_EQ(r.out, "HOME\tindex.tpl\t1\nHEAD\thead.inc\t1\nCOPY\tindex.tpl\t1\n");
  r = Cli({"find", sitePath, "again"});
  EXPECT_EQ(r.out, "HOME\tindex.tpl\t2\nCOPY\tindex.tpl\t2\n");
  // Upper and lower case differ, so "World" finds nothing.
  r = Cli({"find", sitePath, "World"});
  EXPECT_EQ(r.status, kExitMessages);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, "tessarin: Not files contain pattern\n");
  EXPECT_EQ(Cli({"find", sitePath, ""}).status, kExitUsage);
  EXPECT_EQ(TempDir::Read(sitePath), siteBytes);
}

TEST_F(EditCliTest, ReplaceChangesEachFileOnceAndKeepsBackups) {
  CliResult r = Cli({"replace", sitePath, "world", "earth", "--dry-run", "-q"});
  EXPECT_EQ(r.status, kExitClean) << r.err;
  // HOME and COPY share index.tpl, yet the file appears once, with its 2 matches. Find above lists
  // objects, whereas replace works through files.
  EXPECT_EQ(r.out, "index.tpl\t2\nhead.inc\t1\n");
  EXPECT_EQ(Src("index.tpl"), "hello world\nworld again\n");

  r = Cli({"replace", sitePath, "world", "earth"});
  EXPECT_EQ(r.status, kExitClean) << r.err;
  EXPECT_EQ(r.out,
            "Searching index.tpl\nSearching about page.tpl\nSearching head.inc\n"
            "Replaced 3 occurences in 2 files\n");
  // A changed file is written with CR LF line ends, and head.inc below gains a final one it did
  // not have. The backup keeps the original bytes.
  EXPECT_EQ(Src("index.tpl"), "hello earth\r\nearth again\r\n");
  EXPECT_EQ(Src("index.tpl.bak"), "hello world\nworld again\n");
  EXPECT_EQ(Src("head.inc"), "<h1>earth</h1>\r\n");
  // The objects whose files changed (the pasted copy sharing index.tpl too) are updated now.
  for (const char* ref : {"HOME", "COPY", "HEAD"}) EXPECT_EQ(Updated(ref), Now()) << ref;
  EXPECT_NE(Updated("ABOUT"), Now());

  // Naming ABOUT limits the search to its file. The word is in the other two files by now, but
  // they are not looked at.
  r = Cli({"-q", "replace", sitePath, "earth", "mars", "ABOUT"});
  EXPECT_EQ(r.status, kExitMessages);
  EXPECT_EQ(r.err, "tessarin: Not files contain pattern\n");
  r = Cli({"-q", "replace", sitePath, "earth", "mars", "HEAD", "COPY", "HOME"});
  // Two matches in index.tpl and one in head.inc make 3 in 2 files; counting the shared file for
  // both COPY and HOME would give 5 in 3.
  EXPECT_EQ(r.out, "Replaced 3 occurences in 2 files\n");
  EXPECT_EQ(Cli({"replace", sitePath, "", "x"}).status, kExitUsage);
  EXPECT_EQ(Src("about page.tpl"), "nothing here\n");
}

TEST_F(EditCliTest, ReplaceNamesTheLinksItWouldReplaceAndNeverWritesThroughThem) {
  const std::string outside = work.Write("outside.txt", "keep\n");
  // The name that the backup of head.inc will use is already taken by a link to a file outside the
  // site.
  std::filesystem::create_symlink(outside, work.Path("my site/head.inc.bak"));
  CliResult r = Cli({"-q", "replace", sitePath, "world", "earth", "--dry-run"});
  EXPECT_EQ(r.out, "index.tpl\t2\nhead.inc\t1\tlink head.inc.bak replaced\n");
  r = Cli({"-q", "replace", sitePath, "world", "earth"});
  EXPECT_EQ(r.status, kExitClean) << r.err;
  // Writing the backup through the link would have put the old page text here. The link itself is
  // replaced by the backup instead.
  EXPECT_EQ(TempDir::Read(outside), "keep\n");
  EXPECT_EQ(Src("head.inc.bak"), "<h1>world</h1>");
}

TEST_F(EditCliTest, HelpNamesTheFourCommands) {
  const CliResult r = Cli({"--help"});
  for (const char* usage : {"edit SITEFILE REF...", "preview SITEFILE REF", "find SITEFILE TEXT",
                            "replace SITEFILE FIND REPLACEMENT [REF...]", "FILENAME<TAB>LINES"}) {
    EXPECT_NE(r.out.find(usage), std::string::npos) << usage;
  }
}

}  // namespace
}  // namespace tessarin::cli
