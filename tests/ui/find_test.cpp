/*
 * Checks the dialog that serves both Find and Search and Replace, by pressing its buttons and
 * reading the grid selection, the labels and the files. Find walks the site's objects one match
 * per press and remembers its place for as long as the dialog lives. Replace changes the selected
 * objects, or all of them, in one press and leaves a backup beside each changed file. Closing the
 * dialog deletes it only when deferred deletes are delivered, so tests that open it twice deliver
 * them by hand in between.
 */
#include <QCheckBox>
#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <filesystem>

#include "lifecycle_fixture.h"
#include "model/siteops.h"
#include "tabwalk.h"
#include "ui/main/frmfind.h"

namespace tessarin {
namespace {

using testing_support::LifeCycleTest;
using testing_support::ReadFile;

class FindTest : public LifeCycleTest {
 protected:
  void SetUp() override {
    LifeCycleTest::SetUp();
    window.Load(appDir, demoSite);
    ASSERT_TRUE(Messages().empty());
  }
  // Runs the menu command and returns the dialog the window then holds. The reference is good only
  // until that dialog is closed and deleted.
  frmFind& Open(QAction* command) {
    command->trigger();
    EXPECT_NE(window.FindDialog(), nullptr);
    return *window.FindDialog();
  }
  std::string LastMessage() { return Messages().empty() ? "" : Messages().back(); }
};

TEST_F(FindTest, FindModeExpandsToEachObjectInTurnThenSaysNothingIsLeft) {
  frmFind& find = Open(window.mnuToolsFind);
  EXPECT_EQ(find.windowTitle(), "Tessarin - Find");
  EXPECT_EQ(find.cmdFind->text(), "&Find");
  // isVisibleTo asks whether the field would show if the dialog did, so it doesn't matter whether
  // the dialog is on screen.
  EXPECT_FALSE(find.txtReplace->isVisibleTo(&find));
  EXPECT_FALSE(find.Label2->isVisibleTo(&find));
  EXPECT_FALSE(find.chkAllFiles->isVisibleTo(&find));
  EXPECT_TRUE(find.chkAllFiles->isChecked());
  EXPECT_FALSE(find.cmdFind->isEnabled());
  EXPECT_FALSE(find.lblFoundName->isVisibleTo(&find));
  // RowOf gives 0 for an object that has no row at present.
  ASSERT_EQ(RowOf("$NEWS26"), 0);  // below two collapsed objects

  find.txtFind->setText("Older news");
  ASSERT_TRUE(find.cmdFind->isEnabled());
  find.cmdFind->click();
  // Looked up after the press, because opening the two parents adds rows and so gives the object
  // its row.
  const int row = RowOf("$NEWS26");
  ASSERT_GT(row, 0);
  EXPECT_TRUE(GetObj(site.state, "$NEWSDIR")->fShowChildren);
  EXPECT_TRUE(GetObj(site.state, "$HOME")->fShowChildren);
  EXPECT_EQ(window.grdSite->SelStartRow, row);
  EXPECT_EQ(window.grdSite->SelEndRow, row);
  EXPECT_EQ(find.cmdFind->text(), "&Next");
  EXPECT_TRUE(find.lblFoundName->isVisibleTo(&find));
  EXPECT_EQ(find.lblFoundName->text(), "Found pattern in: news\\2026.tpl (Line 7)");
  EXPECT_EQ(site.ui.ProgressCaptions(), (std::vector<std::string>{"Tessarin - Searching"}));
  EXPECT_TRUE(Messages().empty());

  find.cmdFind->click();
  EXPECT_EQ(window.grdSite->SelStartRow, RowOf("$ARCHIVE"));
  EXPECT_EQ(find.lblFoundName->text(), "Found pattern in: news\\archive.tpl (Line 5)");

  // After the last match every press says so, even for another text.
  find.cmdFind->click();
  EXPECT_EQ(Messages(), (std::vector<std::string>{"Not files contain pattern"}));
  // This text does occur in the site, so the same message shows that typing another text doesn't
  // send the search back to the start.
  find.txtFind->setText("<html>");
  find.cmdFind->click();
  EXPECT_EQ(Messages().size(), 2u);
  EXPECT_EQ(LastMessage(), "Not files contain pattern");

  find.txtFind->clear();
  EXPECT_FALSE(find.cmdFind->isEnabled());
}

TEST_F(FindTest, ClosingTheDialogStartsTheNextFindAtTheFirstObject) {
  frmFind* find = &Open(window.mnuToolsFind);
  find->txtFind->setText("<html>");
  find->cmdFind->click();
  EXPECT_EQ(find->lblFoundName->text(), "Found pattern in: index.tpl (Line 1)");
  find->cmdcancel->click();
  // The dialog is deleted through a posted event, and no event loop runs here to deliver it.
  // Without this line the window would still hold the old dialog and its search position.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(window.FindDialog(), nullptr);

  find = &Open(window.mnuToolsFind);
  EXPECT_EQ(find->FindPos, 0);
  find->txtFind->setText("<html>");
  find->cmdFind->click();
  // The same page as before: had the position survived, the search would have gone on to a later
  // object.
  EXPECT_EQ(find->lblFoundName->text(), "Found pattern in: index.tpl (Line 1)");
}

TEST_F(FindTest, ReplaceModeChangesTheSelectedObjectsOrAllFilesWithBackups) {
  frmFind& find = Open(window.mnuToolsSearchAndReplace);
  EXPECT_EQ(find.windowTitle(), "Tessarin - Search and Replace");
  EXPECT_EQ(find.cmdFind->text(), "&Replace");
  EXPECT_TRUE(find.txtReplace->isVisibleTo(&find));
  EXPECT_FALSE(find.chkAllFiles->isChecked());
  const std::string about = ReadFile(srcDir + "/about.tpl");
  const std::string index = ReadFile(srcDir + "/index.tpl");

  // With the box for all files unchecked, only the selected object's file may change, so about.tpl
  // must stay as it was.
  window.grdSite->HighLightRow(RowOf("$HOME"), false);
  find.txtFind->setText("</body>");
  // The new text contains the pattern itself. The count of 1 shows that inserted text isn't
  // searched again in the same pass, though a later pass will find it.
  find.txtReplace->setText("<!-- end --></body>");
  find.cmdFind->click();
  EXPECT_EQ(LastMessage(), "Replaced 1 occurences in 1 files");
  EXPECT_NE(ReadFile(srcDir + "/index.tpl").find("<!-- end --></body>\r\n"), std::string::npos);
  // The backup holds the file as it was just before the replacement.
  EXPECT_EQ(ReadFile(srcDir + "/index.tpl.bak"), index);
  EXPECT_EQ(ReadFile(srcDir + "/about.tpl"), about);
  EXPECT_TRUE(site.state.fSiteChanged);

  find.chkAllFiles->setChecked(true);
  find.cmdFind->click();
  EXPECT_EQ(LastMessage(), "Replaced 4 occurences in 4 files");
  EXPECT_EQ(ReadFile(srcDir + "/about.tpl.bak"), about);
  // Find turns its button to Next after a match, but Replace keeps its caption.
  EXPECT_EQ(find.cmdFind->text(), "&Replace");
}

TEST_F(FindTest, CancelInTheProgressWindowStopsAfterTheCurrentObject) {
  frmFind& find = Open(window.mnuToolsSearchAndReplace);
  find.chkAllFiles->setChecked(true);
  find.txtFind->setText("<head>");
  find.txtReplace->setText("<head><meta charset='utf-8'>");
  const std::string about = ReadFile(srcDir + "/about.tpl");
  site.ui.CancelAtEvent(2);  // after the header include, then the home page
  find.cmdFind->click();
  // Cancelling undoes nothing: the home page keeps its change, the summary counts only the work
  // done, and the pages after it are untouched.
  EXPECT_EQ(LastMessage(), "Replaced 1 occurences in 1 files");
  EXPECT_NE(ReadFile(srcDir + "/index.tpl").find("charset"), std::string::npos);
  EXPECT_EQ(ReadFile(srcDir + "/about.tpl"), about);
  EXPECT_FALSE(site.ui.ProgressShown());
}

TEST_F(FindTest, TheFindMenuTurnsAnOpenReplaceDialogIntoFindMode) {
  frmFind& replace = Open(window.mnuToolsSearchAndReplace);
  frmFind& find = Open(window.mnuToolsFind);
  // The window keeps one dialog for both commands, so the second command changes the open one
  // instead of adding another.
  EXPECT_EQ(&replace, &find);
  EXPECT_EQ(find.cmdFind->text(), "&Find");
  // The other way round the mode stays: asking for Replace while Find is open leaves it in find
  // mode.
  Open(window.mnuToolsSearchAndReplace);
  EXPECT_EQ(find.cmdFind->text(), "&Find");
}

TEST_F(FindTest, TabFollowsReadingOrderInBothModesEnterFindsEscCloses) {
  using Names = std::vector<std::string>;
  frmFind* replace = &Open(window.mnuToolsSearchAndReplace);
  replace->show();
  // A disabled button is passed over by Tab, so a text is needed for cmdFind to appear in the
  // order.
  replace->txtFind->setText("Older news");
  // The fields from the top, then the column of buttons on the right.
  EXPECT_EQ(testing_support::TabOrder(replace, replace->txtFind),
            (Names{"txtFind", "txtReplace", "chkAllFiles", "cmdFind", "cmdcancel"}));
  replace->cmdcancel->click();
  // Without the delete, the next command would reuse this dialog instead of opening a new one in
  // find mode.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

  frmFind* find = &Open(window.mnuToolsFind);
  find->txtFind->setText("Older news");
  // The replace field and the box for all files are hidden in this mode, so Tab must skip them.
  EXPECT_EQ(testing_support::TabOrder(find, find->txtFind), (Names{"txtFind", "cmdFind", "cmdcancel"}));
  // Return in the text field has to act as a press of Find, seen by the selected row and the new
  // caption.
  ASSERT_TRUE(testing_support::PressIn(find, find->txtFind, Qt::Key_Return));
  EXPECT_EQ(window.grdSite->SelStartRow, RowOf("$NEWS26"));
  EXPECT_EQ(find->cmdFind->text(), "&Next");
  ASSERT_TRUE(testing_support::PressIn(find, find->txtFind, Qt::Key_Escape));
  EXPECT_FALSE(find->isVisible());
}

}  // namespace
}  // namespace tessarin
