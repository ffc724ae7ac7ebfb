// The batch verbs of the window's object commands: remove, rename, paste, link and unlink.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "cli/cli.h"
#include "model/renameref.h"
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
using Strings = std::vector<std::string>;

// Runs the verbs through RunCliCaptured on a site file in a temporary directory and judges them by
// exit status, captured output and what the file then holds. The fixture builds a four-object site
// in memory and saves it before each test. The verbs work on the saved file, so a test that alters
// the in-memory site has to save it again before it calls Cli. Successful changes go through
// ExpectChanged and are mostly read back with Reopen, while refusals are compared byte for byte
// with the file text read beforehand.
const DateTime kNow = MakeDateTime(2026, 12, 13, 12, 0, 0);

// A site file with top > mid > leaf and a root other, each with its page, the site's new
// marker naming mid.
class ObjectCmdsCliTest : public ::testing::Test {
 protected:
  ObjectCmdsCliTest() {
    app.Write("default.bmp", BmpBytes(16, 16));
    app.Write(
        "types.typ",
        "\"Page\",\"htm\",\"none\",\"none\",\"\",\"\",#FALSE#,#FALSE#,#TRUE#,\"default.bmp\",0,\"\"\r\n"
        "\"Image\",\"gif\",\"none\",\"none\",\"\",\"\",#FALSE#,#TRUE#,#TRUE#,\"default.bmp\",0,\"\"\r\n");
    app.Write("tessarin.ini", "\"" + app.Path("types.typ") + "\",\"ftp\",#TRUE#,#TRUE#,#FALSE#\r\n");
    site.state.SiteOptions.SrcDir = work.Path("src");
    site.state.SiteOptions.NewToken = "mid";
    for (const char* ref : {"top", "mid", "leaf", "other"}) {
      site.Add(ref, std::string(ref) + ".htm", "Page");
      work.Write(std::string("src/") + ref + ".htm", "x");
    }
    // Link takes the parent first. The chain puts top above leaf through mid, which the loop
    // refusals rely on.
    site.Link("top", "mid");
    site.Link("mid", "leaf");
    siteFile = work.Path("site.site");
    MemoryPasswordStore none;
    // ASSERT_EQ cannot stand in a constructor because it returns, so a failed save is only
    // recorded and the test body still runs.
    EXPECT_EQ(CloseFile(site.state, siteFile, none), SaveOutcome::Saved);
  }

  CliResult Cli(std::vector<std::string> args) {
    // The clock option goes in front of the verb. It is the same moment as kNow, which the tests
    // compare with Updated and CrDate, so the two must change together.
    args.insert(args.begin(), {"--now", "2026-12-13 12:00:00"});
    return testing_support::RunCliCaptured(args, app.Path(), passwords);
  }

  // The site file as it is now on disk.
  std::unique_ptr<TestSite> Reopen() {
    // A fresh TestSite holds only what the file supplies. The caller must keep the pointer for as
    // long as it uses references taken from Obj.
    auto reopened = std::make_unique<TestSite>();
    MemoryPasswordStore none;
    EXPECT_EQ(OpenFile(reopened->state, siteFile, none).outcome, OpenOutcome::Loaded);
    return reopened;
  }

  // A verb that changed the site printed `out`, said nothing and left a sound site.
  void ExpectChanged(const CliResult& r, const std::string& out = "") {
    EXPECT_EQ(r.status, kExitClean) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.out, out);
    // The check verb is run on the saved file, so a link left on one side or a similar slip can
    // fail a test that never looks at that object.
    const CliResult check = Cli({"check", siteFile});
    EXPECT_EQ(check.out, "");
    EXPECT_EQ(check.status, kExitClean) << check.err;
  }

  // The program's own files live in app, the directory handed to each run, while work holds the
  // site file and its sources.
  TempDir app;
  TempDir work;
  TestSite site;
  MemoryPasswordStore passwords;
  std::string siteFile;
};

