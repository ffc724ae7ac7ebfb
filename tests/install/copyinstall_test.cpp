/*
 * Each test lays out a small site and its source files in a temporary directory, runs an install,
 * refresh or planning command on site.state, and compares what is left behind. An outcome is read
 * from several places at once: the target tree, the objects' dates, the progress texts and the
 * messages. The dates carry the main rule: a finished object gets Uploaded set to Now(), while one
 * that failed, was refused or was skipped keeps its old date. Objects must be added before they
 * are linked, and everything must be in place before the command runs.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "install/installcommands.h"
#include "install/installsite.h"

namespace tessarin {
namespace {

using testing_support::InstallTest;
using testing_support::ListTree;
using testing_support::ReadFile;
using testing_support::WriteFile;

using CopyInstall = InstallTest;

// The object is stored under its template name sub\page.tpl, but what is copied is the generated
// src/sub/page.htm, to dst/sub/page.htm. The two source files hold different text, so copying the
// template by mistake would show in the bytes.
TEST_F(CopyInstall, ParentFolderIsMadeFirstThenTheFileUnderItsInstalledName) {
  AddDue("sub", "sub", "Folder");
  AddDue("page", "sub\\page.tpl", "Page");
  site.Link("sub", "page");
  WriteFile(dir.Path("src/sub/page.htm"), "<p>generated</p>\r\n");
  WriteFile(dir.Path("src/sub/page.tpl"), "<p>source</p>\r\n");

  // Only page is asked for. The folder comes in through the link that makes sub its parent, and it
  // has to come first because the file needs a directory to land in.
  InstallObjectCmd(site.state, {"page"});

  EXPECT_EQ(ListTree(dir.Path("dst")), "sub/\nsub/page.htm\n");
  EXPECT_EQ(ReadFile(dir.Path("dst/sub/page.htm")), "<p>generated</p>\r\n");
  EXPECT_EQ(site.Obj("sub").Uploaded, Now());
  EXPECT_EQ(site.Obj("page").Uploaded, Now());
  EXPECT_EQ(site.ui.ProgressCaptions(), (std::vector<std::string>{"Tessarin - Installing"}));
  // Progress shows the name as stored in the site, with its backslash and tpl ending, not the
  // installed name. The order of the entries also proves that the folder was handled before the
  // page.
  EXPECT_EQ(site.ui.ProgressTexts(),
            (std::vector<std::string>{"Copying Files", "Copied: sub", "Copied: sub\\page.tpl"}));
  EXPECT_TRUE(site.ui.Messages().empty());
  EXPECT_FALSE(site.ui.Busy());
  EXPECT_FALSE(site.ui.ProgressShown());
  EXPECT_TRUE(site.state.fSiteChanged);
}

// A target folder that is not there yet is made with its parents.
TEST_F(CopyInstall, AMissingTargetFolderIsMadeWithItsParents) {
  site.state.SiteOptions.TargetDir = dir.Path("dst/www/site");
  AddDue("sub", "sub", "Folder");
  AddDue("page", "sub\\page.tpl", "Page");
  AddDue("top", "top.tpl", "Page");
  site.Link("sub", "page");
  WriteFile(dir.Path("src/sub/page.htm"), "<p>page</p>\r\n");
  WriteFile(dir.Path("src/top.htm"), "<p>top</p>\r\n");

  // top is asked for before page, so the target directory must already be made for a file that has
  // no Folder object above it. Making it as a side effect of installing sub would come too late.
  InstallObjectCmd(site.state, {"top", "page"});

  // The streamed text is evaluated only when the expectation fails, that is when at least one
  // message exists, so index 0 is valid there.
  EXPECT_TRUE(site.ui.Messages().empty()) << site.ui.MessageTexts()[0];
  EXPECT_EQ(ListTree(dir.Path("dst")),
            "www/\nwww/site/\nwww/site/sub/\nwww/site/sub/page.htm\nwww/site/top.htm\n");
  for (const char* ref : {"sub", "page", "top"}) EXPECT_EQ(site.Obj(ref).Uploaded, Now()) << ref;
}

// A directory that is already there counts as success, not as a failed creation. The folder is
// stamped like a new one, and what it holds is left alone.
TEST_F(CopyInstall, AnExistingFolderIsKeptAndStillCountsAsInstalled) {
  AddDue("sub", "sub", "Folder");
  WriteFile(dir.Path("dst/sub/keep.htm"), "kept");
  InstallObjectCmd(site.state, {"sub"});
  EXPECT_EQ(ListTree(dir.Path("dst")), "sub/\nsub/keep.htm\n");
  EXPECT_EQ(site.Obj("sub").Uploaded, Now());
  EXPECT_EQ(site.ui.ProgressTexts().back(), "Copied: sub");
}

// Four ways to end up with no copy: a type that is not installed, an empty name in the request, an
// object without a file name, and an object that is up to date. The empty request name is passed
// over and the names after it are still handled, unlike an unknown name, which ends the command.
TEST_F(CopyInstall, WhatIsNotDueOrNotInstalledByTypeIsNeverCopied) {
  AddDue("note", "readme.txt", "Note");
  AddDue("nameless", "", "Page");
  // Generated two days ago and uploaded one day ago: the upload is the later date, so the object
  // is not due and its date must not move.
  WebObj& current = site.Add("current", "logo.gif", "Image");
  current.Generated = AddDays(Now(), -2);
  current.Uploaded = AddDays(Now(), -1);
  WriteFile(dir.Path("src/readme.txt"), "x");
  WriteFile(dir.Path("src/logo.gif"), "GIF");

  InstallObjectCmd(site.state, {"note", "", "nameless", "current"});

  EXPECT_EQ(ListTree(dir.Path("dst")), "");
  // A due object with nothing to copy is still stamped, so it does not stay due for ever.
  EXPECT_EQ(site.Obj("note").Uploaded, Now());
  EXPECT_EQ(site.Obj("nameless").Uploaded, Now());
  EXPECT_EQ(site.Obj("current").Uploaded, AddDays(Now(), -1));
  EXPECT_EQ(site.ui.ProgressTexts(), (std::vector<std::string>{"Copying Files"}));
}

// The failing object stands first in the request, so the copy of logo proves that the run went on
// after the failure.
TEST_F(CopyInstall, AFailedCopyIsReportedKeepsTheDatesAndTheRestGoesOn) {
  AddDue("missing", "missing.gif", "Image");
  AddDue("logo", "logo.gif", "Image");
  WriteFile(dir.Path("src/logo.gif"), "GIF89a");

  InstallObjectCmd(site.state, {"missing", "logo"});

  EXPECT_EQ(site.ui.MessageTexts(),
            (std::vector<std::string>{"Could not Copy " + (dir.Path("src/missing.gif")) + " to " +
                                      (dir.Path("dst/missing.gif"))}));
  EXPECT_EQ(site.ui.Messages()[0].style, MsgStyle::Plain);
  // The unchanged date keeps the object due, so a later installation tries it again.
  EXPECT_EQ(site.Obj("missing").Uploaded, NeverDate());
  EXPECT_EQ(site.Obj("logo").Uploaded, Now());
  EXPECT_EQ(ListTree(dir.Path("dst")), "logo.gif\n");
}

// The bytes are compared at the end because opening a file for writing over itself could empty it
// before it is read.
TEST_F(CopyInstall, SourceAndTargetTheSameIsSkippedWithoutStamping) {
  site.state.SiteOptions.TargetDir = site.state.SiteOptions.SrcDir;
  AddDue("logo", "logo.gif", "Image");
  WriteFile(dir.Path("src/logo.gif"), "GIF89a");
  InstallObjectCmd(site.state, {"logo"});
  EXPECT_EQ(site.ui.ProgressTexts().back(), "Source and Dest are the same. Skipping");
  EXPECT_EQ(site.Obj("logo").Uploaded, NeverDate());
  EXPECT_EQ(ReadFile(dir.Path("src/logo.gif")), "GIF89a");
}

TEST_F(CopyInstall, NamesThatLeadOutsideTheTargetAreRefused) {
  // All four forms leave dst in a different way: one step up, down one and up two (sub\..\.. ends
  // beside dst), an absolute path, and a leading backslash that starts at the root.
  const std::string outside[] = {"..\\escape.gif", "sub\\..\\..\\escape.gif", dir.Path("escape.gif"),
                                 "\\escape.gif"};
  for (const std::string& name : outside) {
    // Every round adds evil again and expects exactly one message, so messages and objects of the
    // round before must be gone.
    site.ui.Clear();
    site.state.SiteObjects.Init();
    AddDue("evil", name, "Image");
    WriteFile(dir.Path("src/escape.gif"), "GIF");

    InstallObjectCmd(site.state, {"evil"});

    // This has to be an ASSERT: the next check reads the first message, which must exist.
    ASSERT_EQ(site.ui.Messages().size(), 1u) << name;
    EXPECT_EQ(site.ui.Messages()[0].text,
              "evil: the file name " + name + " leads outside the target directory. Not installed.");
    EXPECT_EQ(site.Obj("evil").Uploaded, NeverDate()) << name;
    EXPECT_FALSE(std::filesystem::exists(dir.Path("escape.gif"))) << name;
    EXPECT_EQ(ListTree(dir.Path("dst")), "") << name;
  }
}

// The note has nothing to copy and would otherwise be stamped, so its unchanged date shows that
// the refusal comes before any object is handled.
TEST_F(CopyInstall, NoTargetDirectoryRefusesTheWholeInstallation) {
  site.state.SiteOptions.TargetDir = "";
  AddDue("note", "readme.txt", "Note");
  AddDue("logo", "logo.gif", "Image");
  WriteFile(dir.Path("src/logo.gif"), "GIF");
  InstallAllCmd(site.state);
  EXPECT_EQ(site.ui.MessageTexts(),
            (std::vector<std::string>{"Cannot install by copying: no target directory is set."}));
  EXPECT_EQ(site.Obj("note").Uploaded, NeverDate());
  EXPECT_EQ(site.Obj("logo").Uploaded, NeverDate());
  EXPECT_FALSE(site.ui.ProgressShown());
  EXPECT_FALSE(site.ui.Busy());
}

TEST_F(CopyInstall, InstallAllTakesGeneratedObjectsInSiteOrderAndReachesOthersOnlyAsParents) {
  AddDue("b", "b.gif", "Image");
  WebObj& top = site.Add("top", "top", "Folder");  // installed since it was last generated
  top.Generated = AddDays(Now(), -3);
  top.Uploaded = AddDays(Now(), -1);
  // By its own dates sub is up to date: generated 3 days ago, uploaded 2 days ago. Its parent top
  // went up 1 day ago, which is later than 2, and that makes sub due.
  WebObj& sub = site.Add("sub", "top\\sub", "Folder");  // due because its parent went up later
  sub.Generated = AddDays(Now(), -3);
  sub.Uploaded = AddDays(Now(), -2);
  site.Link("top", "sub");
  AddDue("a", "top\\sub\\a.gif", "Image");
  site.Link("sub", "a");
  for (const char* name : {"b.gif", "top/sub/a.gif"}) WriteFile(dir.Path("src/" + std::string(name)), name);
  // top is not due, so the run will not make its directory; it is put there by hand as the earlier
  // installation would have left it.
  std::filesystem::create_directories(dir.Path("dst/top"));

  InstallAllCmd(site.state);

  EXPECT_EQ(site.ui.ProgressTexts(),
            (std::vector<std::string>{"Copying Files", "Copied: b.gif", "Copied: top\\sub",
                                      "Copied: top\\sub\\a.gif"}));
  EXPECT_EQ(ListTree(dir.Path("dst")), "b.gif\ntop/\ntop/sub/\ntop/sub/a.gif\n");
  EXPECT_EQ(top.Uploaded, AddDays(Now(), -1));
}

// Cancelling does not undo finished work: a stays copied and the site is marked as changed, while
// b is never started and stays due.
TEST_F(CopyInstall, CancelStopsAfterTheObjectInProgress) {
  AddDue("a", "a.gif", "Image");
  AddDue("b", "b.gif", "Image");
  WriteFile(dir.Path("src/a.gif"), "a");
  WriteFile(dir.Path("src/b.gif"), "b");
  site.ui.CancelAtEvent(1);
  InstallObjectCmd(site.state, {"a", "b"});
  EXPECT_EQ(ListTree(dir.Path("dst")), "a.gif\n");
  EXPECT_EQ(site.Obj("b").Uploaded, NeverDate());
  EXPECT_TRUE(site.state.fSiteChanged);
  EXPECT_FALSE(site.ui.Busy());
}

// What comes before the unknown name stays installed and what follows is not reached. This differs
// from a failed copy, after which the run goes on.
TEST_F(CopyInstall, ANameThatMatchesNoObjectEndsTheCommand) {
  AddDue("a", "a.gif", "Image");
  AddDue("b", "b.gif", "Image");
  WriteFile(dir.Path("src/a.gif"), "a");
  WriteFile(dir.Path("src/b.gif"), "b");
  InstallObjectCmd(site.state, {"a", "ghost", "b"});
  EXPECT_EQ(ListTree(dir.Path("dst")), "a.gif\n");
  EXPECT_FALSE(site.ui.ProgressShown());
  EXPECT_FALSE(site.ui.Busy());
}

// Starting at y, the walk goes to its parent x, whose parent is y again. That second visit must be
// ignored, and x must still be made before x/y.
TEST_F(CopyInstall, ALoopOfParentsInADamagedSiteIsFollowedOnce) {
  AddDue("x", "x", "Folder");
  AddDue("y", "x\\y", "Folder");
  site.Link("x", "y");
  site.Link("y", "x");
  InstallObjectCmd(site.state, {"y"});
  EXPECT_EQ(ListTree(dir.Path("dst")), "x/\nx/y/\n");
}

TEST_F(CopyInstall, DueSourcesAreGeneratedFirstWhenTheOptionSaysSo) {
  site.state.ProgramOptions.fAutoGenerate = true;
  WebObj& page = site.Add("page", "page.tpl", "Page");
  // Generation is due because Updated (1 day ago) is later than Generated (2 days ago). Uploaded
  // equals Generated, so the page becomes due for copying only after generation has moved
  // Generated to now; checking before generating would miss it.
  page.Updated = AddDays(Now(), -1);
  page.Generated = AddDays(Now(), -2);
  page.Uploaded = AddDays(Now(), -2);
  WriteFile(dir.Path("src/page.tpl"), "<h1>Title</h1>\r\n");

  InstallObjectCmd(site.state, {"page"});

  EXPECT_EQ(page.Generated, Now());
  EXPECT_EQ(page.Uploaded, Now());
  EXPECT_EQ(ReadFile(dir.Path("dst/page.htm")), "<h1>Title</h1>\r\n");

  const DateTime first = Now();
  site.state.ProgramOptions.fAutoGenerate = false;
  // With the option off, a newer Updated alone changes nothing. Generated stays at the first run's
  // time, Uploaded equals it, and equal dates do not make an object due.
  site.clock.Set(AddDays(first, 1));
  page.Updated = Now();
  InstallObjectCmd(site.state, {"page"});
  EXPECT_EQ(page.Generated, first);
  EXPECT_EQ(page.Uploaded, first);
}

// The line footer in the template is the reference name of the include object and is replaced by
// that file's text. Two rounds on the same site would expose include text kept from the first run.
TEST_F(CopyInstall, AutomaticGenerationReadsTheIncludeFilesAsTheyAreNow) {
  site.state.ProgramOptions.fAutoGenerate = true;
  site.AddType("Include", "inc").fInclude = true;
  site.Add("footer", "footer.inc", "Include");
  WebObj& page = site.Add("page", "page.tpl", "Page");
  page.Generated = NeverDate();
  page.Uploaded = NeverDate();
  WriteFile(dir.Path("src/page.tpl"), "<h1>Home</h1>\r\nfooter\r\n");

  for (const std::string version : {"first footer", "second footer"}) {
    WriteFile(dir.Path("src/footer.inc"), version + "\r\n");
    // The clock moves a day each round so that Updated is later than the Generated date the
    // previous round set; otherwise the second round would not generate the page again.
    site.clock.Set(AddDays(Now(), 1));
    page.Updated = Now();
    InstallObjectCmd(site.state, {"page"});
    const std::string installed = ReadFile(dir.Path("dst/page.htm"));
    EXPECT_NE(installed.find(version), std::string::npos) << installed;
  }
}

TEST_F(CopyInstall, RefreshFetchesTheInstalledFileBackAndKeepsABackup) {
  AddDue("logo", "logo.gif", "Image");
  WriteFile(dir.Path("src/logo.gif"), "local");
  WriteFile(dir.Path("dst/logo.gif"), "installed");

  // Answers are queued before the command because it asks while it runs. No must leave the local
  // file alone and end before any progress is shown.
  site.ui.QueueAnswer(MsgAnswer::No);
  RefreshObjectCmd(site.state, {"logo"});
  EXPECT_EQ(ReadFile(dir.Path("src/logo.gif")), "local");
  EXPECT_TRUE(site.ui.ProgressCaptions().empty());

  site.ui.QueueAnswer(MsgAnswer::Yes);
  RefreshObjectCmd(site.state, {"logo"});
  EXPECT_EQ(
      site.ui.Messages().back().text,
      "WARNING! This will overwite generated version of local file or local file that is not generated. "
      "File will be renamed with bak extension. Continue?");
  EXPECT_EQ(site.ui.Messages().back().style, MsgStyle::YesNoExclamation);
  EXPECT_EQ(site.ui.ProgressCaptions(), (std::vector<std::string>{"Tessarin - Refreshing Files"}));
  EXPECT_EQ(ReadFile(dir.Path("src/logo.gif")), "installed");
  // The backup name adds bak to the whole file name, giving logo.gif.bak, and does not replace the
  // gif ending.
  EXPECT_EQ(ReadFile(dir.Path("src/logo.gif.bak")), "local");
  EXPECT_EQ(site.Obj("logo").Updated, Now());
  EXPECT_EQ(site.Obj("logo").Uploaded, NeverDate());
  EXPECT_FALSE(site.state.fSiteChanged);
}

TEST_F(CopyInstall, DryRunListsWhatWouldBeCopiedAndChangesNothing) {
  AddDue("sub", "sub", "Folder");
  WebObj& page = site.Add("page", "sub\\page.tpl", "Page");  // due only once its folder is installed
  page.Generated = AddDays(Now(), -3);
  page.Uploaded = AddDays(Now(), -2);
  site.Link("sub", "page");
  AddDue("note", "readme.txt", "Note");

  // The plan has to reckon with the date sub would get, or page would be left out, yet the real
  // objects must keep theirs. The note adds no entry because nothing would be copied for it.
  const std::vector<InstallTransfer> planned = PlanInstallObject(site.state, {"page", "note"});

  EXPECT_EQ(planned, (std::vector<InstallTransfer>{{"sub", dir.Path("dst/sub")},
                                                   {"page", dir.Path("dst/sub/page.htm")}}));
  // Installing all starts from objects that are due by their own dates. page was uploaded after it
  // was generated and is no parent of a due object, so it is not listed here.
  EXPECT_EQ(PlanInstallAll(site.state), (std::vector<InstallTransfer>{{"sub", dir.Path("dst/sub")}}));
  EXPECT_EQ(site.Obj("sub").Uploaded, NeverDate());
  EXPECT_EQ(page.Uploaded, AddDays(Now(), -2));
  EXPECT_EQ(site.Obj("note").Uploaded, NeverDate());
  EXPECT_EQ(ListTree(dir.Path("dst")), "");
  EXPECT_FALSE(site.state.fSiteChanged);
  EXPECT_TRUE(site.ui.ProgressCaptions().empty());
}

// A subfolder of the target directory that is a link to a directory elsewhere, or a link
// standing at a file's name, never lets a copy land outside the target directory.
TEST_F(CopyInstall, LinksInTheTargetNeverLeadACopyOutOfIt) {
  AddDue("page", "sub\\page.htm", "Image");
  AddDue("logo", "logo.gif", "Image");
  WriteFile(dir.Path("src/sub/page.htm"), "<p>new</p>");
  WriteFile(dir.Path("src/logo.gif"), "GIF89a");
  WriteFile(dir.Path("outside/page.htm"), "<p>mine</p>");
  WriteFile(dir.Path("outside/logo.gif"), "my logo");
  std::filesystem::create_directory_symlink(dir.Path("outside"), dir.Path("dst/sub"));
  std::filesystem::create_symlink(dir.Path("outside/logo.gif"), dir.Path("dst/logo.gif"));

  // The two links end differently. The linked directory makes the copy of page fail, whereas the
  // link at logo.gif is itself replaced by a regular file, so nothing is written through it.
  InstallObjectCmd(site.state, {"page", "logo"});

  EXPECT_EQ(ReadFile(dir.Path("outside/page.htm")), "<p>mine</p>");
  EXPECT_EQ(ReadFile(dir.Path("outside/logo.gif")), "my logo");
  EXPECT_EQ(ReadFile(dir.Path("dst/logo.gif")), "GIF89a");
  EXPECT_FALSE(std::filesystem::is_symlink(dir.Path("dst/logo.gif")));
  EXPECT_EQ(site.ui.MessageTexts(),
            std::vector<std::string>{"Could not Copy " + dir.Path("src/sub/page.htm") + " to " +
                                     dir.Path("dst/sub/page.htm")});
  EXPECT_EQ(site.Obj("page").Uploaded, NeverDate());
  EXPECT_EQ(site.Obj("logo").Uploaded, Now());
}

// A Folder object whose target is a file cannot be made: it is reported like a failed copy
// and keeps its dates, and nothing claims it was copied.
TEST_F(CopyInstall, AFolderWhoseTargetIsAFileIsReportedNotCopied) {
  AddDue("sub", "sub", "Folder");
  AddDue("page", "sub\\page.htm", "Image");
  site.Link("sub", "page");
  WriteFile(dir.Path("src/sub/page.htm"), "<p>new</p>");
  WriteFile(dir.Path("dst/sub"), "a file");

  InstallObjectCmd(site.state, {"page"});

  // The parent's failure does not stop the child: page is still tried and gets a message of its
  // own.
  EXPECT_EQ(site.ui.MessageTexts(),
            (std::vector<std::string>{
                "Could not Copy " + dir.Path("src/sub") + " to " + dir.Path("dst/sub"),
                "Could not Copy " + dir.Path("src/sub/page.htm") + " to " + dir.Path("dst/sub/page.htm")}));
  EXPECT_EQ(site.ui.ProgressTexts(), std::vector<std::string>{"Copying Files"});
  EXPECT_EQ(site.Obj("sub").Uploaded, NeverDate());
  EXPECT_EQ(ReadFile(dir.Path("dst/sub")), "a file");
}

// Objects that are all parents of each other: each is installed once, and the command ends.
TEST_F(CopyInstall, EveryObjectOfALoopingGraphIsCopiedOnce) {
  // Twelve objects linked both ways give 132 links. A walk that did not remember visited objects
  // would either never end or try a huge number of paths.
  const int count = 12;
  for (int i = 0; i < count; ++i) {
    AddDue("o" + std::to_string(i), "o" + std::to_string(i) + ".gif", "Image");
    WriteFile(dir.Path("src/o" + std::to_string(i) + ".gif"), "GIF");
  }
  for (int i = 0; i < count; ++i) {
    for (int k = 0; k < count; ++k) {
      if (i != k) site.Link("o" + std::to_string(i), "o" + std::to_string(k));
    }
  }
  InstallAllCmd(site.state);
  std::vector<std::string> copied = site.ui.ProgressTexts();
  // One opening text, Copying Files, plus one per object: 13 entries.
  ASSERT_EQ(copied.size(), static_cast<std::size_t>(count) + 1);
  // std::unique finds only neighbouring duplicates, so the entries are sorted first. The opening
  // text stays in front and cannot equal a copied entry.
  std::sort(copied.begin() + 1, copied.end());
  EXPECT_EQ(std::unique(copied.begin(), copied.end()), copied.end());
}

// A chain far deeper than the call stack could follow, installed from its last object.
TEST_F(CopyInstall, AVeryLongChainOfParentsIsInstalled) {
  // The Note type copies nothing, so no source files are needed and only the depth of the walk is
  // tested. Following parents by recursion would need 60000 nested calls.
  const int depth = 60000;
  for (int i = 0; i < depth; ++i) {
    WebObj& obj = site.Add("n" + std::to_string(i), "n" + std::to_string(i) + ".gif", "Note");
    obj.Generated = AddDays(Now(), -1);
    obj.Uploaded = NeverDate();
  }
  // Linked once every object is in: each link looks both names up.
  for (int i = 1; i < depth; ++i) site.Link("n" + std::to_string(i - 1), "n" + std::to_string(i));
  InstallObjectCmd(site.state, {"n" + std::to_string(depth - 1)});
  // n0 is the far end of the chain, so its stamp shows that the walk went all the way up, and the
  // next check that it came back down to the object asked for.
  EXPECT_EQ(site.Obj("n0").Uploaded, Now());
  EXPECT_EQ(site.Obj("n" + std::to_string(depth - 1)).Uploaded, Now());
}

}  // namespace
}  // namespace tessarin
