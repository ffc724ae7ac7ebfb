/*
 * Drives the broken link dialog and the link check before Install All through the main window's
 * own menu actions. The fixture first adds a dead link to a page of the demo site and then loads
 * the site, so each test starts with a known broken link. Answers and file names are queued in the
 * scripted services before the action that asks for them, and the results are read back from the
 * dialog, the grid, the recorded messages and the disk.
 */
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <filesystem>

#include "lifecycle_fixture.h"
#include "model/siteops.h"
#include "tabwalk.h"
#include "ui/main/frmchecklinks.h"

namespace tessarin {
namespace {

using testing_support::LifeCycleTest;
using testing_support::ReadFile;

class CheckLinksWindowTest : public LifeCycleTest {
 protected:
  void SetUp() override {
    LifeCycleTest::SetUp();
    // A hand-written link to a page that is gone, in a page below a collapsed folder.
    std::filesystem::path page = srcDir + "/news/2026.tpl";
    // The old contents are read in full before WriteFile opens and truncates the same file, so the
    // page keeps its text and gains one line.
    testing_support::WriteFile(page.string(),
                               ReadFile(page.string()) + "<a href=\"../gone.htm\">gone</a>\r\n");
    window.Load(appDir, demoSite);
    ASSERT_TRUE(Messages().empty());
  }
  // The dialog's row of the broken link with the URL, or -1.
  static int RowWithUrl(const frmCheckLinks& dialog, const QString& url) {
    // Column 3 holds the URL as written in the page; the first match wins.
    for (int row = 0; row < dialog.lstLinks->rowCount(); ++row) {
      if (dialog.lstLinks->item(row, 3)->text() == url) return row;
    }
    return -1;
  }
};

TEST_F(CheckLinksWindowTest, ListsBrokenLinksAndADoubleClickSelectsThePagesRow) {
  // Row 0 means that the object has no row showing, because its folder is collapsed. The double
  // click below has to change that.
  ASSERT_EQ(RowOf("$NEWS26"), 0);
  window.mnuToolsCheckLinks->trigger();
  frmCheckLinks* dialog = window.CheckLinksDialog();
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(site.ui.ProgressCaptions().back(), kCheckingLinksCaption);
  EXPECT_FALSE(site.ui.ProgressShown());
  EXPECT_EQ(dialog->lstLinks->horizontalHeaderItem(0)->text(), "REF");
  EXPECT_EQ(dialog->lstLinks->rowCount(), static_cast<int>(dialog->Result().broken.size()));
  EXPECT_EQ(dialog->lblSummary->text().toStdString(), LinkCheckSummary(dialog->Result()));
  const int row = RowWithUrl(*dialog, "../gone.htm");
  ASSERT_GE(row, 0);
  EXPECT_EQ(dialog->lstLinks->item(row, 0)->text(), "$NEWS26");
  EXPECT_EQ(dialog->lstLinks->item(row, 1)->text(), "news/2026.htm");
  EXPECT_EQ(dialog->lstLinks->item(row, 4)->text(), "no file of the site is installed as gone.htm");
  EXPECT_FALSE(std::filesystem::exists(srcDir + "/news/2026.htm"));  // made in memory only

  // The signal is emitted directly, so no mouse position is needed; the object must be found from
  // the row, whichever column was hit.
  emit dialog->lstLinks->cellDoubleClicked(row, 2);
  const int gridRow = RowOf("$NEWS26");
  ASSERT_GT(gridRow, 0);
  EXPECT_EQ(window.grdSite->SelStartRow, gridRow);
  EXPECT_EQ(window.grdSite->SelEndRow, gridRow);
  EXPECT_EQ(window.grdSite->Row(), gridRow);

  const std::string report = dir.Path("report.html");
  // Answers the file dialog that Save opens, so it has to be queued before the click.
  site.ui.QueueFile(report);
  dialog->cmdSave->click();
  EXPECT_NE(ReadFile(report).find("<h2>news/2026.htm</h2>"), std::string::npos);
  EXPECT_TRUE(Messages().empty());
}

TEST_F(CheckLinksWindowTest, TabLeavesTheListForTheButtonsAndEscCloses) {
  window.mnuToolsCheckLinks->trigger();
  frmCheckLinks* dialog = window.CheckLinksDialog();
  ASSERT_NE(dialog, nullptr);
  ASSERT_GT(dialog->lstLinks->rowCount(), 0);
  EXPECT_EQ(testing_support::TabOrder(dialog, dialog->lstLinks),
            (std::vector<std::string>{"lstLinks", "cmdCheck", "cmdSave", "cmdClose"}));
  ASSERT_TRUE(testing_support::PressIn(dialog, dialog->lstLinks, Qt::Key_Escape));
  EXPECT_FALSE(dialog->isVisible());
}

TEST_F(CheckLinksWindowTest, InstallAllStopsAtBrokenLinksUnlessTheUserGoesOn) {
  site.state.SiteOptions.fCheckLinks = true;
  window.mnuToolsGenerateAll->trigger();
  // The question comes up while the action runs, so the answer must already be waiting. With No,
  // even index.htm, which has no part in the broken link, must stay away from the target.
  site.ui.QueueAnswer(MsgAnswer::No);
  window.mnuToolsInstallAll->trigger();
  ASSERT_EQ(site.ui.Messages().size(), 1u);
  EXPECT_EQ(site.ui.Messages()[0].style, MsgStyle::YesNoQuestionDefaultNo);
  EXPECT_NE(site.ui.Messages()[0].text.find("news/2026.htm ($NEWS26), line "), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(targetDir + "/index.htm"));

  site.ui.QueueAnswer(MsgAnswer::Yes);
  window.mnuToolsInstallAll->trigger();
  EXPECT_TRUE(std::filesystem::exists(targetDir + "/index.htm"));
  // Nothing left over proves that the second run asked again and did not remember the first
  // answer.
  EXPECT_EQ(site.ui.UnusedAnswers(), 0u);
}

}  // namespace
}  // namespace tessarin
