/*
 * Checks which program and which file argument the edit and preview commands hand to a starter,
 * and which message appears when nothing can be started. RecordingStarter notes the launches, so
 * no real editor runs. The fixture's types name programs in a temporary folder; a test calls
 * RunEditor or RunPreviewer directly, or EditCmd and PreviewCmd, which go by object and look up
 * its file and type. The launches and the messages in site.ui are then compared in order, so the
 * order of the calls matters.
 */
#include "edit/externalprograms.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>

#include "support/recordingstarter.h"
#include "support/tempdir.h"
#include "support/testsite.h"

namespace tessarin {
namespace {

using testing_support::RecordingStarter;
using testing_support::TempDir;
using testing_support::TestSite;

struct ExternalProgramsTest : ::testing::Test {
  ExternalProgramsTest() {
    // The blank in the folder's name is wanted: a path that was split at blanks would reach the
    // starter cut short.
    site.state.SiteOptions.SrcDir = dir.Path("my site");
    // Empty files are enough, because the programs have to exist but are never run.
    editor = dir.Write("bin/editor", "");
    viewer = dir.Write("bin/viewer", "");
    TypeObj& page = site.AddType("Page", "tpl", "htm");
    page.Editor = editor;
    page.Previewer = viewer;
    TypeObj& html = site.AddType("HTML", "html");
    html.Editor = editor;
    html.Previewer = viewer;
    TypeObj& include = site.AddType("Include", "inc");
    // The two ways of having no program, the word none and an empty text, lead to the same kind of
    // message.
    include.Editor = "none";
    include.Previewer = "";
  }

  TempDir dir;
  TestSite site;
  RecordingStarter starter;
  std::string editor, viewer;
};

TEST_F(ExternalProgramsTest, APathWithBlanksReachesTheProgramAsOneArgument) {
  RunEditor(site.state, starter, "news\\my page.tpl", "Page");
  // The previewer gets the generated file, so .tpl becomes .htm. In tplnews.TPL just the extension
  // is exchanged, whatever its case, and not the "tpl" at the start; HTML has no generated
  // extension and keeps its name.
  RunPreviewer(site.state, starter, "news\\my page.tpl", "Page");
  RunPreviewer(site.state, starter, "tplnews.TPL", "Page");
  RunPreviewer(site.state, starter, "plain.html", "HTML");
  const std::string src = dir.Path("my site");
  EXPECT_EQ(starter.starts, (std::vector<RecordingStarter::Launch>{{editor, src + "/news/my page.tpl"},
                                                                   {viewer, src + "/news/my page.htm"},
                                                                   {viewer, src + "/tplnews.htm"},
                                                                   {viewer, src + "/plain.html"}}));
  EXPECT_TRUE(site.ui.Messages().empty());
}

TEST_F(ExternalProgramsTest, EachReasonForNotStartingIsShown) {
  TypeObj& broken = site.AddType("Broken", "x");
  // The whole text is taken as the path of a program and not split into program and options, so no
  // such file is found.
  broken.Editor = editor + " --new-window";
  // This path exists but is a folder, which doesn't count as a program.
  broken.Previewer = dir.Path("bin");
  starter.fail = true;
  RunEditor(site.state, starter, "a.inc", "Include");
  RunPreviewer(site.state, starter, "a.inc", "Include");
  // A type that isn't in the table is reported in the same words as a type without an editor.
  RunEditor(site.state, starter, "a.x", "Nothing");
  RunEditor(site.state, starter, "a.x", "Broken");
  RunPreviewer(site.state, starter, "a.x", "Broken");
  RunEditor(site.state, starter, "a.tpl", "Page");
  RunPreviewer(site.state, starter, "a.tpl", "Page");
  EXPECT_EQ(site.ui.MessageTexts(),
            (std::vector<std::string>{
                "No editor is defined for type Include. To define an editor use the Options/Types menu",
                "No previewer is defined for type Include. To define an editor use the Options/Types menu",
                "No editor is defined for type Nothing. To define an editor use the Options/Types menu",
                editor + " --new-window: Editor not found for type Broken",
                dir.Path("bin") + ": Previewer could not be found for type Broken",
                "An error occured trying to execute the editor " + editor,
                "An error occured trying to execute the previewer " + viewer,
            }));
  for (const auto& message : site.ui.Messages()) EXPECT_EQ(message.style, MsgStyle::Plain);
  // The two Page calls alone got as far as the starter. It records an attempt even when told to
  // fail, hence 2 and not 0.
  EXPECT_EQ(starter.starts.size(), 2u);
}

// Runs a test with PATH and the current folder set, and puts both back.
class PathAndFolder {
 public:
  PathAndFolder(const std::string& path, const std::string& folder)
      : folder_(std::filesystem::current_path()) {
    // Copied into a string at once, because the setenv below may make the pointer from getenv
    // invalid.
    if (const char* old = std::getenv("PATH")) oldPath_ = old;
    setenv("PATH", path.c_str(), 1);
    std::filesystem::current_path(folder);
  }
  ~PathAndFolder() {
    setenv("PATH", oldPath_.c_str(), 1);
    std::filesystem::current_path(folder_);
  }
  // A copy would put the old values back a second time, at the end of its own life.
  PathAndFolder(const PathAndFolder&) = delete;
  PathAndFolder& operator=(const PathAndFolder&) = delete;