// The new link would close the ring leaf > other > top > mid > leaf. Climbing parent lists from
// leaf gives mid and top and stops there, because top does not name other, so the loop shows only
// when child lists are followed down from other.
TEST_F(ObjectCmdsCliTest, LinkRefusesALoopThroughALinkListedOnOneSideOnly) {
  site.Obj("other").AddChild("top");  // "top" does not list "other" as its parent
  MemoryPasswordStore none;
  ASSERT_EQ(CloseFile(site.state, siteFile, none), SaveOutcome::Saved);
  const std::string before = TempDir::Read(siteFile);
  const CliResult r = Cli({"link", siteFile, "leaf", "other"});
  EXPECT_EQ(r.status, kExitMessages);
  EXPECT_EQ(r.err, "tessarin: This relationship will result in an infinite loop. It cannot be added.\n");
  EXPECT_EQ(TempDir::Read(siteFile), before);
}

TEST_F(ObjectCmdsCliTest, RemoveTakesTheObjectsAndTheirLinksAndKeepsTheFiles) {
  ExpectChanged(Cli({"remove", siteFile, "mid", "other"}));
  auto after = Reopen();
  EXPECT_EQ(after->state.SiteObjects.NoOfObjects(), 2);
  // The children of a removed object are not handed to its parent: top and leaf both end up
  // without a link.
  EXPECT_TRUE(after->Obj("top").Children().empty());
  EXPECT_TRUE(after->Obj("leaf").Parents().empty());
  EXPECT_TRUE(std::filesystem::exists(work.Path("src/mid.htm")));
}

TEST_F(ObjectCmdsCliTest, RenameCarriesTheLinksAndTheMarkerSetting) {
  ExpectChanged(Cli({"rename", siteFile, "mid", "middle"}));
  auto after = Reopen();
  EXPECT_EQ(after->Obj("top").Children(), Strings{"middle"});
  EXPECT_EQ(after->Obj("leaf").Parents(), Strings{"middle"});
  // The constructor set this marker to mid, so it would name no object if the rename left it
  // alone.
  EXPECT_EQ(after->state.SiteOptions.NewToken, "middle");
}

TEST_F(ObjectCmdsCliTest, RenameListsThePagesThatStillUseTheOldNameAndReplacesItOnRequest) {
  // The argument is read before Write replaces the file, so the new row lands behind the existing
  // ones.
  app.Write(
      "types.typ",
      TempDir::Read(app.Path("types.typ")) +
          "\"Tpl\",\"tpl\",\"none\",\"none\",\"htm\",\"\",#FALSE#,#FALSE#,#TRUE#,\"default.bmp\",0,\"\"\r\n");
  site.Add("p1", "p1.tpl", "Tpl");
  site.Add("p2", "p2.tpl", "Tpl");
  site.Add("p3", "p3.tpl", "Tpl");
  work.Write("src/p1.tpl", "see mid\n");
  work.Write("src/p2.tpl", "leaf and mid\nleaf again\n");
  work.Write("src/p3.tpl", "nothing\n");
  MemoryPasswordStore none;
  // The three template objects exist only in memory until this save, and the rename works from the
  // file.
  ASSERT_EQ(CloseFile(site.state, siteFile, none), SaveOutcome::Saved);

  // Without --in-pages the rename only reports. p3 does not contain the word, which leaves two
  // pages, and the next two lines show that nothing was edited or backed up.
  ExpectChanged(Cli({"rename", siteFile, "mid", "middle"}), "2 pages still use mid: p1, p2\n");
  EXPECT_EQ(TempDir::Read(work.Path("src/p1.tpl")), "see mid\n");
  EXPECT_FALSE(work.Exists("src/p1.tpl.bak"));

  // Only p2 contains leaf, once on each of its two lines, hence 2 replacements in 1 file and no
  // line for p1 or p3.
  ExpectChanged(Cli({"rename", siteFile, "leaf", "foliage", "--in-pages"}),
                "Searching p2.tpl\nReplaced 2 occurences in 1 files\n");
  // The rewritten page gets CR LF line ends, while the backup keeps the original bytes. The word
  // mid is still there because the first rename left the pages alone.
  EXPECT_EQ(TempDir::Read(work.Path("src/p2.tpl")), "foliage and mid\r\nfoliage again\r\n");
  EXPECT_EQ(TempDir::Read(work.Path("src/p2.tpl.bak")), "leaf and mid\nleaf again\n");
  auto after = Reopen();
  EXPECT_EQ(after->Obj("p2").Updated, kNow);
  EXPECT_EQ(after->Obj("middle").Children(), Strings{"foliage"});
}

