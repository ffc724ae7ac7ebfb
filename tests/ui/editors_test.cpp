/*
 * Checks the commands that open a site's pages in outside programs. Most tests swap in a starter
 * that only records what would be launched, so program and argument can be compared exactly; the
 * last one runs real shell scripts to see how an early failure is reported. Edit works on the
 * selected rows and stamps their objects, while Preview works on the current row and stamps
 * nothing.
 */
#include <QTest>
#include <filesystem>

#include "lifecycle_fixture.h"
#include "model/siteops.h"
#include "support/recordingstarter.h"

namespace tessarin {
namespace {

using testing_support::LifeCycleTest;
using testing_support::RecordingStarter;
using testing_support::WriteFile;

// The demo's types, with every editor and previewer a program of the test's own; the
// window records the starts instead of launching.
class EditorsTest : public LifeCycleTest {
 protected:
  // The types are changed only after Load, so that loading can't put the demo's own programs back.
  // The type table counts from 1. A fatal failure here keeps the test body from running on a
  // half-loaded site.
  void SetUp() override {
    LifeCycleTest::SetUp();
    window.Load(appDir, demoSite);
    ASSERT_TRUE(Messages().empty());
    // The space in the name shows that the path reaches the starter whole.
    program = dir.Path("my editor");
    WriteFile(program, "");
    for (int i = 1; i <= site.state.TypeTable.NoOfTypes(); ++i) {
      site.state.TypeTable.Item(i).Editor = program;
      site.state.TypeTable.Item(i).Previewer = program;
    }
    window.UseStarter(starter);
  }

  RecordingStarter starter;
  std::string program;
};

TEST_F(EditorsTest, EditStartsOneEditorPerSelectedRowAndStampsEachObject) {
  EXPECT_TRUE(window.mnuEditPage->isEnabled());
  EXPECT_TRUE(window.mnuEditPreview->isEnabled());
  // The rows below $HOME exist only while its children are shown, and the grid has to be rebuilt
  // before RowOf and home + 2 can reach them.
  GetObj(site.state, "$HOME")->fShowChildren = true;
  window.RefreshGrid();
  const int home = RowOf("$HOME");
  window.grdSite->HighLightRow(home, false);
  // With true the selection grows from the row before it, giving three rows; with false it would
  // start anew.
  window.grdSite->HighLightRow(home + 2, true);  // $HOME, $ABOUT, $NEWSDIR
  window.mnuEditPage->trigger();
  EXPECT_EQ(starter.starts, (std::vector<RecordingStarter::Launch>{{program, srcDir + "/index.tpl"},
                                                                   {program, srcDir + "/about.tpl"},
                                                                   {program, srcDir + "/news"}}));
  for (const char* ref : {"$HOME", "$ABOUT", "$NEWSDIR"}) {
    EXPECT_EQ(GetObj(site.state, ref)->Updated, site.clock.Now()) << ref;
  }
  // An object outside the selection must keep its old time.
  EXPECT_NE(GetObj(site.state, "$LOGO")->Updated, site.clock.Now());
  EXPECT_TRUE(site.state.fSiteChanged);
  EXPECT_TRUE(Messages().empty());

  // The popup's Edit runs the same command.
  starter.starts.clear();
  window.grdSite->HighLightRow(RowOf("$ABOUT"), false);
  window.mnuPopupEdit->trigger();
  EXPECT_EQ(starter.starts, (std::vector<RecordingStarter::Launch>{{program, srcDir + "/about.tpl"}}));
}

TEST_F(EditorsTest, PreviewOpensTheCurrentRowsGeneratedFile) {
  // Kept from before the command, to show that previewing doesn't count as an update.
  const DateTime updated = GetObj(site.state, "$HOME")->Updated;
  window.grdSite->SetCurrent(RowOf("$HOME"), 2);
  window.grdSite->HighLightRow(RowOf("$LOGO"), false);  // only the current row counts
  window.mnuPopupPreview->trigger();
  EXPECT_EQ(starter.starts, (std::vector<RecordingStarter::Launch>{{program, srcDir + "/index.htm"}}));
  EXPECT_EQ(window.grdSite->Col(), kColRef);
  EXPECT_EQ(GetObj(site.state, "$HOME")->Updated, updated);
}

TEST_F(EditorsTest, AnEditorThatCannotStartIsReportedAndTheObjectStillStamped) {
  starter.fail = true;
  window.grdSite->HighLightRow(RowOf("$HOME"), false);
  window.mnuEditPage->trigger();
  EXPECT_EQ(Messages(),
            (std::vector<std::string>{"An error occured trying to execute the editor " + program}));
  // The stamp doesn't depend on the start succeeding.
  EXPECT_EQ(GetObj(site.state, "$HOME")->Updated, site.clock.Now());
}

// Real programs through the window's own kind of starter: one that fails at once is
// reported after the start, while the window goes on handling events.
TEST_F(EditorsTest, AProgramThatEndsAtOnceWithAnErrorIsReportedByName) {
  struct Case {
    const char* script;
    QAction* command;
    bool reported;
  };
  const std::vector<Case> cases = {
      {"exit 2", window.mnuEditPage, true},
      {"exit 2", window.mnuEditPreview, true},
      {"exit 0", window.mnuEditPage, false},
  };
  DetachedStarter detached;
  window.UseStarter(detached);
  // Both are needed, as the cases mix the two commands: Preview goes by the current row and Edit
  // by the selection.
  window.grdSite->SetCurrent(RowOf("$HOME"), 2);
  window.grdSite->HighLightRow(RowOf("$HOME"), false);
  for (const Case& c : cases) {
    // Each case rewrites the same file, which the types already name as editor and previewer. It
    // needs the execute permission to run as a script.
    WriteFile(program, std::string("#!/bin/sh\n") + c.script + "\n");
    std::filesystem::permissions(program, std::filesystem::perms::owner_all);
    site.ui.Clear();
    c.command->trigger();
    // The command returns while the program is still being watched; its end is seen only as events
    // are handled. The wait below handles them for up to ten seconds and gives false if the watch
    // hasn't ended by then.
    EXPECT_TRUE(detached.Watching()) << c.script;
    EXPECT_TRUE(QTest::qWaitFor([&] { return !detached.Watching(); }, 10000)) << c.script;
    // Lets events still queued when the watch ends run before the messages are read.
    QCoreApplication::processEvents();
    const std::vector<std::string> expected =
        c.reported ? std::vector<std::string>{"The program " + program +
                                              " ended right after it started, with error code 2."}
                   : std::vector<std::string>{};
    EXPECT_EQ(Messages(), expected) << c.script << " " << c.command->objectName().toStdString();
  }
}

}  // namespace
}  // namespace tessarin