 private:
  std::filesystem::path folder_;
  std::string oldPath_;
};

TEST_F(ExternalProgramsTest, BareNamesComeFromPathAndFilesAreAbsolutePathsBeneathTheSourceDirectory) {
  namespace fs = std::filesystem;
  // pathedit lies in a folder that PATH names by its full path. hereedit and work/bin/editor can
  // be reached just through the current folder, so they must not be found although they are
  // executable.
  const std::string onPath = dir.Write("tools/pathedit", "");
  fs::permissions(onPath, fs::perms::owner_all);
  const std::string here = dir.Write("work/hereedit", "");
  fs::permissions(here, fs::perms::owner_all);
  dir.Write("work/bin/editor", "");
  fs::permissions(dir.Path("work/bin/editor"), fs::perms::owner_all);
  // Empty and relative entries of PATH would mean the current folder.
  const PathAndFolder guard(":.:bin:" + dir.Path("tools"), dir.Path("work"));
  // The source directory "-x" shows why the argument is made absolute: as -x/page.tpl it could
  // pass for an option. "https:" joined with its file would read as a web address, and "..\\"
  // climbs out once backslashes count as separators.
  const struct {
    std::string program, SrcDir, file;
    std::string started;  // the argument, empty when nothing starts
    std::string message;
  } cases[] = {
      {"pathedit", dir.Path("my site"), "a.tpl", dir.Path("my site") + "/a.tpl", ""},
      {"hereedit", dir.Path("my site"), "a.tpl", "", "hereedit: Editor not found for type T"},
      {"bin/editor", dir.Path("my site"), "a.tpl", "", "bin/editor: Editor not found for type T"},
      {editor, "-x", "page.tpl", dir.Path("work") + "/-x/page.tpl", ""},
      {editor, "https:", "/evil.example/page.tpl", "",
       "The file /evil.example/page.tpl lies outside the source directory https:: it is not opened"},
      {editor, dir.Path("my site"), "..\\elsewhere.tpl", "",
       "The file ..\\elsewhere.tpl lies outside the source directory " + dir.Path("my site") +
           ": it is not opened"},
  };
  TypeObj& type = site.AddType("T", "tpl");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.program + " " + c.SrcDir + " " + c.file);
    site.ui.Clear();
    starter.starts.clear();
    type.Editor = c.program;
    site.state.SiteOptions.SrcDir = c.SrcDir;
    RunEditor(site.state, starter, c.file, "T");
    if (c.started.empty()) {
      EXPECT_TRUE(starter.starts.empty());
    } else {
      // A bare name is started by the full path at which PATH led to it, so the starter has
      // nothing left to search for.
      const std::string program = c.program == "pathedit" ? onPath : c.program;
      EXPECT_EQ(starter.starts, (std::vector<RecordingStarter::Launch>{{program, c.started}}));
    }
    EXPECT_EQ(site.ui.MessageTexts(),
              c.message.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.message});
  }
}

TEST_F(ExternalProgramsTest, EditStartsOneEditorPerSelectedObjectAndStampsEveryOne) {
  site.Add("$A", "a.tpl", "Page");
  site.Add("$B", "b b.html", "HTML");
  site.Add("$C", "c.inc", "Include");
  site.Add("$D", "d.tpl", "Page");
  // The empty entry is skipped. $C has no editor and brings the single message counted below, yet
  // its date is set like the others.
  EditCmd(site.state, starter, {"$A", "", "$B", "$C"});
  ASSERT_EQ(starter.starts.size(), 2u);
  EXPECT_EQ(starter.starts[1].argument, dir.Path("my site") + "/b b.html");
  for (const char* ref : {"$A", "$B", "$C"}) EXPECT_EQ(site.Obj(ref).Updated, site.clock.Now()) << ref;
  EXPECT_NE(site.Obj("$D").Updated, site.clock.Now());
  EXPECT_EQ(site.ui.MessageTexts().size(), 1u);
  EXPECT_TRUE(site.state.fSiteChanged);
}

TEST_F(ExternalProgramsTest, PreviewOpensTheGeneratedFileAndChangesNoDate) {
  WebObj& page = site.Add("$A", "index.tpl", "Page");
  PreviewCmd(site.state, starter, "$A");
  // An empty reference starts nothing and says nothing, so the list below holds one launch.
  PreviewCmd(site.state, starter, "");
  EXPECT_EQ(starter.starts,
            (std::vector<RecordingStarter::Launch>{{viewer, dir.Path("my site") + "/index.htm"}}));
  EXPECT_EQ(page.Updated, 0);
  EXPECT_FALSE(site.state.fSiteChanged);
}

}  // namespace
}  // namespace tessarin