TEST_F(ObjectCmdsCliTest, PastePrintsTheNewReferenceOfACopyAFileOrANewReference) {
  work.Write("src/pic.gif", "GIF");
  // The line end after mid is dropped before the lookup. The text then names an existing object,
  // so the result is a copy and not a new reference.
  ExpectChanged(Cli({"paste", siteFile, "mid\n"}), "COPY_OF_mid\n");
  ExpectChanged(Cli({"paste", siteFile, "mid", "loose", "--no-parents"}), "loose\n");
  // No object is called pic.gif but a file in src is, so the paste makes an object for that file
  // and derives its reference by adding _ref.
  ExpectChanged(Cli({"paste", siteFile, "pic.gif"}), "pic.gif_ref\n");
  ExpectChanged(Cli({"paste", siteFile, "pic.gif", "logo"}), "logo\n");
  ExpectChanged(Cli({"paste", siteFile, "plain words"}), "plain words\n");
  auto after = Reopen();
  const WebObj& copy = after->Obj("COPY_OF_mid");
  EXPECT_EQ(copy.Filename, "mid.htm");
  EXPECT_EQ(copy.Parents(), Strings{"top"});
  EXPECT_EQ(copy.Children(), Strings{"leaf"});
  EXPECT_EQ(after->Obj("top").Children(), (Strings{"mid", "COPY_OF_mid"}));
  EXPECT_TRUE(after->Obj("loose").Parents().empty());
  // --no-parents drops only the links upwards: loose still has leaf as a child, so leaf lists it
  // as a parent beside mid and its copy.
  EXPECT_EQ(after->Obj("leaf").Parents(), (Strings{"mid", "COPY_OF_mid", "loose"}));
  EXPECT_EQ(after->Obj("logo").Filename, "pic.gif");
  EXPECT_EQ(after->Obj("logo").ObjType, "Image");
  EXPECT_EQ(after->Obj("logo").CrDate, kNow);
  EXPECT_EQ(after->Obj("plain words").ObjType, "");
  // Four objects from the fixture and one from each of the five pastes.
  EXPECT_EQ(after->state.SiteObjects.NoOfObjects(), 9);
}

TEST_F(ObjectCmdsCliTest, LinkAndUnlinkAsTheDropsDo) {
  ExpectChanged(Cli({"link", siteFile, "other", "mid"}));
  auto linked = Reopen();
  EXPECT_EQ(linked->Obj("mid").Parents(), (Strings{"top", "other"}));
  // A new link changes the lists at both ends, so both objects are stamped.
  EXPECT_EQ(linked->Obj("other").Updated, kNow);
  EXPECT_EQ(linked->Obj("mid").Updated, kNow);

  // One unlink clears every parent of mid, here top and other, and takes mid out of both child
  // lists.
  ExpectChanged(Cli({"unlink", siteFile, "mid"}));
  auto unlinked = Reopen();
  EXPECT_TRUE(unlinked->Obj("mid").Parents().empty());
  EXPECT_TRUE(unlinked->Obj("top").Children().empty());
  EXPECT_TRUE(unlinked->Obj("other").Children().empty());

  // A root stays as it is and the file is not written.
  const std::string before = TempDir::Read(siteFile);
  ExpectChanged(Cli({"unlink", siteFile, "top"}));
  EXPECT_EQ(TempDir::Read(siteFile), before);
}

