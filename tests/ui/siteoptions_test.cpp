#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <filesystem>

#include "support/tempdir.h"
#include "support/testsite.h"
#include "tabwalk.h"
#include "ui/dialogs/frmeditproject.h"
#include "ui/main/frmwebtool.h"
#include "ui/qtservices/qtext.h"

namespace tessarin {
namespace {

using testing_support::TempDir;
using testing_support::TestSite;

// One trailing slash or backslash is removed, not all of them: "/web//" keeps one, and "/" becomes
// empty. A base URL goes the other way and gains a slash unless it ends in one, so an empty URL
// becomes "/".
TEST(SiteOptions, DirectoryAndUrlBoxesNormaliseOnLosingTheFocus) {
  const struct {
    std::string typed, dir;
  } dirs[] = {{"/web/src/", "/web/src"},
              {"/web/src", "/web/src"},
              {"\\web\\", "\\web"},
              {"/web//", "/web/"},
              {"/", ""},
              {"", ""},
              {"site", "site"}};
  for (const auto& c : dirs) EXPECT_EQ(NormaliseDir(c.typed), c.dir) << c.typed;
  const struct {
    std::string typed, url;
  } urls[] = {{"http://x.org", "http://x.org/"}, {"http://x.org/", "http://x.org/"}, {"", "/"}};
  for (const auto& c : urls) EXPECT_EQ(NormaliseBaseUrl(c.typed), c.url) << c.typed;
}

// The whole text must be the number: a trailing blank or a fraction is refused, not cut off. The
// pair 32767 and 32768 fixes the upper limit, and the last row is too large for a 32-bit int, so
// it must be refused instead of wrapping into range.
TEST(SiteOptions, DayCountsMustBeWholeNumbersFromZeroTo32767) {
  const struct {
    std::string text;
    std::optional<int> days;
  } cases[] = {{"0", 0},
               {"7", 7},
               {"32767", 32767},
               {"32768", std::nullopt},
               {"-1", std::nullopt},
               {"", std::nullopt},
               {"1.5", std::nullopt},
               {"7 ", std::nullopt},
               {"abc", std::nullopt},
               {"99999999999", std::nullopt}};
  for (const auto& c : cases) EXPECT_EQ(ParseDays(c.text), c.days) << c.text;
}

// GoogleTest builds a new fixture for each test, so changes to the site or to the good input do
// not leak from one test to the next. Within one test they do add up, which matters where a test
// loops over cases.
class SiteOptionsChecks : public ::testing::Test {
 protected:
  void SetUp() override {
    // The token checks refuse names the site does not have, so one known token is needed for the
    // cases where a token has to pass.
    site.Add("NEWMARK");
    good.SrcDir = dir.MakeDir("src");
    good.TargetDir = dir.MakeDir("pub");
    good.NewDays = "7";
    good.UpdatedDays = "14";
  }
  std::optional<Refusal> Check(const SiteOptionsInput& in) { return CheckSiteOptions(site.state, in); }

