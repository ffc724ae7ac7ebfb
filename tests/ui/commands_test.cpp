/*
 * Runs the main window's generate, mark, install and server check commands on the demo site and
 * checks their effects on disk, in the object stamps, in the grid and in the summary label. Most
 * tests follow one path: generate into the source directory, install into the target, disturb one
 * side, then run a command again. Questions are answered from a queue filled before the command is
 * triggered, and an empty queue at the end shows that each expected question was asked. Two plain
 * tests at the end cover the progress window and the summary texts without a site.
 */
#include <QProgressBar>
#include <filesystem>

#include "lifecycle_fixture.h"
#include "model/siteops.h"
#include "ui/main/commandsummary.h"
#include "ui/qtservices/frmgenerate.h"

namespace tessarin {
namespace {

using testing_support::LifeCycleTest;
using testing_support::ReadFile;

class CommandsTest : public LifeCycleTest {
 protected:
  void SetUp() override {
    LifeCycleTest::SetUp();
    window.Load(appDir, demoSite);
    ASSERT_TRUE(Messages().empty());
  }
  // Selects the rows from one object's row to another's (the demo opens with its roots).
  void Select(const std::string& from, const std::string& to) {
    // The first call starts a new selection and the second, with true, extends it. The rows may be
    // given in either order, and the same name twice selects a single row.
    window.grdSite->HighLightRow(RowOf(from), false);
    window.grdSite->HighLightRow(RowOf(to), true);
  }
  std::string Shown(int row, int col) { return window.grdSite->Grid()->CellText(row, col); }
  // Can be worked out once, when the fixture is built, because the test clock stands still: a
  // stamp set by a later command shows the same text.
  const std::string now = FromQ(GridDateText(site.clock.Now()));
};

TEST_F(CommandsTest, GenerateObjectGeneratesTheSelectedPageAndRedraws) {
  Select("$HOME", "$HOME");
  window.mnuToolsGeneratePage->trigger();
  EXPECT_TRUE(std::filesystem::exists(srcDir + "/index.htm"));
  EXPECT_EQ(GetObj(site.state, "$HOME")->Generated, site.clock.Now());
  EXPECT_EQ(Shown(RowOf("$HOME"), kColGenerated), now);
  EXPECT_EQ(site.ui.ProgressCaptions(), (std::vector<std::string>{"Tessarin - Generating"}));
  EXPECT_FALSE(site.ui.ProgressShown());
  EXPECT_TRUE(site.state.fSiteChanged);
}

TEST_F(CommandsTest, MarkingStampsOnlyTheSelectedRowsObjects) {
  // The two rows must be neighbours, or the range selected next would take in further objects. The
  // selection runs upwards, from the lower row to the upper one.
  ASSERT_EQ(RowOf("$UPDMARK"), RowOf("$NEWMARK") + 1);
  Select("$UPDMARK", "$NEWMARK");
  window.mnuToolsUpdated->trigger();
  EXPECT_EQ(GetObj(site.state, "$NEWMARK")->Updated, site.clock.Now());
  EXPECT_EQ(GetObj(site.state, "$UPDMARK")->Updated, site.clock.Now());
  // An object outside the selection keeps its old stamp, which shows that the command did not mark
  // the whole site.
  EXPECT_NE(GetObj(site.state, "$HOME")->Updated, site.clock.Now());
  EXPECT_EQ(Shown(RowOf("$NEWMARK"), kColUpdated), now);
  Select("$HEADER", "$HEADER");
  window.mnuToolsGenerated->trigger();
  EXPECT_EQ(GetObj(site.state, "$HEADER")->Generated, site.clock.Now());
  EXPECT_NE(GetObj(site.state, "$NEWMARK")->Generated, site.clock.Now());
  EXPECT_EQ(Shown(RowOf("$HEADER"), kColGenerated), now);
}

TEST_F(CommandsTest, GenerateAllAndTheToolbarButtonReachEveryDuePage) {
  window.mnuToolsGenerateAll->trigger();
  for (const char* page : {"/index.htm", "/about.htm", "/news/2026.htm", "/news/archive.htm"}) {
    EXPECT_TRUE(std::filesystem::exists(srcDir + page)) << page;
  }
  EXPECT_TRUE(site.state.fSiteChanged);

  // The file is removed so that finding it later proves the button wrote it, and the stamp is
  // cleared so that the page counts as due again.
  std::filesystem::remove(srcDir + "/index.htm");
  GetObj(site.state, "$HOME")->Generated = NeverDate();
  Select("$HOME", "$HOME");
  window.imgTbGen->clicked();
  EXPECT_TRUE(std::filesystem::exists(srcDir + "/index.htm"));
}

TEST_F(CommandsTest, InstallingByCopyBringsGeneratedFilesToTheTarget) {
  window.mnuToolsGenerateAll->trigger();
  Select("$NEWMARK", "$NEWMARK");
  window.mnuToolsInstallObject->trigger();
  EXPECT_TRUE(std::filesystem::exists(targetDir + "/new.gif"));
  // The page was generated too but is not selected, so it must not be copied yet.
  EXPECT_FALSE(std::filesystem::exists(targetDir + "/index.htm"));
  EXPECT_EQ(Shown(RowOf("$NEWMARK"), kColUploaded), now);
  EXPECT_EQ(site.ui.ProgressCaptions().back(), "Tessarin - Installing");

  window.imgTbInstall->clicked();  // the same selection again: nothing left to do
  window.mnuToolsInstallAll->trigger();
  for (const char* file : {"/index.htm", "/about.htm", "/news/2026.htm", "/logo.gif", "/news/photo.png"}) {
    EXPECT_TRUE(std::filesystem::exists(targetDir + file)) << file;
  }
  EXPECT_EQ(Shown(RowOf("$HOME"), kColUploaded), now);
  EXPECT_TRUE(Messages().empty());
}

// Check Server lists the target, asks with the plan and puts back what is missing there.
TEST_F(CommandsTest, CheckServerShowsThePlanAndPutsBackAMissingFileUnlessCancelled) {
  window.mnuToolsGenerateAll->trigger();
  window.mnuToolsInstallAll->trigger();
  ASSERT_TRUE(Messages().empty());
  // The object's stamps still say that the page is installed, so just a comparison with the target
  // itself can find the gap.
  std::filesystem::remove(targetDir + "/index.htm");
  const std::string plan = "1 to upload, 0 differ, 0 on the server that the site does not have";

  // Cancel comes first because it has to leave the file missing for the second run to put back.
  site.ui.QueueAnswer(MsgAnswer::Cancel);
  window.mnuToolsCheckServer->trigger();
  ASSERT_EQ(Messages().size(), 1u);
  EXPECT_EQ(Messages()[0], plan);
  EXPECT_EQ(site.ui.Messages()[0].style, MsgStyle::OkCancelQuestion);
  EXPECT_FALSE(std::filesystem::exists(targetDir + "/index.htm"));

  site.ui.QueueAnswer(MsgAnswer::Ok);
  window.mnuToolsCheckServer->trigger();
  EXPECT_EQ(ReadFile(targetDir + "/index.htm"), ReadFile(srcDir + "/index.htm"));
  EXPECT_TRUE(window.lblSummary->text().startsWith("Uploaded 1 files (0.0 MB) in "))
      << window.lblSummary->text().toStdString();
  EXPECT_EQ(site.ui.UnusedAnswers(), 0u);
}

// The plan's check box deletes what the site does not have, after the uploads; over the guard
// the window asks once more, No by default.
TEST_F(CommandsTest, CheckServerDeletesTheExtraFilesWhenTickedAndAsksAgainOverTheGuard) {
  window.mnuToolsGenerateAll->trigger();
  window.mnuToolsInstallAll->trigger();
  ASSERT_TRUE(Messages().empty());
  // The target matches the site here, yet the plan is still shown and needs its answer. The second
  // value of the recorded pair tells whether the box can be ticked.
  site.ui.QueueAnswer(MsgAnswer::Ok);
  window.mnuToolsCheckServer->trigger();
  ASSERT_EQ(site.ui.CheckBoxes().size(), 1u);
  EXPECT_EQ(site.ui.CheckBoxes()[0],
            (std::pair<std::string, bool>{"Delete the 0 files the site does not have", false}))
      << "nothing to delete: the box is off";

  // One extra file beside the seven installed ones is 1 of 8, below the quarter at which the guard
  // steps in, so one answer is enough for this run.
  testing_support::WriteFile(targetDir + "/old.htm", "left over");
  // Forgets the earlier run's messages and boxes, so that index 0 below means this run.
  site.ui.Clear();
  site.ui.QueueAnswer(MsgAnswer::Ok);
  site.ui.QueueCheck(true);
  window.mnuToolsCheckServer->trigger();
  EXPECT_EQ(site.ui.CheckBoxes()[0],
            (std::pair<std::string, bool>{"Delete the 1 files the site does not have", true}));
  EXPECT_FALSE(std::filesystem::exists(targetDir + "/old.htm"));
  EXPECT_TRUE(window.lblSummary->text().endsWith(", deleted 1, failed 0"))
      << window.lblSummary->text().toStdString();

  // More than a quarter of the files at the target.
  for (const char* name : {"/a.htm", "/b.htm", "/c.htm", "/d.htm", "/e.htm"})
    testing_support::WriteFile(targetDir + name, "left over");
  // No has to come before Yes: it leaves the five files in place for the second pass, while Yes
  // deletes them. With seven installed files they are 5 of 12, about 42 percent, which is over the
  // guard.
  for (const MsgAnswer again : {MsgAnswer::No, MsgAnswer::Yes}) {
    site.ui.Clear();
    site.ui.QueueAnswer(MsgAnswer::Ok);
    site.ui.QueueCheck(true);
    // Answers are used in the order they were queued: Ok goes to the plan, this one to the guard's
    // question.
    site.ui.QueueAnswer(again);
    window.mnuToolsCheckServer->trigger();
    ASSERT_EQ(site.ui.Messages().size(), 2u);
    EXPECT_EQ(site.ui.Messages()[1].text,
              "Delete all 5 files at the target that the site does not have? That is more than a run deletes "
              "without asking.");
    EXPECT_EQ(site.ui.Messages()[1].style, MsgStyle::YesNoQuestionDefaultNo);
    // One line covers both passes: the file is still there exactly when the answer was No.
    EXPECT_EQ(std::filesystem::exists(targetDir + "/a.htm"), again == MsgAnswer::No);
  }
  EXPECT_EQ(site.ui.UnusedAnswers(), 0u);
}

// With the site's option Install All checks the server first: a file removed there goes again
// though its stamps say nothing is due.
TEST_F(CommandsTest, InstallAllChecksTheServerFirstWhenTheSiteSaysSo) {
  window.mnuToolsGenerateAll->trigger();
  window.mnuToolsInstallAll->trigger();
  std::filesystem::remove(targetDir + "/index.htm");
  // Set after the first Install All, which would otherwise have asked with a plan of its own and
  // found no answer queued.
  site.state.SiteOptions.fCheckServer = true;
  site.ui.QueueAnswer(MsgAnswer::Ok);
  window.mnuToolsInstallAll->trigger();
  ASSERT_EQ(Messages().size(), 1u);
  EXPECT_EQ(Messages()[0], "1 to upload, 0 differ, 0 on the server that the site does not have");
  EXPECT_EQ(ReadFile(targetDir + "/index.htm"), ReadFile(srcDir + "/index.htm"));
  EXPECT_TRUE(window.lblSummary->text().startsWith("Uploaded 1 files"))
      << window.lblSummary->text().toStdString();
  EXPECT_EQ(site.ui.UnusedAnswers(), 0u);
}

TEST_F(CommandsTest, GenerateAllAndInstallAllLeaveASummaryUntilTheNextCommand) {
  EXPECT_EQ(window.lblSummary->text(), "");
  window.mnuToolsGenerateAll->trigger();
  const QString generated = window.lblSummary->text();
  EXPECT_TRUE(generated.startsWith("Generated 4 pages in ")) << generated.toStdString();
  EXPECT_TRUE(generated.endsWith(" s")) << generated.toStdString();

  // Takes away the source of one picture, so that its copy fails while the rest of the
  // installation goes on.
  std::filesystem::remove(srcDir + "/logo.gif");
  window.mnuToolsInstallAll->trigger();
  EXPECT_EQ(Messages().size(), 1u);
  // Four pages, the news folder and three pictures; the include file is not installed.
  EXPECT_EQ(window.lblSummary->text(), "Installed 8 files, 1 failed");

  // Marking an object writes no summary of its own, so an empty label shows that starting a
  // command clears the old text.
  Select("$HOME", "$HOME");
  window.mnuToolsUpdated->trigger();
  EXPECT_EQ(window.lblSummary->text(), "");
}

TEST_F(CommandsTest, GenerateAllCountsItsObjectsAndACancelledRunSaysHowManyPagesWereMade) {
  window.mnuToolsGenerateAll->trigger();
  const std::vector<std::pair<int, int>>& counts = site.ui.ProgressCounts();
  ASSERT_GE(counts.size(), 4u);
  // The steps must run 1 of n, 2 of n up to n of n, with none skipped or repeated and the total
  // the same from the first step on.
  for (std::size_t i = 0; i < counts.size(); ++i) {
    EXPECT_EQ(counts[i].first, static_cast<int>(i) + 1);
    EXPECT_EQ(counts[i].second, static_cast<int>(counts.size()));
  }

  const std::vector<std::string> pages{"/index.htm", "/about.htm", "/news/2026.htm", "/news/archive.htm"};
  for (const std::string& page : pages) std::filesystem::remove(srcDir + page);
  // Item counts from 1, hence the bounds. With each stamp cleared, all objects are due again, so
  // the second run has enough work to be cancelled part way.
  for (int i = 1; i <= site.state.SiteObjects.NoOfObjects(); ++i)
    site.state.SiteObjects.Item(i).Generated = NeverDate();
  site.ui.CancelAtEvent(2);
  window.mnuToolsGenerateAll->trigger();
  // How many pages are finished at the second event depends on the order of the objects, so the
  // files on disk are counted and the expected text is built from that number.
  int made = 0;
  for (const std::string& page : pages) made += std::filesystem::exists(srcDir + page) ? 1 : 0;
  EXPECT_LT(made, 4);
  const QString summary = window.lblSummary->text();
  // Just a count of one takes the singular: 0 pages, 1 page, 2 pages.
  const std::string expected =
      "Generate All was cancelled after " + std::to_string(made) + (made == 1 ? " page, in " : " pages, in ");
  EXPECT_TRUE(summary.startsWith(ToQ(expected))) << summary.toStdString();
}

TEST(ProgressWindow, ShowsABarAndNOfMOnceTheCountIsKnown) {
  bool cancel = false;
  frmGenerate progress("Generating", cancel);
  auto* bar = progress.findChild<QProgressBar*>("prgDone");
  ASSERT_NE(bar, nullptr);
  EXPECT_TRUE(bar->isHidden());
  progress.Add("Generating index.tpl");
  progress.Count(3, 10);
  // isHidden is asked instead of isVisible because the window is never shown here, and a child of
  // an unshown window is not visible even after its own show call.
  EXPECT_FALSE(bar->isHidden());
  EXPECT_EQ(bar->value(), 3);
  EXPECT_EQ(bar->maximum(), 10);
  EXPECT_EQ(progress.CountText(), "3 of 10");
  EXPECT_EQ(progress.StepText(), "Generating index.tpl");
}

// Times are passed in milliseconds and shown in seconds with one decimal: 160 gives 0.16 and so
// 0.2, 12345 gives 12.3. The failed part is left out when nothing failed.
TEST(CommandSummary, CountsTimesAndFailures) {
  EXPECT_EQ(CancelledGenerateSummary(1, 160), "Generate All was cancelled after 1 page, in 0.2 s");
  EXPECT_EQ(GenerateSummary(4, 160), "Generated 4 pages in 0.2 s");
  EXPECT_EQ(GenerateSummary(1, 0), "Generated 1 page in 0.0 s");
  EXPECT_EQ(GenerateSummary(0, 12345), "Generated 0 pages in 12.3 s");
  EXPECT_EQ(InstallSummary(9, 1), "Installed 9 files, 1 failed");
  EXPECT_EQ(InstallSummary(1, 0), "Installed 1 file");
}

}  // namespace
}  // namespace tessarin
