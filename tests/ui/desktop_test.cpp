/*
 * Drives the main window through its menu actions and start page buttons, and checks titles,
 * messages, files on disk and the list of recent sites. Answers to file dialogs and questions are
 * queued on the test's user interface before the action that asks for them, and what was asked or
 * said is read back afterwards. A further run of the program is played by a second TestSite and
 * window loaded with the same appDir, so the two share only what is on disk and the password
 * store. Order matters throughout: queue first, trigger next, then read.
 */
#include <QAction>
#include <QMenu>
#include <QPushButton>
#include <cstdlib>

#include "lifecycle_fixture.h"
#include "platform/programstarter.h"
#include "store/demosite.h"
#include "support/recordingstarter.h"
#include "ui/qtservices/artwork.h"

namespace tessarin {
namespace {

using testing_support::LifeCycleTest;
using testing_support::ReadFile;
using testing_support::TestSite;
using testing_support::WriteFile;
using List = std::vector<std::string>;

class DesktopTest : public LifeCycleTest {
 protected:
  // The captions of the recent-site items shown in the File menu, top to bottom.
  std::vector<std::string> RecentCaptions() {
    // Sends by hand the signal a menu gives just before it opens, so the items are read as a user
    // would see them without popping the menu up. An action's visible flag can be read while the
    // menu is closed.
    emit window.mnuFile->aboutToShow();
    std::vector<std::string> captions;
    for (QAction* recent : window.mnuFileRecent) {
      if (recent->isVisible()) captions.push_back(FromQ(recent->text()));
    }
    // The separator must show exactly when at least one item does, and each call checks that.
    // EXPECT is used because ASSERT can't return from a function that has a value.
    EXPECT_EQ(window.mnuFileRecentSep->isVisible(), !captions.empty());
    return captions;
  }
  std::string RecentFile() { return appDir + "/tessarin.recent"; }
};

TEST_F(DesktopTest, SaveSiteAsAddsTheSiteExtensionToABareName) {
  window.Load(appDir, demoSite);
  site.ui.QueueFile(dir.Path("copy"));
  window.mnuFileSaveAs->trigger();
  EXPECT_TRUE(Messages().empty());
  EXPECT_FALSE(dir.Exists("copy"));
  EXPECT_EQ(ReadFile(dir.Path("copy.site")), ReadFile(demoSite));
  EXPECT_EQ(window.LifeCycle().SiteFileName(), dir.Path("copy.site"));
  EXPECT_EQ(Caption(), "Tessarin : " + dir.Path("copy.site"));

  // The overwrite question is about the file that would be written.
  site.ui.QueueFile(dir.Path("copy"));
  // Only copy.site exists by now, not copy, so being asked at all shows that the extension is
  // added before the check for an existing file.
  site.ui.QueueAnswer(MsgAnswer::No);
  window.mnuFileSaveAs->trigger();
  EXPECT_EQ(Messages(), List{"Overwrite existing file?"});

  // A name with an extension of its own is used as typed.
  site.ui.QueueFile(dir.Path("copy.txt"));
  window.mnuFileSaveAs->trigger();
  EXPECT_TRUE(dir.Exists("copy.txt"));
  EXPECT_FALSE(dir.Exists("copy.txt.site"));
  EXPECT_EQ(window.LifeCycle().SiteFileName(), dir.Path("copy.txt"));
}

// Five dialogs open in turn: two for Open, one for Import, one for Save As and a last Open. Each
// check below picks one of them by its index in that order.
TEST_F(DesktopTest, FileDialogsStartInTheOpenSitesFolder) {
  window.Load(appDir, "");
  site.ui.QueueFile("");
  window.mnuFileOpen->trigger();
  site.ui.QueueFile(demoSite);
  window.mnuFileOpen->trigger();
  site.ui.QueueFile("");
  window.mnuFileImport->trigger();
  const std::string other = dir.MakeDir("other");
  // Saving under another folder moves the open site there, so the next dialog must start in that
  // folder and no longer in the demo's.
  site.ui.QueueFile(other + "/moved.site");
  window.mnuFileSaveAs->trigger();
  site.ui.QueueFile("");
  window.mnuFileOpen->trigger();

  const auto& dialogs = site.ui.FileDialogs();
  // Fatal on purpose, as the indexes below would run past the end of a shorter list.
  ASSERT_EQ(dialogs.size(), 5u);
  EXPECT_EQ(dialogs[0].folder, "");  // no site yet: the toolkit's own choice
  EXPECT_EQ(dialogs[2].folder, dir.Path());
  EXPECT_EQ(dialogs[3].folder, dir.Path());
  EXPECT_EQ(dialogs[4].folder, other);
}

// The demo is offered where the program has one, and opens as a working copy in the home
// folder that keeps the user's changes when it is opened again.
TEST_F(DesktopTest, TheStartPageOpensAWorkingCopyOfTheDemo) {
  // From the build tree the demo is the one beside it.
  EXPECT_EQ(FindDemo(appDir, std::getenv("TESSARIN_BIN_DIR")),
            std::filesystem::path(TESSARIN_SOURCE_DIR "/examples/demo").lexically_normal().string());
  // Load decides whether the button is offered, and appDir holds no demo yet. isHidden tells
  // whether the button itself was hidden, which isVisible could not do in a window that was never
  // shown.
  window.Load(appDir, "");
  EXPECT_TRUE(window.cmdStartDemo->isHidden()) << "no demo beside this program";

  // As an installation has it: beside the program's files.
  namespace fs = std::filesystem;
  // The demo has to be in place before the second window's Load, since the first window has
  // already made its choice without it.
  fs::copy(TESSARIN_SOURCE_DIR "/examples/demo", appDir + "/demo", fs::copy_options::recursive);
  TestSite run;
  frmWebTool installed(run.state, passwords);
  installed.Load(appDir, "");
  ASSERT_FALSE(installed.cmdStartDemo->isHidden());
  const std::string home = dir.MakeDir("home");
  const char* oldHome = std::getenv("HOME");
  // The value is copied before setenv, which may invalidate the pointer from getenv. The pointer
  // is afterwards only compared with null, to tell an unset HOME from an empty one.
  const std::string savedHome = oldHome == nullptr ? "" : oldHome;
  setenv("HOME", home.c_str(), 1);
  installed.cmdStartDemo->click();
  const std::string copy = home + "/Tessarin Demo";
  // The text after << is evaluated only if the check fails, and then there is at least one message
  // to index.
  EXPECT_TRUE(run.ui.Messages().empty()) << run.ui.MessageTexts()[0];
  EXPECT_EQ(installed.LifeCycle().SiteFileName(), copy + "/demo.site");
  EXPECT_EQ(run.state.SiteOptions.SrcDir, copy + "/src");
  EXPECT_EQ(run.state.SiteOptions.TargetDir, copy + "/site");
  EXPECT_EQ(ReadFile(copy + "/src/index.tpl"), ReadFile(srcDir + "/index.tpl"));
  EXPECT_TRUE(fs::is_directory(copy + "/src/news"));
  EXPECT_TRUE(fs::is_directory(copy + "/site"));

  // Marks the working copy with a text the shipped demo doesn't have. If the next click copied the
  // demo again, this text would be lost and the last comparison would fail.
  WriteFile(copy + "/src/index.tpl", "my own page");
  TestSite again;
  frmWebTool later(again.state, passwords);
  later.Load(appDir, "");
  later.cmdStartDemo->click();
  EXPECT_EQ(later.LifeCycle().SiteFileName(), copy + "/demo.site");
  EXPECT_EQ(ReadFile(copy + "/src/index.tpl"), "my own page");
  // HOME belongs to the whole process, so it is put back for the tests that follow, and removed
  // again if it wasn't set before.
  if (oldHome == nullptr) {
    unsetenv("HOME");
  } else {
    setenv("HOME", savedHome.c_str(), 1);
  }
}

TEST_F(DesktopTest, TheStartPageOffersNewOpenAndTheRecentSitesUntilASiteIsOpen) {
  window.Load(appDir, "");
  // isVisible is true only when the parents are shown too, so the window must really be shown for
  // these checks to mean anything.
  window.show();
  EXPECT_TRUE(window.StartPage->isVisible());
  EXPECT_FALSE(window.cmdStartRecent[0]->isVisible());

  site.ui.QueueFile(demoSite);
  window.cmdStartOpen->click();
  EXPECT_EQ(window.LifeCycle().SiteFileName(), demoSite);
  EXPECT_FALSE(window.StartPage->isVisible());
  EXPECT_TRUE(window.grdSite->isVisible());

  // The next run lists the site on its start page, and a click opens it.
  TestSite nextRun;
  frmWebTool next(nextRun.state, passwords);
  next.Load(appDir, "");
  next.show();
  // Filled from the list the first window left in appDir. One site was opened, so slot 0 shows it
  // and slot 1 stays out of sight.
  ASSERT_TRUE(next.cmdStartRecent[0]->isVisible());
  EXPECT_EQ(FromQ(next.cmdStartRecent[0]->text()), demoSite);
  EXPECT_FALSE(next.cmdStartRecent[1]->isVisible());
  next.cmdStartRecent[0]->click();
  EXPECT_EQ(next.LifeCycle().SiteFileName(), demoSite);
  EXPECT_FALSE(next.StartPage->isVisible());

  TestSite third;
  frmWebTool another(third.state, passwords);
  another.Load(appDir, "");
  another.cmdStartNew->click();
  // The click has returned with the dialog still there, so New on the start page leaves the
  // options open for the user to fill in.
  EXPECT_NE(another.SiteOptionsDialog(), nullptr);
}

// The same command is run twice, first without and then with the manual on disk. It must look for
// the file each time, and must start nothing when the file is missing.
TEST_F(DesktopTest, HelpOpensTheShippedManualInTheBrowser) {
  testing_support::RecordingStarter starter;
  window.UseStarter(starter);
  window.Load(appDir, "");
  EXPECT_EQ(window.mnuHelpManual->text(), "Tessarin &Help");
  EXPECT_EQ(window.mnuHelpManual->shortcut(), QKeySequence(Qt::Key_F1));
  const std::string manual = appDir + "/manual/index.html";
  window.mnuHelpManual->trigger();
  EXPECT_EQ(Messages(), List{"The manual " + manual + " is not there."});
  EXPECT_TRUE(starter.starts.empty());

  std::filesystem::create_directories(appDir + "/manual");
  WriteFile(manual, "<html></html>");
  // Drops the message of the first try, so that the check for no messages speaks of the second one
  // alone.
  site.ui.Clear();
  window.mnuHelpManual->trigger();
  EXPECT_TRUE(Messages().empty());
  ASSERT_EQ(starter.starts.size(), 1u);
  EXPECT_EQ(starter.starts[0].program, ProgramOnPath("xdg-open"));
  EXPECT_EQ(starter.starts[0].argument, manual);
}

TEST_F(DesktopTest, RecentSitesListTheSitesOpenedAndSavedNewestFirst) {
  window.Load(appDir, "");
  EXPECT_EQ(RecentCaptions(), List{});
  // No recent file is written until there is a site to put in it.
  EXPECT_FALSE(std::filesystem::exists(RecentFile()));

  site.ui.QueueFile(demoSite);
  window.mnuFileOpen->trigger();
  const std::string copy = dir.Path("copy & more.site");
  site.ui.QueueFile(copy);
  window.mnuFileSaveAs->trigger();
  // Save As counts as opening the new file: the copy goes to the front and the demo, opened
  // earlier, moves to second place.
  EXPECT_EQ(window.LifeCycle().RecentSites(), (List{copy, demoSite}));
  EXPECT_EQ(ReadFile(RecentFile()), copy + "\r\n" + demoSite + "\r\n");
  // An ampersand in a path is shown, not taken as a mnemonic.
  EXPECT_EQ(RecentCaptions(), (List{"&1 " + dir.Path("copy && more.site"), "&2 " + demoSite}));

  // Choosing an entry opens it, with the question about unsaved changes first.
  site.state.fSiteChanged = true;
  // No drops the changes and goes on to open the chosen entry. Entry 1 is the demo, which moves to
  // the front instead of being listed twice, so the order becomes demo, copy.
  site.ui.QueueAnswer(MsgAnswer::No);
  window.mnuFileRecent[1]->trigger();
  EXPECT_EQ(Messages(), List{"Do you want to save your current changes first"});
  EXPECT_EQ(window.LifeCycle().SiteFileName(), demoSite);
  EXPECT_EQ(site.state.SiteObjects.NoOfObjects(), 10);
  EXPECT_EQ(window.LifeCycle().RecentSites(), (List{demoSite, copy}));

  // The options file keeps its one line; the list comes back in the next run.
  EXPECT_EQ(ReadFile(appDir + "/tessarin.ini"),
            "\"" + appDir + "/types.typ\",\"none\",#TRUE#,#TRUE#,#FALSE#\r\n");
  TestSite nextRun;
  frmWebTool next(nextRun.state, passwords);
  next.Load(appDir, "");
  EXPECT_EQ(next.LifeCycle().RecentSites(), (List{demoSite, copy}));
  EXPECT_TRUE(nextRun.ui.Messages().empty());
}

TEST_F(DesktopTest, ARecentSiteThatIsGoneIsSaidAndLeavesTheListWhileTheOpenSiteStays) {
  const std::string gone = dir.Path("gone.site");
  // Written before Load, which reads it. Loading the demo then moves it ahead of the missing site,
  // which is why the missing one is entry 1 below.
  WriteFile(RecentFile(), gone + "\r\n" + demoSite + "\r\n");
  window.Load(appDir, demoSite);
  ASSERT_EQ(window.LifeCycle().RecentSites(), (List{demoSite, gone}));
  site.state.fSiteChanged = true;

  window.mnuFileRecent[1]->trigger();
  // Exactly one message, though the site has unsaved changes: the missing file is noticed before
  // the question about saving, so the open site and its changed flag stay as they were.
  ASSERT_EQ(site.ui.Messages().size(), 1u);
  EXPECT_EQ(site.ui.Messages()[0].text,
            gone + " is no longer there. It is taken off the list of recent sites.");
  EXPECT_EQ(site.ui.Messages()[0].style, MsgStyle::Exclamation);
  EXPECT_EQ(window.LifeCycle().SiteFileName(), demoSite);
  EXPECT_EQ(site.state.SiteObjects.NoOfObjects(), 10);
  EXPECT_TRUE(site.state.fSiteChanged);
  EXPECT_EQ(ReadFile(RecentFile()), demoSite + "\r\n");
  EXPECT_EQ(RecentCaptions(), List{"&1 " + demoSite});
}

// A site joins the list only once it has been read as one. Here the load is refused, so not even
// the recent file is created.
TEST_F(DesktopTest, AFileThatIsNoSiteDoesNotJoinTheRecentSites) {
  const std::string notes = dir.Write("notes.txt", "my own text, not a site");
  window.Load(appDir, notes);
  EXPECT_EQ(window.LifeCycle().RecentSites(), List{});
  EXPECT_FALSE(std::filesystem::exists(RecentFile()));
}

TEST_F(DesktopTest, TheWindowBearsTheProgramIconAtEveryDesktopSize) {
  const QList<QSize> sizes = ProgramIcon().availableSizes();
  for (const int size : {16, 32, 48, 64, 128, 256}) EXPECT_TRUE(sizes.contains(QSize(size, size))) << size;
  EXPECT_FALSE(window.windowIcon().isNull());
  // The window must carry the same set of sizes as the program icon, not just some icon.
  EXPECT_EQ(window.windowIcon().availableSizes(), sizes);
}

}  // namespace
}  // namespace tessarin