  // Declared first and so destroyed last: the folder is still there while the site is torn down.
  TempDir dir;
  TestSite site;
  SiteOptionsInput good;
};

// Besides the wording, the table fixes the order of the checks, as only the first problem is
// reported. With both folders empty, the source message must come. Tokens are matched by case: in
// the "updated token" row NEWMARK passes and newmark is refused. Folder and FTP problems use the
// Plain style, token and day problems Exclamation.
TEST_F(SiteOptionsChecks, EachCheckInItsOrderWithItsMessage) {
  // An existing path that is not a folder, to show that the check asks for a directory and not
  // merely for something that exists.
  const std::string file = dir.Path("plain.txt");
  std::FILE* f = std::fopen(file.c_str(), "w");
  std::fclose(f);
  const std::string src = good.SrcDir;
  const std::string pub = good.TargetDir;
  const struct {
    const char* what;
    std::function<void(SiteOptionsInput&)> change;
    std::string text;
    MsgStyle style;
  } cases[] = {
      {"empty source", [](auto& in) { in.SrcDir = ""; }, "Source directory:  is not a valid directory",
       MsgStyle::Plain},
      {"missing source", [&](auto& in) { in.SrcDir = src + "/gone"; },
       "Source directory: " + src + "/gone is not a valid directory", MsgStyle::Plain},
      {"file as source", [&](auto& in) { in.SrcDir = file; },
       "Source directory: " + file + " is not a valid directory", MsgStyle::Plain},
      {"source before target", [](auto& in) { in.SrcDir = "", in.TargetDir = ""; },
       "Source directory:  is not a valid directory", MsgStyle::Plain},
      {"missing target", [](auto& in) { in.TargetDir = "/no/such/dir"; },
       "Target directory: /no/such/dir is not a valid directory", MsgStyle::Plain},
      {"same dirs", [&](auto& in) { in.TargetDir = src; }, "Source and Target directory cannot be the same",
       MsgStyle::Plain},
      {"ftp without password", [](auto& in) { in.fFtp = true, in.Machine = "m", in.Username = "u"; },
       "You have selected installation by Ftp. You must supply the machine, username and password",
       MsgStyle::Plain},
      {"ftp target not checked, token checked",
       [](auto& in) {
         // The FTP fields are complete and "/x" is no folder made by this test, yet the refusal
         // names the token. With FTP chosen, the target is a path on the server and is not looked
         // for on the local disk.
         in.fFtp = true, in.Machine = "m", in.Username = "u", in.Password = "p", in.TargetDir = "/x",
         in.NewToken = "NOSUCH";
       },
       "New Token: NOSUCH does not exist", MsgStyle::Exclamation},
      {"updated token", [](auto& in) { in.NewToken = "NEWMARK", in.UpdatedToken = "newmark"; },
       "Updated Token: newmark does not exist", MsgStyle::Exclamation},
      {"new days", [](auto& in) { in.NewDays = "seven"; },
       "New Token days: seven is not a whole number from 0 to 32767", MsgStyle::Exclamation},
      {"updated days", [](auto& in) { in.UpdatedDays = "40000"; },
       "Updated Token days: 40000 is not a whole number from 0 to 32767", MsgStyle::Exclamation},
  };
  // The unchanged input must pass first; otherwise a refusal below could stem from the shared
  // input and not from the change under test.
  EXPECT_FALSE(Check(good).has_value());
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case alters its own copy, so the one change it makes is the only thing wrong.
    SiteOptionsInput in = good;
    c.change(in);
    const auto refusal = Check(in);
    ASSERT_TRUE(refusal.has_value());
    EXPECT_EQ(refusal->text, c.text);
    EXPECT_EQ(refusal->style, c.style);
  }
  // Source and target are compared with their case: src and SRC count as two folders, so this pair
  // is accepted.
  SiteOptionsInput sameButCase = good;
  sameButCase.TargetDir = dir.MakeDir("SRC");
  EXPECT_FALSE(Check(sameButCase).has_value());
}

TEST_F(SiteOptionsChecks, OkStoresTheBoxesAndMarksTheSiteChanged) {
  frmEditProject dialog(site.state, {});
  dialog.show();
  good.NewToken = "NEWMARK";
  good.BaseUrl = "http://example.org";
  // With this slash and the missing one in the base URL, both values need normalising: the checks
  // below expect the source without its slash and the URL with one.
  good.SrcDir += "/";
  dialog.SetInput(good);
  dialog.chkCheckLinks->setChecked(true);
  dialog.chkCheckServer->setChecked(true);
  dialog.txtUsername->setText("say \"hi\"");
  // setText does not send editingFinished; a user leaving the box would. The test sends it by
  // hand, and the double quotes must be stored as single ones.
  emit dialog.txtUsername->editingFinished();
  // No box really loses the focus here, so the clean-up that goes with it is called directly,
  // before Ok reads the boxes.
  dialog.NormaliseBoxes();
  dialog.cmdOk_Click();
  EXPECT_TRUE(site.ui.Messages().empty());
  const SiteSettings& o = site.state.SiteOptions;
  EXPECT_EQ(o.SrcDir, dir.Path("src"));
  EXPECT_EQ(o.BaseUrl, "http://example.org/");
  EXPECT_EQ(o.NewToken, "NEWMARK");
  // The boxes hold text, "7" and "14", while the settings hold numbers.
  EXPECT_EQ(o.NewDays, 7);
  EXPECT_EQ(o.UpdatedDays, 14);
  EXPECT_EQ(o.Username, "say 'hi'");
  EXPECT_FALSE(o.fFtp);
  EXPECT_TRUE(o.fCheckLinks);
  EXPECT_TRUE(o.fCheckServer);
  EXPECT_TRUE(site.state.fSiteChanged);
  EXPECT_FALSE(dialog.isVisible());
}

TEST_F(SiteOptionsChecks, BrowseFillsTheFolderBoxesAndAMissingTargetIsMadeOnYes) {
  frmEditProject dialog(site.state, {});
  dialog.show();
  dialog.SetInput(good);
  const std::string other = dir.MakeDir("other");
  // The queued name is what the next file dialog will return. It ends in a slash, and the box must
  // show it without.
  site.ui.QueueFile(other + "/");
  dialog.cmdBrowseSrcDir->click();
  EXPECT_EQ(FromQ(dialog.txtSrcDir->text()), other);
  // An empty name stands for a dialog that was cancelled, so the target box has to keep the folder
  // it had.
  site.ui.QueueFile("");
  dialog.cmdBrowseTargetDir->click();
  EXPECT_EQ(FromQ(dialog.txtTargetDir->text()), good.TargetDir);
  // Both clicks must have opened a dialog, the cancelled one included. The ASSERT also guards the
  // index in the next line.
  ASSERT_EQ(site.ui.FileDialogs().size(), 2u);
  EXPECT_EQ(site.ui.FileDialogs()[1].mode, FileDialogMode::Folder);

  // Neither "new" nor "pub" exists yet, so a Yes has to create the parent folder as well.
  const std::string missing = dir.Path("new/pub");
  dialog.txtTargetDir->setText(ToQ(missing));
  // After No the ordinary check still runs and refuses the folder. That gives two messages in
  // order, the question and then the refusal, and nothing is created.
  site.ui.QueueAnswer(MsgAnswer::No);
  dialog.cmdOk_Click();
  EXPECT_EQ(
      site.ui.MessageTexts(),
      (std::vector<std::string>{"The target folder " + missing + " does not exist. Do you want to create it?",
                                "Target directory: " + missing + " is not a valid directory"}));
  EXPECT_TRUE(dialog.isVisible());
  EXPECT_FALSE(std::filesystem::exists(missing));

  // Forgets the messages of the first attempt, so the count below covers the second Ok alone: the
  // question, and no refusal after it.
  site.ui.Clear();
  site.ui.QueueAnswer(MsgAnswer::Yes);
  dialog.cmdOk_Click();
  EXPECT_EQ(site.ui.MessageTexts().size(), 1u);
  EXPECT_TRUE(std::filesystem::is_directory(missing));
  EXPECT_EQ(site.state.SiteOptions.TargetDir, missing);
  // The source chosen through Browse is stored as well, although the first Ok was refused: the
  // boxes keep their contents between attempts.
  EXPECT_EQ(site.state.SiteOptions.SrcDir, other);
  EXPECT_FALSE(dialog.isVisible());
}

TEST_F(SiteOptionsChecks, ARefusalKeepsTheDialogOpenAndCancelStoresNothing) {
  // Set before the dialog is built, because the constructor fills the boxes from the site.
  site.state.SiteOptions.BaseUrl = "http://kept/";
  frmEditProject dialog(site.state, {});
  dialog.show();
  EXPECT_EQ(dialog.txtBaseUrl->text(), "http://kept/");
  dialog.txtSrcDir->setText("/no/such/source");
  dialog.cmdOk_Click();
  EXPECT_EQ(site.ui.MessageTexts(),
            (std::vector<std::string>{"Source directory: /no/such/source is not a valid directory"}));
  EXPECT_TRUE(dialog.isVisible());
  // Valid input now fills the boxes, so Ok would succeed. That nothing is stored is therefore due
  // to Cancel and not to a refusal.
  dialog.SetInput(good);
  dialog.cmdCancel->click();
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_EQ(site.state.SiteOptions.BaseUrl, "http://kept/");
  EXPECT_EQ(site.state.SiteOptions.SrcDir, "");
  EXPECT_FALSE(site.state.fSiteChanged);
}

TEST_F(SiteOptionsChecks, SiteTextsAreShownInTheirCodePageAndComeBackByteForByte) {
  // A Latin-1 (Windows-1252) folder name and user, a UTF-8 machine name.
  good.SrcDir = dir.MakeDir("caf\xE9 \x80");
  good.Username = "Jos\xE9";
  good.Machine = "m\xC3\xA1quina";
  // The settings are filled directly, not through a dialog, so the bytes the dialog starts from
  // are exactly the ones written above.
  site.state.SiteOptions = SettingsFrom(good);
  frmEditProject dialog(site.state, {});
  dialog.show();
  // fromStdString reads UTF-8, so the expected path is spelled in UTF-8 here, although the folder
  // on disk is named with the single bytes E9 and 80.
  EXPECT_EQ(dialog.txtSrcDir->text(), QString::fromStdString(dir.Path("café €")));
  EXPECT_EQ(dialog.txtUsername->text(), QString::fromUtf8("José"));
  EXPECT_EQ(dialog.txtHost->text(), QString::fromUtf8("máquina"));

  // Nothing has been edited, yet this is more than a copy. Ok looks for the source folder on disk,
  // and it finds it only if the text shown is turned back into the original bytes. If it came back
  // as UTF-8, the path would be refused.
  dialog.NormaliseBoxes();
  dialog.cmdOk_Click();
  EXPECT_TRUE(site.ui.Messages().empty());
  EXPECT_EQ(site.state.SiteOptions.SrcDir, good.SrcDir);
  EXPECT_EQ(site.state.SiteOptions.Username, "Jos\xE9");
  EXPECT_EQ(site.state.SiteOptions.Machine, "m\xC3\xA1quina");

  // An edited text keeps its code page when it can; a character the old code page lacks
  // makes it UTF-8.
  frmEditProject again(site.state, {});
  again.show();
  again.txtUsername->setText(QString::fromUtf8("José Müller"));
  again.txtHost->setText(QString::fromUtf8("máquina-2"));
  again.txtNewToken->setText(QString::fromUtf8("Ωmega"));
  // Ok refuses unknown tokens, so the token has to exist before the click, and under the UTF-8
  // bytes that the box's text will become.
  site.Add("\xCE\xA9mega");
  again.cmdOk_Click();
  EXPECT_TRUE(site.ui.Messages().empty());
  // The ü fits in Windows-1252 and is stored as the one byte FC, next to the E9 already there. The
  // machine, UTF-8 from the start, stays UTF-8.
  EXPECT_EQ(site.state.SiteOptions.Username, "Jos\xE9 M\xFCller");
  EXPECT_EQ(site.state.SiteOptions.Machine, "m\xC3\xA1quina-2");
  EXPECT_EQ(site.state.SiteOptions.NewToken, "\xCE\xA9mega");
  EXPECT_EQ(site.state.SiteOptions.SrcDir, good.SrcDir);
}

TEST_F(SiteOptionsChecks, FtpBoxesFollowTheInstallChoiceAndThePasswordIsHidden) {
  site.state.SiteOptions.fFtp = true;
  site.state.SiteOptions.Password = "secret";
  frmEditProject dialog(site.state, {});
  // The dialog is never shown in this test: choice and enabled states must be right as soon as the
  // constructor is done.
  EXPECT_NE(dialog.cboMethod->currentIndex(), frmEditProject::kCopyMethod);
  EXPECT_TRUE(dialog.txtPassword->isEnabled());
  EXPECT_TRUE(dialog.cmdTestConnection->isEnabled());
  EXPECT_EQ(dialog.txtPassword->echoMode(), QLineEdit::Password);
  // displayText is what the box would paint, with the masking applied, whereas text() would return
  // the password itself.
  EXPECT_NE(dialog.txtPassword->displayText(), "secret");
  // Changing the choice must disable the FTP boxes at once, without Ok.
  dialog.cboMethod->setCurrentIndex(frmEditProject::kCopyMethod);
  EXPECT_FALSE(dialog.txtHost->isEnabled());
  EXPECT_FALSE(dialog.txtPort->isEnabled());
  EXPECT_FALSE(dialog.cmdTestConnection->isEnabled());
  EXPECT_FALSE(dialog.txtUsername->isEnabled());
  EXPECT_FALSE(dialog.txtPassword->isEnabled());
}

// The machine shows as method, host and port; a site without one yet starts with TLS
// required, and a machine left alone is stored in the form it had.
TEST_F(SiteOptionsChecks, MethodHostAndPortMakeUpTheStoredMachine) {
  const struct {
    std::string machine;
    int shownMethod;  // the list's index
    std::string shownHost, shownPort;
    int method;              // -1: left as shown
    std::string host, port;  // empty: left as shown
    std::string stored;
  } cases[] = {
      {"", 2, "", "", -1, "ftp.example.org", "2121", "ftps://ftp.example.org:2121"},
      {"", 2, "", "", 1, "ftp.example.org", "2121", "ftp.example.org:2121"},
      {"ftp.example.org 2121", 1, "ftp.example.org", "2121", -1, "", "", "ftp.example.org 2121"},
      {"ftp.example.org 2121", 1, "ftp.example.org", "2121", -1, "", "21", "ftp.example.org 21"},
      {"ftp.example.org 2121", 1, "ftp.example.org", "2121", 2, "", "", "ftps://ftp.example.org 2121"},
      {"ftps://ftp.example.org:2121", 2, "ftp.example.org", "2121", 1, "", "", "ftp://ftp.example.org:2121"},
      {"ftps://127.0.0.1:2121 tls-insecure", 2, "127.0.0.1", "2121", -1, "", "",
       "ftps://127.0.0.1:2121 tls-insecure"},
      {"ftp://ftp.example.org/", 1, "ftp.example.org", "", 3, "", "2222", "sftp://ftp.example.org:2222/"},
      // Not a form the FTP program takes: shown whole in the host box, kept as it is.
      {"ftp.example.org/pub", 1, "ftp.example.org/pub", "", -1, "", "", "ftp.example.org/pub"},
  };
  for (const auto& c : cases) {
    // The previous round stored its result in the same site, so the machine is set anew before the
    // dialog reads it.
    site.state.SiteOptions.Machine = c.machine;
    frmEditProject dialog(site.state, {});
    dialog.show();
    good.fFtp = true;
    good.Machine = c.machine;
    good.Username = "web";
    good.Password = "secret";
    dialog.SetInput(good);
    EXPECT_EQ(dialog.cboMethod->currentIndex(), c.shownMethod) << c.machine;
    EXPECT_EQ(dialog.txtHost->text().toStdString(), c.shownHost) << c.machine;
    EXPECT_EQ(dialog.txtPort->text().toStdString(), c.shownPort) << c.machine;
    EXPECT_TRUE(dialog.txtHost->isEnabled());
    // A box is touched only where the row asks for it, so the other rows test a machine left
    // alone.
    if (c.method >= 0) dialog.cboMethod->setCurrentIndex(c.method);
    if (!c.host.empty()) dialog.txtHost->setText(QString::fromStdString(c.host));
    if (!c.port.empty()) dialog.txtPort->setText(QString::fromStdString(c.port));
    dialog.NormaliseBoxes();
    dialog.cmdOk_Click();
    // The text after << is evaluated only when the check fails. Taking the first message is
    // therefore fine although the list is empty on success.
    EXPECT_TRUE(site.ui.Messages().empty()) << site.ui.MessageTexts()[0];
    EXPECT_EQ(site.state.SiteOptions.Machine, c.stored) << c.machine;
  }
}

// Tab goes through the controls in reading order, Esc cancels, Enter is Ok.
TEST_F(SiteOptionsChecks, TabFollowsReadingOrderEscCancelsEnterIsOk) {
  good.fFtp = true;
  good.Machine = "ftp.example.org";
  good.Username = "web";
  good.Password = "secret";
  site.state.SiteOptions = SettingsFrom(good);
  {
    // The inner block destroys this dialog before the second one is built, so just one exists at a
    // time.
    frmEditProject dialog(site.state, {});
    dialog.show();
    EXPECT_EQ(testing_support::TabOrder(&dialog, dialog.txtSrcDir),
              (std::vector<std::string>{"txtSrcDir", "cmdBrowseSrcDir", "txtTargetDir", "cmdBrowseTargetDir",
                                        "txtBaseUrl", "txtNewToken", "txtNewDays", "txtUpdatedToken",
                                        "txtUpdatedDays", "cboMethod", "txtHost", "txtPort", "txtUsername",
                                        "txtPassword", "chkCheckLinks", "chkCheckServer", "cmdTestConnection",
                                        "cmdOk", "cmdCancel"}));
    // An edit that Ok would store, so that the unchanged machine below shows that Esc really
    // cancelled.
    dialog.txtHost->setText("changed.example.org");
    QTest::keyClick(dialog.txtHost, Qt::Key_Escape);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(site.state.SiteOptions.Machine, "ftp.example.org");
  }
  frmEditProject dialog(site.state, {});
  dialog.show();
  dialog.activateWindow();
  // setFocus takes effect only in the active window, so the test waits for activation before it
  // relies on the focus for the Return key.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
  dialog.txtHost->setFocus();
  dialog.txtHost->setText("changed.example.org");
  // The key goes to the host box and not to the Ok button, as it would for a user who has just
  // finished typing there.
  QTest::keyClick(dialog.txtHost, Qt::Key_Return);
  EXPECT_TRUE(site.ui.Messages().empty()) << site.ui.MessageTexts()[0];
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_EQ(site.state.SiteOptions.Machine, "changed.example.org");
}

TEST_F(SiteOptionsChecks, OpeningFromTheMenuEditsTheSiteAndKeepsOneDialog) {
  // The window is handed the password store, so the store is declared first and outlives it.
  MemoryPasswordStore passwords;
  frmWebTool window(site.state, passwords);
  window.SiteInit();
  window.mnuOptionsSite->trigger();
  frmEditProject* dialog = window.SiteOptionsDialog();
  ASSERT_NE(dialog, nullptr);
  EXPECT_TRUE(dialog->fEdit);
  EXPECT_EQ(dialog->windowTitle(), "Tessarin - Site Options");
  // Choosing the menu item again while the dialog exists must not add a second one. Counting the
  // window's children would also find a dialog that SiteOptionsDialog no longer returns.
  window.mnuOptionsSite->trigger();
  EXPECT_EQ(window.findChildren<frmEditProject*>().size(), 1);
}

}  // namespace
}  // namespace tessarin
