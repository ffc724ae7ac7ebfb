// The batch verbs that create and change objects: new-object, set-object and autoadd.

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

// Checks how objects are created, changed and collected from a folder by running the verbs on a
// saved site file and loading the result again. The fixture prepares the type table, the options
// and a source directory but leaves the site empty and unsaved. Each test therefore fills site as
// it needs, calls Save, and only then calls Cli. What a verb changes is in the file and not in
// site, so results are read through Reopen, and ExpectCheckClean puts the file through the check
// verb.
class ObjectVerbsTest : public ::testing::Test {
 protected:
  ObjectVerbsTest() {
    app.Write("default.bmp", BmpBytes(16, 16));
    app.Write(
        "types.typ",
        "\"Page\",\"htm\",\"none\",\"none\",\"\",\"\",#FALSE#,#FALSE#,#TRUE#,\"default.bmp\",0,\"\"\r\n"
        "\"Image\",\"gif\",\"none\",\"none\",\"\",\"\",#FALSE#,#TRUE#,#TRUE#,\"default.bmp\",0,\"\"\r\n"
        "\"Folder\",\"\",\"none\",\"none\",\"\",\"\",#FALSE#,#FALSE#,#TRUE#,\"default.bmp\",0,\"\"\r\n");
    app.Write("tessarin.ini", "\"" + app.Path("types.typ") + "\",\"ftp\",#TRUE#,#TRUE#,#FALSE#\r\n");
    // Some tests put no file under src, so the directory has to be made here.
    std::filesystem::create_directories(work.Path("src"));
    site.state.SiteOptions.SrcDir = work.Path("src");
    siteFile = work.Path("site.site");
  }

  void Save() {
    MemoryPasswordStore none;
    // A fatal failure returns from Save only. The calling test carries on, and its later
    // expectations may fail as a consequence.
    ASSERT_EQ(CloseFile(site.state, siteFile, none), SaveOutcome::Saved);
  }

  CliResult Cli(std::vector<std::string> args) {
    // The fixed clock makes the Updated stamp predictable.
    // SetObjectKeepsWhatIsNotGivenAndReplacesTheChildList spells out the same moment and must
    // follow if this one changes.
    args.insert(args.begin(), {"--now", "2026-12-13 12:00:00"});
    return testing_support::RunCliCaptured(args, app.Path(), passwords);
  }

  // The site file as it is now on disk.
  std::unique_ptr<TestSite> Reopen() {
    auto reopened = std::make_unique<TestSite>();
    MemoryPasswordStore none;
    // The check is not fatal, so after a failed load the caller still gets a site, whose contents
    // then mean nothing.
    EXPECT_EQ(OpenFile(reopened->state, siteFile, none).outcome, OpenOutcome::Loaded);
    return reopened;
  }

  void ExpectCheckClean() {
    const CliResult check = Cli({"check", siteFile});
    EXPECT_EQ(check.out, "");
    EXPECT_EQ(check.status, kExitClean) << check.err;
  }

  TempDir app;
  TempDir work;
  TestSite site;
  MemoryPasswordStore passwords;
  std::string siteFile;
};

TEST_F(ObjectVerbsTest, NewObjectCopiesTheTemplateAndLinksTheChildren) {
  site.Add("logo", "logo.gif", "Image");
  work.Write("src/logo.gif", "GIF");
  Save();
  // The template lies outside src, and Write returns the path that the template word needs.
  const std::string templ = work.Write("page.tpl", "<html>%title%</html>");

  // Each word is split at its first equals sign, and attr then splits once more: attr=title=Home
  // sets the attribute title to Home.
  const CliResult r = Cli({"new-object", siteFile, "home", "type=Page", "file=index.htm", "desc=Say \"hi\"",
                           "expr=<b>%title%</b>", "attr=title=Home", "child=logo", "template=" + templ});
  EXPECT_EQ(r.status, kExitClean) << r.err;
  EXPECT_EQ(r.out + r.err, "");
  // The page is a plain copy of the template: %title% stays as it is here, while the same mark in
  // expr is filled in below.
  EXPECT_EQ(TempDir::Read(work.Path("src/index.htm")), "<html>%title%</html>");

  auto after = Reopen();
  const WebObj& home = after->Obj("home");
  EXPECT_EQ(home.ObjType, "Page");
  EXPECT_EQ(home.Filename, "index.htm");
  // Double quotes in the description are turned into single ones and not refused.
  EXPECT_EQ(home.Name, "Say 'hi'");
  EXPECT_EQ(home.RefVal, "<b>Home</b>");
  EXPECT_EQ(home.Children(), Strings{"logo"});
  // The child word also enters home as a parent of logo, so the link stands on both sides.
  EXPECT_EQ(after->Obj("logo").Parents(), Strings{"home"});
  EXPECT_EQ(home.Generated, NeverDate());
  ExpectCheckClean();
}