TEST_F(ObjectCmdsCliTest, RefusalsSayWhyAndLeaveTheSiteFileUntouched) {
  work.Write("src/pic.gif", "GIF");
  const std::string before = TempDir::Read(siteFile);
  // The message leaves out the program prefix and line end, which the loop adds. One unknown name
  // stops the whole remove, although mid exists. Renaming mid to itself counts as a taken name. A
  // quote in the pasted text is refused even when the new reference, fine, has none. Linking leaf
  // to top would close top > mid > leaf, and mid to mid is the shortest loop.
  const struct {
    Strings args;
    std::string message;
  } cases[] = {
      {{"remove", siteFile, "mid", "ghost"}, "No object has the reference name ghost. Nothing was removed."},
      {{"rename", siteFile, "mid", "top"}, "This Reference already exists, choose another"},
      {{"rename", siteFile, "mid", "mid"}, "This Reference already exists, choose another"},
      {{"rename", siteFile, "mid", "say \"x\""}, "Reference name may not contain quotes"},
      {{"rename", siteFile, "ghost", "x"}, "No object has the reference name ghost. Nothing was renamed."},
      {{"paste", siteFile, "pic.gif", "top"}, "This Reference already exists, choose another"},
      {{"paste", siteFile, "mid", "other"}, "This Reference already exists, choose another"},
      {{"paste", siteFile, "say \"x\""}, "Reference name may not contain quotes"},
      {{"paste", siteFile, "a\"b.gif", "fine"}, "Reference name may not contain quotes"},
      {{"rename", siteFile, "mid", "FATAL:ERROR"}, kRefDamagedText},
      {{"paste", siteFile, "FATAL:ERROR"}, kRefDamagedText},
      {{"paste", siteFile, "mid", "FATAL:ERROR"}, kRefDamagedText},
      {{"paste", siteFile, "pic.gif", "FATAL:ERROR"}, kRefDamagedText},
      {{"link", siteFile, "leaf", "top"},
       "This relationship will result in an infinite loop. It cannot be added."},
      {{"link", siteFile, "mid", "mid"},
       "This relationship will result in an infinite loop. It cannot be added."},
      {{"link", siteFile, "ghost", "mid"}, "No object has the reference name ghost. Nothing was linked."},
      {{"unlink", siteFile, "ghost"}, "No object has the reference name ghost. Nothing was changed."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    const CliResult r = Cli(c.args);
    EXPECT_EQ(r.status, kExitMessages);
    EXPECT_EQ(r.err, "tessarin: " + c.message + "\n");
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(TempDir::Read(siteFile), before);
  }
  // These command lines are malformed, so they end with the usage status and not the one for a
  // refused change: an empty or reserved new reference, too few or too many names, an unknown
  // switch.
  for (const Strings& bad :
       {Strings{"rename", siteFile, "mid", ""}, Strings{"paste", siteFile, "mid", ""},
        Strings{"paste", siteFile, "plain", "NEWREF"}, Strings{"link", siteFile, "top"},
        Strings{"unlink", siteFile, "a", "b"}, Strings{"paste", siteFile, "x", "--parents"}}) {
    EXPECT_EQ(Cli(bad).status, kExitUsage) << ::testing::PrintToString(bad);
    EXPECT_EQ(TempDir::Read(siteFile), before);
  }
  // An empty text pastes nothing and says nothing.
  const CliResult empty = Cli({"paste", siteFile, ""});
  // Contrast this with the empty new reference above, which is a usage error: here it is the
  // pasted text itself that is empty.
  EXPECT_EQ(empty.status, kExitClean);
  EXPECT_EQ(empty.out + empty.err, "");
  EXPECT_EQ(TempDir::Read(siteFile), before);
}

}  // namespace
}  // namespace tessarin::cli
