/*
 * Opens the program options dialog from the window's menu and checks what Ok, Cancel and the
 * keyboard do to the options in memory, the type table and the files on disk. The fixture loads
 * the window and fetches the dialog; a test then fills the boxes, queues the answers and presses
 * Ok, in that order, because the questions are asked while Ok runs. Most of the cases turn on the
 * types file box: a changed path leads to questions that depend on whether the file exists, and a
 * path that cannot be written must not be kept.
 */
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>

#include "lifecycle_fixture.h"
#include "store/optionsfile.h"
#include "tabwalk.h"
#include "ui/dialogs/frmoptionstessarin.h"

namespace tessarin {
namespace {

using testing_support::LifeCycleTest;
using testing_support::ReadFile;
using testing_support::WriteFile;

class ProgramOptionsTest : public LifeCycleTest {
 protected:
  void SetUp() override {
    LifeCycleTest::SetUp();
    window.Load(appDir, "");
    window.mnuOptionsTessarin->trigger();
    dialog = window.ProgramOptionsDialog();
    // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests use the pointer
    // without checking it.
    ASSERT_NE(dialog, nullptr);
  }
  frmOptionsTessarin* dialog = nullptr;
};

TEST_F(ProgramOptionsTest, ChangingOnlyTheFtpProgramAsksNothingAndWritesTheOptionsFile) {
  EXPECT_EQ(dialog->windowTitle(), "Tessarin Options");
  EXPECT_EQ(dialog->txtTypesFile->text().toStdString(), appDir + "/types.typ");
  EXPECT_TRUE(dialog->chkAutoGenerate->isChecked());
  EXPECT_FALSE(dialog->chkChildrenAsTokens->isChecked());
  // The types file box keeps its path, and only a change there leads to questions. The check box
  // below is stored without one as well.
  dialog->txtFtpProgram->setText("/usr/bin/ftp");
  dialog->chkChildrenAsTokens->setChecked(true);
  dialog->cmdOk_Click();
  EXPECT_TRUE(Messages().empty());
  EXPECT_TRUE(site.state.ProgramOptions.fChildrenAsTokens);
  EXPECT_NE(ReadFile(appDir + "/tessarin.ini").find("\"/usr/bin/ftp\""), std::string::npos);
  EXPECT_FALSE(dialog->isVisible());
}

TEST_F(ProgramOptionsTest, TabFollowsReadingOrderEscCancelsEnterIsOk) {
  dialog->show();
  EXPECT_EQ(testing_support::TabOrder(dialog, dialog->txtTypesFile),
            (std::vector<std::string>{"txtTypesFile", "txtFtpProgram", "chkAutoGenerate",
                                      "chkGenerateChildren", "chkChildrenAsTokens", "cmdOk", "cmdCancel"}));
  // Kept for comparison, as Cancel must leave the option at its earlier value, whatever that is.
  const std::string ftpProgram = site.state.ProgramOptions.FtpProgram;
  dialog->txtFtpProgram->setText("/usr/bin/ftp");
  QTest::keyClick(dialog->txtFtpProgram, Qt::Key_Escape);
  EXPECT_FALSE(dialog->isVisible());
  EXPECT_EQ(site.state.ProgramOptions.FtpProgram, ftpProgram);

  window.mnuOptionsTessarin->trigger();
  // Fetched again after the menu action instead of using the pointer from SetUp, which belongs to
  // the dialog that was closed.
  frmOptionsTessarin* again = window.ProgramOptionsDialog();
  ASSERT_NE(again, nullptr);
  again->show();
  again->txtFtpProgram->setText("/usr/bin/ftp");
  QTest::keyClick(again->txtFtpProgram, Qt::Key_Return);
  EXPECT_TRUE(Messages().empty());
  EXPECT_EQ(site.state.ProgramOptions.FtpProgram, "/usr/bin/ftp");
}

TEST_F(ProgramOptionsTest, AnExistingTypesFileAnsweredNoThenYesReplacesTheTypes) {
  const std::string other = dir.Path("other.typ");
  WriteFile(other,
            "\"Only\",\"only\",\"none\",\"none\",\"\",\"\",#FALSE#,#FALSE#,#TRUE#,\"page.bmp\",0,\"\"\r\n");
  dialog->txtTypesFile->setText(QString::fromStdString(other));
  // The answers are used in the order of the questions: No to saving over the file, then Yes to
  // loading from it. The table then holds the file's single type in place of the loaded ones.
  site.ui.QueueAnswer(MsgAnswer::No);
  site.ui.QueueAnswer(MsgAnswer::Yes);
  dialog->cmdOk_Click();
  EXPECT_EQ(Messages(), (std::vector<std::string>{
                            "This types file already exists. Do you want to save the current types over it.",
                            "Do you want to load types from this file."}));
  EXPECT_EQ(site.state.ProgramOptions.TypesFile, other);
  // Types count from 1. The count is asserted first so that Item(1) is not read from an empty
  // table.
  ASSERT_EQ(site.state.TypeTable.NoOfTypes(), 1);
  EXPECT_EQ(site.state.TypeTable.Item(1).Name, "Only");
}

TEST_F(ProgramOptionsTest, AMissingTypesFileAnsweredNoKeepsTheDialogOpenUntilTheNextOk) {
  const int types = site.state.TypeTable.NoOfTypes();
  const std::string fresh = dir.Path("fresh.typ");
  dialog->txtTypesFile->setText(QString::fromStdString(fresh));
  site.ui.QueueAnswer(MsgAnswer::No);
  dialog->cmdOk_Click();
  EXPECT_EQ(Messages(), (std::vector<std::string>{
                            "This types file does not exist. Do you want to save the current types in it"}));
  EXPECT_TRUE(dialog->isVisible());
  EXPECT_FALSE(std::filesystem::exists(fresh));
  EXPECT_EQ(site.state.TypeTable.NoOfTypes(), types);
  // The same path is not asked about twice: this Ok adds no message and closes the dialog.
  dialog->cmdOk_Click();
  EXPECT_EQ(Messages().size(), 1u);
  EXPECT_FALSE(dialog->isVisible());
}

TEST_F(ProgramOptionsTest, ATypesFileThatCouldNotBeSavedIsNotKept) {
  const std::string before = site.state.ProgramOptions.TypesFile;
  const std::string locked = dir.Path("locked.typ");
  WriteFile(locked, "");
  std::filesystem::permissions(locked, std::filesystem::perms::owner_read);
  // Two ways to fail: a directory that does not exist and a file that may only be read. The first
  // path leads to the question for a missing file and the second to the one for an existing file;
  // Yes means save in both.
  const std::string cases[] = {dir.Path("no-such-dir/types.typ"), locked};
  for (const std::string& path : cases) {
    SCOPED_TRACE(path);
    // Drops the messages of the round before, so that the two counted below are this round's
    // question and error.
    site.ui.Clear();
    dialog->txtTypesFile->setText(QString::fromStdString(path));
    site.ui.QueueAnswer(MsgAnswer::Yes);
    dialog->cmdOk_Click();
    ASSERT_EQ(Messages().size(), 2u);
    EXPECT_EQ(Messages()[1], "An error occured writing the type definition file: " + path +
                                 ". The types may not have been saved.");
    EXPECT_EQ(site.state.ProgramOptions.TypesFile, before);
    EXPECT_TRUE(dialog->isVisible());
  }
  // Nor does it reach the options file when the program closes.
  dialog->cmdCancel->click();
  // Closing the window writes the options file, which must still name the types file from before.
  window.close();
  EXPECT_NE(ReadFile(appDir + "/tessarin.ini").find("\"" + before + "\""), std::string::npos);
  EXPECT_EQ(ReadFile(locked), "");
}

TEST_F(ProgramOptionsTest, AMissingTypesFileAnsweredYesGetsTheCurrentTypes) {
  const std::string fresh = dir.Path("fresh.typ");
  dialog->txtTypesFile->setText(QString::fromStdString(fresh));
  site.ui.QueueAnswer(MsgAnswer::Yes);
  dialog->cmdOk_Click();
  // The types came from types.typ and have not changed, so saving them must give the same bytes.
  EXPECT_EQ(ReadFile(fresh), ReadFile(appDir + "/types.typ"));
  EXPECT_FALSE(dialog->isVisible());
}

}  // namespace
}  // namespace tessarin