TEST_F(ObjectVerbsTest, RefusalsLeaveTheSiteFileUntouched) {
  site.Add("top", "", "Folder");
  site.Add("mid", "", "Folder");
  site.Link("top", "mid");
  Save();
  const std::string before = TempDir::Read(siteFile);
  // The fixture tree is top > mid, so making top a child of mid would close a loop. An unknown
  // type, an unknown child and --autoadd on a type other than Folder each stop the command before
  // x is stored.
  const struct {
    Strings args;
    std::string message;
  } cases[] = {
      {{"new-object", siteFile, "top"},
       "There is already an Object with Token Name top. This must be unique."},
      {{"new-object", siteFile, "x", "type=Nope"}, "Nope is not a valid type"},
      {{"new-object", siteFile, "x", "child=ghost"}, "ghost is not a valid Reference"},
      {{"set-object", siteFile, "mid", "child=top"},
       "This relationship will result in an infinite loop. It cannot be added."},
      {{"set-object", siteFile, "ghost", "desc=x"},
       "No object has the reference name ghost. Nothing was changed."},
      {{"new-object", siteFile, "FATAL:ERROR", "type=Page"}, kRefDamagedText},
      {{"new-object", siteFile, "x", "type=Page", "--autoadd"},
       "--autoadd adds the files of a folder: x is not of the type Folder."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    const CliResult r = Cli(c.args);
    EXPECT_EQ(r.status, kExitMessages);
    EXPECT_EQ(r.err, "tessarin: " + c.message + "\n");
    EXPECT_EQ(TempDir::Read(siteFile), before);
  }
  // An unknown key, an attribute without its own equals sign and a line break in a description are
  // errors of the command line, hence the usage status.
  for (const Strings& bad : {Strings{"new-object", siteFile, "x", "colour=red"},
                             Strings{"new-object", siteFile, "x", "attr=novalue"},
                             Strings{"set-object", siteFile, "top", "desc=two\nlines"}}) {
    // Index 3 is the offending word, after the verb, the site file and the reference.
    EXPECT_EQ(Cli(bad).status, kExitUsage) << bad[3];
    EXPECT_EQ(TempDir::Read(siteFile), before);
  }
}

TEST_F(ObjectVerbsTest, SetObjectKeepsWhatIsNotGivenAndReplacesTheChildList) {
  WebObj& page = site.Add("page", "page.htm", "Page");
  page.Name = "Kept";
  page.AddAttrib("title", "Old");
  page.AttribExpr = "%title%";
  site.Add("a", "", "Folder");
  site.Add("b", "", "Folder");
  site.Add("up", "", "Folder");
  site.Link("page", "a");
  site.Link("up", "page");
  work.Write("src/page.htm", "x");
  Save();

  // Giving any child replaces the whole list, so a goes. Naming b twice still links it once.
  const CliResult r = Cli({"set-object", siteFile, "page", "attr=title=New", "child=b", "child=b"});
  EXPECT_EQ(r.status, kExitClean) << r.err;
  auto after = Reopen();
  const WebObj& changed = after->Obj("page");
  EXPECT_EQ(changed.Name, "Kept");
  EXPECT_EQ(changed.Filename, "page.htm");
  // The expression was not given and is kept as %title%, so the new attribute value shows up in
  // the result.
  EXPECT_EQ(changed.RefVal, "New");
  EXPECT_EQ(changed.Children(), Strings{"b"});
  // The child words leave the links upwards alone.
  EXPECT_EQ(changed.Parents(), Strings{"up"});
  EXPECT_TRUE(after->Obj("a").Parents().empty());
  EXPECT_EQ(changed.Updated, MakeDateTime(2026, 12, 13, 12, 0, 0));
  ExpectCheckClean();

  // A new type asks whether to take its attributes; the batch command answers Yes.
  const CliResult retyped = Cli({"set-object", siteFile, "page", "type=Image", "file=page.htm"});
  // The question is printed as a message and sets the status, yet the change is saved. This status
  // alone therefore does not mean that a command was refused.
  EXPECT_EQ(retyped.status, kExitMessages);
  EXPECT_EQ(retyped.err, "tessarin: Do you want to re-initialise the attributes from this new Type?\n");
  EXPECT_EQ(Reopen()->Obj("page").ObjType, "Image");
}

// An object may name a file that does not exist: the command neither creates it nor complains.
TEST_F(ObjectVerbsTest, AMissingFileStaysMissingWithoutATemplate) {
  Save();
  const CliResult r = Cli({"new-object", siteFile, "later", "type=Page", "file=later.htm"});
  EXPECT_EQ(r.status, kExitClean) << r.err;
  EXPECT_FALSE(std::filesystem::exists(work.Path("src/later.htm")));
  EXPECT_EQ(Reopen()->Obj("later").Filename, "later.htm");
}

TEST_F(ObjectVerbsTest, AutoAddPrintsTheNewObjectsAndSkipsTakenNames) {
  site.Add("pics", "pics", "Folder");
  // This object belongs to src/b.gif and not to the file in pics, but it holds the reference that
  // pics/b.gif would be given.
  site.Add("b_gif_ref", "b.gif", "Image");
  // Only a.gif and c.htm become objects. The reference for b.gif is taken, no type in the table
  // has the extension txt, and the name starting with a dot is passed over although it ends in
  // gif.
  for (const char* name : {"a.gif", "b.gif", "c.htm", "notes.txt", ".hidden.gif"})
    work.Write(std::string("src/pics/") + name, "x");
  work.Write("src/b.gif", "x");
  Save();

  const CliResult r = Cli({"autoadd", siteFile, "pics"});
  // One skipped file is enough for this status, even though the other two were added.
  EXPECT_EQ(r.status, kExitMessages);
  // The dot of the file name becomes an underscore before _ref is added, and the path is printed
  // with a backslash.
  EXPECT_EQ(r.out, "a_gif_ref\tpics\\a.gif\nc_htm_ref\tpics\\c.htm\n");
  EXPECT_EQ(r.err, "tessarin: Automatic reference is not unique, please enter a new reference\n");
  auto after = Reopen();
  EXPECT_EQ(after->Obj("pics").Children(), (Strings{"a_gif_ref", "c_htm_ref"}));
  EXPECT_EQ(after->Obj("c_htm_ref").ObjType, "Page");
  // The two objects saved at the start and the two that were added.
  EXPECT_EQ(after->state.SiteObjects.NoOfObjects(), 4);
  ExpectCheckClean();

  // Nothing new to add: nothing is said and the file is not written.
  site.state.SiteObjects.Init();
  site.Add("empty", "emptydir", "Folder");
  std::filesystem::create_directories(work.Path("src/emptydir"));
  // The in-memory site never received the added objects. This save replaces the file with a site
  // whose one object is the empty folder.
  Save();
  const std::string before = TempDir::Read(siteFile);
  const CliResult none = Cli({"autoadd", siteFile, "empty"});
  EXPECT_EQ(none.status, kExitClean) << none.err;
  EXPECT_EQ(none.out, "");
  EXPECT_EQ(TempDir::Read(siteFile), before);
}

TEST_F(ObjectVerbsTest, NewFolderObjectMakesItsDirectoryAndAddsItsFiles) {
  Save();
  work.Write("template.htm", "t");
  // The test creates no file called unused, yet the run is clean: an object of type Folder gets a
  // directory and not a copy of a template.
  const CliResult made = Cli({"new-object", siteFile, "docs", "type=Folder", "file=docs", "template=unused"});
  EXPECT_EQ(made.status, kExitClean) << made.err;
  EXPECT_TRUE(std::filesystem::is_directory(work.Path("src/docs")));
  // Here the directory exists before its object does, which new-object accepts.
  work.Write("src/pics/x.gif", "x");
  // With --autoadd, one command creates the folder object and links the files found in it as
  // children.
  const CliResult added = Cli({"new-object", siteFile, "pics", "type=Folder", "file=pics", "--autoadd"});
  EXPECT_EQ(added.status, kExitClean) << added.err;
  EXPECT_EQ(Reopen()->Obj("pics").Children(), Strings{"x_gif_ref"});
  ExpectCheckClean();
}

}  // namespace
}  // namespace tessarin::cli
