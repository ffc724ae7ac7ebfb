/*
 * Runs the install and refresh commands against small substitute FTP programs and checks the
 * script they receive, the dates of the objects and the messages shown. By default the program
 * records its input; the tests of cancelling and failing write a shell script of their own.
 * Objects are usually added as due first, then a command is run and the captured script is
 * compared as a whole. Where the program is cancelled, fails or cannot start, the dates must stay
 * as they were.
 */
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <filesystem>

#include "install/installcommands.h"
#include "install/installsite.h"

namespace tessarin {
namespace {

using testing_support::InstallTest;
using testing_support::ListTree;
using testing_support::ReadFile;
using testing_support::WriteFile;

class FtpInstall : public InstallTest {
 protected:
  FtpInstall() { UseRecordingFtpProgram(); }

  // This runs after each test, so every outcome, including cancel and failure, is also checked for
  // leftover script directories, a shown password and a progress window still open.
  void TearDown() override {
    EXPECT_EQ(ListTree(dir.Path("tmp")), "") << "a private script directory was left behind";
    EXPECT_EQ(Shown().find(kPassword), std::string::npos) << "the password was shown";
    EXPECT_FALSE(site.ui.Busy());
    EXPECT_FALSE(site.ui.ProgressShown());
  }

  // The password is quoted because it holds a blank; the test that sets a plain one expects no
  // quotes.
  const std::string kLogin = "open ftp.example.org\r\nuser web \"pass word!\"\r\n";
};

TEST_F(FtpInstall, FolderParentAndChildGiveSixLinesWithNativeLocalPaths) {
  AddDue("sub", "sub", "Folder");
  AddDue("page", "sub\\page.tpl", "Page");
  // Only the page is named in the command. The link makes sub its parent, and the folder's mkdir
  // has to precede the put into it.
  site.Link("sub", "page");

  InstallObjectCmd(site.state, {"page"});

  // Each object brings its own mode line even when the mode does not change, so two objects and
  // the login make six lines. The page's .tpl is sent as the generated .htm.
  EXPECT_EQ(CapturedScript(), kLogin +
                                  "ascii\r\n"
                                  "mkdir /www/site/sub\r\n"
                                  "ascii\r\n"
                                  "put " +
                                  (dir.Path("src/sub/page.htm")) + " /www/site/sub/page.htm\r\n");
  // The script reaches the program on a descriptor, never through a file.
  EXPECT_EQ(ReadFile(dir.Path("capture/args")), "-n\n-i\n-v\n-s:/dev/fd/3\n");
  EXPECT_EQ(ReadFile(dir.Path("capture/tmp")), "");
  EXPECT_EQ(site.Obj("sub").Uploaded, Now());
  EXPECT_EQ(site.Obj("page").Uploaded, Now());
  EXPECT_EQ(site.ui.ProgressTexts(),
            (std::vector<std::string>{"Creating FTP List", "Adding ascii sub", "Adding ascii sub\\page.tpl",
                                      "Running FTP. Check output for errors"}));
  EXPECT_TRUE(site.ui.Messages().empty());
  EXPECT_TRUE(site.state.fSiteChanged);
}

TEST_F(FtpInstall, BinaryTypesAndPathsWithBlanks) {
  // Backslashes of the target become slashes, and each path with a blank is quoted on its own.
  site.state.SiteOptions.TargetDir = "\\www\\my site";
  site.state.SiteOptions.Password = "plain";
  AddDue("logo", "my logo.gif", "Image");
  InstallObjectCmd(site.state, {"logo"});
  EXPECT_EQ(CapturedScript(), "open ftp.example.org\r\nuser web plain\r\nbin\r\nput \"" +
                                  (dir.Path("src/my logo.gif")) + "\" \"/www/my site/my logo.gif\"\r\n");
  EXPECT_EQ(site.ui.ProgressTexts()[1], "Adding bin my logo.gif");
}

TEST_F(FtpInstall, WithNothingDueTheProgramStillRunsOnTheLoginLines) {
  WebObj& current = site.Add("current", "logo.gif", "Image");
  // Uploaded a day after it was generated, the object is not due, so nothing follows the login and
  // its date must stay.
  current.Generated = AddDays(Now(), -2);
  current.Uploaded = AddDays(Now(), -1);
  InstallAllCmd(site.state);
  EXPECT_EQ(CapturedScript(), kLogin);
  EXPECT_EQ(current.Uploaded, AddDays(Now(), -1));
}

TEST_F(FtpInstall, CancelRunsNoProgramAndLeavesNoScript) {
  AddDue("a", "a.gif", "Image");
  AddDue("b", "b.gif", "Image");
  site.ui.CancelAtEvent(1);
  InstallObjectCmd(site.state, {"a", "b"});
  EXPECT_FALSE(FtpProgramRan());
  // Handed to the script before Cancel, but never transferred: still due.
  EXPECT_EQ(site.Obj("a").Uploaded, NeverDate());
  EXPECT_EQ(site.Obj("b").Uploaded, NeverDate());
  EXPECT_TRUE(site.ui.Messages().empty());
}

// The window lets its events run while the FTP program works; Cancel there stops it.
TEST_F(FtpInstall, CancelWhileTheProgramRunsStopsItAndKeepsTheDates) {
  const std::string program = dir.Path("sleeping-ftp");
  // exec keeps the shell's process number, so the number written to the file is that of the sleep
  // the test looks for later.
  WriteFile(program, "#!/bin/sh\necho $$ > '" + dir.Path("ftp.pid") + "'\nexec sleep 60\n");
  chmod(program.c_str(), 0755);
  site.state.ProgramOptions.FtpProgram = program;
  AddDue("a", "a.gif", "Image");
  // The first event comes after the object, the next ones while the program runs.
  site.ui.CancelAtEvent(3);

  const auto started = std::chrono::steady_clock::now();
  InstallObjectCmd(site.state, {"a"});

  // The program would sleep for 60 seconds, so returning within 30 shows that it was stopped
  // rather than waited out.
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(30));
  const pid_t pid = std::stoi(ReadFile(dir.Path("ftp.pid")));
  // Signal 0 sends nothing and only asks whether the process exists. A zombie would still exist,
  // so failure means that it was also collected.
  EXPECT_NE(kill(pid, 0), 0) << "the FTP program was reaped";
  EXPECT_EQ(site.Obj("a").Uploaded, NeverDate());
  EXPECT_TRUE(site.ui.Messages().empty());
}

TEST_F(FtpInstall, ANameThatMatchesNoObjectDeletesTheScriptUnrun) {
  AddDue("a", "a.gif", "Image");
  InstallObjectCmd(site.state, {"a", "ghost"});
  EXPECT_FALSE(FtpProgramRan());
}

TEST_F(FtpInstall, SettingsAScriptCannotCarryRefuseTheWholeInstallation) {
  struct Case {
    std::string SiteSettings::*field;
    std::string value;
    std::string why;
  };
  const std::string unwritable = " holds a line break, another control character or a double quote.";
  // The password has its own, looser rule: quotes and other control characters are allowed there,
  // and only a line break or a NUL is refused.
  const Case cases[] = {
      {&SiteSettings::Machine, "ftp.example.org\r\n!sh", "the machine" + unwritable},
      {&SiteSettings::Username, "web\nput /etc/shadow x", "the user name" + unwritable},
      {&SiteSettings::Password, std::string(kPassword) + "\n",
       "the password holds a line break or a NUL byte."},
      {&SiteSettings::Password, std::string(kPassword) + "\rquit",
       "the password holds a line break or a NUL byte."},
      {&SiteSettings::TargetDir, "/www\t", "the target directory" + unwritable},
      {&SiteSettings::SrcDir, dir.Path("src\x1b"), "the source directory" + unwritable},
  };
  for (const Case& c : cases) {
    // Messages and objects of the previous case are dropped, so each case sees just its own
    // message and two due objects.
    site.ui.Clear();
    site.state.SiteObjects.Init();
    AddDue("a", "a.gif", "Image");
    AddDue("note", "readme.txt", "Note");
    const std::string saved = site.state.SiteOptions.*c.field;
    site.state.SiteOptions.*c.field = c.value;

    InstallAllCmd(site.state);

    // Restored before the checks, so the next case differs from a good site in one field only.
    site.state.SiteOptions.*c.field = saved;
    EXPECT_EQ(site.ui.MessageTexts(), (std::vector<std::string>{"Cannot install by FTP: " + c.why})) << c.why;
    EXPECT_EQ(site.ui.Messages()[0].style, MsgStyle::Critical);
    EXPECT_FALSE(FtpProgramRan()) << c.why;
    EXPECT_EQ(site.Obj("a").Uploaded, NeverDate()) << c.why;
    EXPECT_EQ(site.Obj("note").Uploaded, NeverDate()) << c.why;
  }
}

TEST_F(FtpInstall, AFileNameAScriptCannotCarrySkipsOnlyThatObject) {
  // Written out as it stands, the first name would add a delete line to the script, and the second
  // would close its quotes and name another target.
  AddDue("evil", "x.gif\r\ndelete index.htm", "Image");
  AddDue("quote", "a\" \"/elsewhere.gif", "Image");
  AddDue("up", "..\\up.gif", "Image");
  AddDue("good", "good.gif", "Image");

  InstallObjectCmd(site.state, {"evil", "quote", "up", "good"});

  EXPECT_EQ(CapturedScript(),
            kLogin + "bin\r\nput " + (dir.Path("src/good.gif")) + " /www/site/good.gif\r\n");
  const std::string unsafe =
      ": the file name holds a line break, another control character or a double quote, which an FTP "
      "script cannot carry. Not installed.";
  EXPECT_EQ(site.ui.MessageTexts(),
            (std::vector<std::string>{"evil" + unsafe, "quote" + unsafe,
                                      "up: the file name ..\\up.gif leads outside the target directory. Not "
                                      "installed."}));
  EXPECT_EQ(site.Obj("evil").Uploaded, NeverDate());
  EXPECT_EQ(site.Obj("quote").Uploaded, NeverDate());
  EXPECT_EQ(site.Obj("up").Uploaded, NeverDate());
  EXPECT_EQ(site.Obj("good").Uploaded, Now());
}

TEST_F(FtpInstall, AProgramThatCannotStartIsReportedAndTheScriptStillGoes) {
  site.state.ProgramOptions.FtpProgram = dir.Path("no-such-ftp");
  AddDue("a", "a.gif", "Image");
  InstallObjectCmd(site.state, {"a"});
  EXPECT_EQ(site.ui.MessageTexts(),
            (std::vector<std::string>{"Could not run ftp: " + (dir.Path("no-such-ftp"))}));
  EXPECT_EQ(site.Obj("a").Uploaded, NeverDate());
}

TEST_F(FtpInstall, AFailingProgramKeepsThePreviousDatesAndShowsOneMessageWithItsErrors) {
  const std::string program = dir.Path("failing-ftp");
  // The program prints to both streams. Only the error stream reaches the message: its lines are
  // joined with "; " and the empty one that printf starts with is left out.
  WriteFile(program,
            "#!/bin/sh\necho 'sent index.htm'\necho 'line 2: put /src/a.gif: 550 Permission denied' >&2\n"
            "printf '\\nline 4: mkdir /www/site/sub: 553 No\\n' >&2\nexit 1\n");
  chmod(program.c_str(), 0755);
  site.state.ProgramOptions.FtpProgram = program;
  AddDue("sub", "sub", "Folder");
  WebObj& page = AddDue("page", "sub\\page.tpl", "Page");
  site.Link("sub", "page");
  const DateTime before = AddDays(Now(), -3);
  // Sent three days ago and generated one day ago, the page is due and has an old date that a
  // failure could overwrite.
  page.Uploaded = before;
  page.Generated = AddDays(Now(), -1);

  InstallAllCmd(site.state);

  EXPECT_EQ(site.ui.MessageTexts(),
            (std::vector<std::string>{
                "FTP failed (exit status 1); the objects it did not confirm keep their previous "
                "dates: line 2: put /src/a.gif: 550 Permission denied; line 4: mkdir "
                "/www/site/sub: 553 No"}));
  EXPECT_EQ(site.Obj("sub").Uploaded, NeverDate());
  EXPECT_EQ(page.Uploaded, before);
  EXPECT_EQ(PlanInstallAll(site.state).size(), 2u) << "both objects stay due";
}

TEST_F(FtpInstall, AFailedRefreshKeepsThePreviousUpdatedDates) {
  const std::string program = dir.Path("silent-failing-ftp");
  // With nothing on the error stream, the message ends in a full stop instead of a colon and a
  // list.
  WriteFile(program, "#!/bin/sh\nexit 3\n");
  chmod(program.c_str(), 0755);
  site.state.ProgramOptions.FtpProgram = program;
  WebObj& logo = AddDue("logo", "logo.gif", "Image");
  const DateTime before = logo.Updated;
  site.ui.QueueAnswer(MsgAnswer::Yes);
  RefreshObjectCmd(site.state, {"logo"});
  EXPECT_EQ(logo.Updated, before);
  EXPECT_EQ(site.ui.MessageTexts().back(),
            "FTP failed (exit status 3); the objects it did not confirm keep their previous dates.");
}

TEST_F(FtpInstall, ASourceDirectoryThatIsNotAnAbsolutePathRefusesTheInstallation) {
  // Local names in the script start with this directory, and the script parser refuses any that is
  // not absolute or begins with "|". The installer therefore stops before it runs a program.
  for (const std::string& srcDir : {std::string("src"), std::string("|id > /tmp/x #"), std::string("-"),
                                    std::string("|cat ftp.tmp > /tmp/stolen #"), std::string("")}) {
    site.ui.Clear();
    site.state.SiteObjects.Init();
    AddDue("a", "a.gif", "Image");
    site.state.SiteOptions.SrcDir = srcDir;
    InstallAllCmd(site.state);
    EXPECT_EQ(
        site.ui.MessageTexts(),
        (std::vector<std::string>{"Cannot install by FTP: the source directory must be an absolute path."}))
        << srcDir;
    EXPECT_FALSE(FtpProgramRan()) << srcDir;
    EXPECT_EQ(site.Obj("a").Uploaded, NeverDate()) << srcDir;
  }
}

TEST_F(FtpInstall, ABareProgramNameIsFoundBesideTheExecutables) {
  // copy_file takes the permissions along, so the copy can be executed.
  std::filesystem::copy_file(site.state.ProgramOptions.FtpProgram, dir.Path("bare-ftp"));
  site.state.ProgramOptions.FtpProgram = "bare-ftp";
  InstallAllCmd(site.state);
  EXPECT_EQ(CapturedScript(), kLogin);
  EXPECT_TRUE(site.ui.Messages().empty());
}

TEST_F(FtpInstall, RefreshWritesGetLinesAndBacksUpExistingLocalFiles) {
  AddDue("sub", "sub", "Folder");
  AddDue("page", "sub\\page.tpl", "Page");
  site.Link("sub", "page");
  WriteFile(dir.Path("src/sub/page.htm"), "local");

  site.ui.QueueAnswer(MsgAnswer::Yes);
  RefreshObjectCmd(site.state, {"page"});

  // The folder is fetched first, its contents with mget, and then the page itself with get.
  EXPECT_EQ(CapturedScript(), kLogin + "ascii\r\nmget /www/site/sub/* " + (dir.Path("src/sub")) +
                                  "\r\nascii\r\nget /www/site/sub/page.htm " +
                                  (dir.Path("src/sub/page.htm")) + "\r\n");
  // The old file is kept under .bak. A refresh moves Updated, leaves Uploaded alone and does not
  // mark the site as changed.
  EXPECT_EQ(ReadFile(dir.Path("src/sub/page.htm.bak")), "local");
  EXPECT_EQ(site.Obj("page").Updated, Now());
  EXPECT_EQ(site.Obj("page").Uploaded, NeverDate());
  EXPECT_FALSE(site.state.fSiteChanged);
}

TEST_F(FtpInstall, RefreshAllAsksFirstAndKeepsTheInstallingCaption) {
  AddDue("logo", "logo.gif", "Image");
  site.ui.QueueAnswer(MsgAnswer::No);
  RefreshAllCmd(site.state);
  EXPECT_FALSE(FtpProgramRan());

  site.ui.QueueAnswer(MsgAnswer::Yes);
  RefreshAllCmd(site.state);
  // Message 0 belongs to the refused first call. The caption list below holds one entry, so that
  // call opened no progress window.
  EXPECT_EQ(site.ui.Messages()[0].text,
            "WARNING! This will overwite generated versions of local files and any files that are not "
            "generated. Files will be renamed with bak extension. Continue?");
  EXPECT_EQ(site.ui.Messages()[0].style, MsgStyle::YesNoExclamation);
  EXPECT_EQ(site.ui.ProgressCaptions(), (std::vector<std::string>{"Tessarin - Installing"}));
  EXPECT_EQ(CapturedScript(),
            kLogin + "bin\r\nget /www/site/logo.gif " + (dir.Path("src/logo.gif")) + "\r\n");
}

TEST_F(FtpInstall, DryRunListsRemotePathsWithoutAScriptOrAProgram) {
  AddDue("sub", "sub", "Folder");
  AddDue("page", "sub\\page.tpl", "Page");
  site.Link("sub", "page");
  // The plan lists the parent folder before the page, as the script would, but leaves the dates
  // alone.
  EXPECT_EQ(PlanInstallAll(site.state),
            (std::vector<InstallTransfer>{{"sub", "/www/site/sub"}, {"page", "/www/site/sub/page.htm"}}));
  EXPECT_FALSE(FtpProgramRan());
  EXPECT_EQ(site.Obj("page").Uploaded, NeverDate());
}

}  // namespace
}  // namespace tessarin
