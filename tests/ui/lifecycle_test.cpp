/*
 * Runs the main window through its life with real files: start, new, open, import, save and close.
 * Dialogs are scripted through site.ui, so a test must queue file names, answers and inputs before
 * it triggers the command that asks for them; an empty file name or input stands for Cancel. The
 * same object records the messages and dialogs shown, and Clear starts a fresh record between
 * steps. Most tests begin with Load and then compare three things that must agree: the state in
 * memory, the caption or file name of the window, and the contents of the files on disk.
 */
#include <QAction>
#include <QLineEdit>
#include <QPushButton>

#include "lifecycle_fixture.h"
#include "model/siteops.h"
#include "platform/filelock.h"
#include "store/uselock.h"

namespace tessarin {
namespace {

using testing_support::LifeCycleTest;
using testing_support::ReadFile;
using testing_support::WriteFile;

TEST_F(LifeCycleTest, StartUpWithoutASiteLoadsOptionsAndTypesOnly) {
  window.Load(appDir, "");
  EXPECT_TRUE(Messages().empty());
  EXPECT_EQ(site.state.AppPath, appDir);
  // The options file is looked for in the program directory, beside the types file, whether or not
  // a site is given.
  EXPECT_EQ(site.state.OptionsFile, appDir + "/tessarin.ini");
  EXPECT_EQ(site.state.ProgramOptions.FtpProgram, "none");
  EXPECT_GT(site.state.TypeTable.NoOfTypes(), 0);
  EXPECT_EQ(window.mnuViewShow1->text(), "All Children");
  EXPECT_FALSE(window.SiteInitialised());
  EXPECT_EQ(Caption(), "Tessarin");
}

TEST_F(LifeCycleTest, DemoSiteOpensFromTheCommandLineAndSavesBackUnchanged) {
  // Read before the window touches the file, so the comparison at the end covers both loading and
  // saving.
  const std::string before = ReadFile(demoSite);
  window.Load(appDir, demoSite);
  EXPECT_TRUE(Messages().empty());
  EXPECT_EQ(Caption(), "Tessarin : " + demoSite);
  EXPECT_EQ(window.LifeCycle().SiteFileName(), demoSite);
  EXPECT_FALSE(window.grdSite->isHidden());
  EXPECT_TRUE(window.imgLogo->isHidden());
  EXPECT_TRUE(window.SiteInitialised());
  EXPECT_EQ(window.lblNoOfObjects->text(), "10");
  ASSERT_GT(RowOf("$HOME"), 0);
  EXPECT_TRUE(window.grdSite->Grid()->HasPicture(RowOf("$HOME")));
  EXPECT_FALSE(site.state.fSiteChanged);

  // The site already has a file name, so Save opens no dialog. Reading and writing must be exact
  // opposites here: one changed byte fails the test.
  window.mnuFileSave->trigger();
  EXPECT_TRUE(site.ui.FileDialogs().empty());
  EXPECT_EQ(ReadFile(demoSite), before);
}

TEST_F(LifeCycleTest, NewSiteGoesThroughTheOptionsDialogAndSavesThroughSaveAs) {
  window.Load(appDir, "");
  window.mnuFileNew->trigger();
  EXPECT_EQ(Caption(), "Tessarin - Untitled.site");
  frmEditProject* options = window.SiteOptionsDialog();
  ASSERT_NE(options, nullptr);
  EXPECT_FALSE(options->fEdit);
  // The command returns with the options dialog still open, and the site does not count as
  // initialised until OK is clicked.
  EXPECT_FALSE(window.SiteInitialised());
  // The directory is entered with a trailing slash, which must be gone from SrcDir after OK.
  options->txtSrcDir->setText(QString::fromStdString(srcDir + "/"));
  options->txtTargetDir->setText(QString::fromStdString(targetDir));
  options->txtNewDays->setText("3");
  options->txtUpdatedDays->setText("5");
  options->NormaliseBoxes();
  options->cmdOk->click();
  EXPECT_TRUE(Messages().empty());
  EXPECT_TRUE(window.SiteInitialised());
  EXPECT_EQ(site.state.SiteOptions.SrcDir, srcDir);
  // A new site counts as changed as soon as its options are accepted, because no file holds it
  // yet.
  EXPECT_TRUE(site.state.fSiteChanged);

  const std::string saved = dir.Path("new.site");
  site.ui.QueueFile(saved);
  // The name is still Untitled.site, so Save has to ask for a file as Save As does. After that the
  // caption changes from the " - " form to " : " and the path.
  window.mnuFileSave->trigger();
  ASSERT_EQ(site.ui.FileDialogs().size(), 1u);
  EXPECT_EQ(site.ui.FileDialogs()[0].mode, FileDialogMode::Save);
  EXPECT_EQ(site.ui.FileDialogs()[0].filter,
            "Site Files (*.site)|*.site|Text Files (*.txt)|*.txt|All Files (*.*)|*.*");
  EXPECT_EQ(Caption(), "Tessarin : " + saved);
  EXPECT_EQ(window.LifeCycle().SiteFileName(), saved);
  EXPECT_FALSE(site.state.fSiteChanged);
  EXPECT_NE(ReadFile(saved).find(srcDir), std::string::npos);
}

// New takes the file name away before the dialog is answered, and Cancel does not give it back.
// The ten objects stay, but the site no longer belongs to the demo file.
TEST_F(LifeCycleTest, CancellingNewSiteKeepsTheOpenObjectsUnderTheNewName) {
  window.Load(appDir, demoSite);
  window.mnuFileNew->trigger();
  window.SiteOptionsDialog()->cmdCancel->click();
  EXPECT_EQ(site.state.SiteObjects.NoOfObjects(), 10);
  EXPECT_EQ(window.LifeCycle().SiteFileName(), "Untitled.site");
}

TEST_F(LifeCycleTest, SaveAsOntoAnExistingFileAnsweredNoChangesNothing) {
  window.Load(appDir, demoSite);
  site.state.fSiteChanged = true;
  const std::string other = dir.Path("other.site");
  WriteFile(other, "keep me");
  site.ui.QueueFile(other);
  // The file dialog comes first and the question about overwriting second. After No, the other
  // file, the site's name and the changed flag must all be as before.
  site.ui.QueueAnswer(MsgAnswer::No);
  window.mnuFileSaveAs->trigger();
  ASSERT_EQ(site.ui.Messages().size(), 1u);
  EXPECT_EQ(site.ui.Messages()[0].text, "Overwrite existing file?");
  EXPECT_EQ(site.ui.Messages()[0].style, MsgStyle::YesNoQuestionDefaultNo);
  EXPECT_EQ(ReadFile(other), "keep me");
  EXPECT_EQ(window.LifeCycle().SiteFileName(), demoSite);
  EXPECT_TRUE(site.state.fSiteChanged);

  // Cancelling the file dialog itself also leaves the site under its own name.
  site.ui.QueueFile("");
  window.mnuFileSaveAs->trigger();
  EXPECT_EQ(window.LifeCycle().SiteFileName(), demoSite);
}

TEST_F(LifeCycleTest, OpeningAnotherSiteWithChangesAsksAndSavesTheCurrentOneFirst) {
  const std::string second = dir.Path("second.site");
  // The second site is a copy of the first, so the name of $HOME is what tells the two apart after
  // the switch.
  std::filesystem::copy_file(demoSite, second);
  window.Load(appDir, demoSite);
  GetObj(site.state, "$HOME")->Name = "Changed home";
  site.state.fSiteChanged = true;

  site.ui.QueueFile(second);
  site.ui.QueueAnswer(MsgAnswer::Yes);
  window.mnuFileOpen->trigger();
  EXPECT_EQ(Messages(), (std::vector<std::string>{"Do you want to save your current changes first"}));
  EXPECT_EQ(site.ui.Messages()[0].style, MsgStyle::YesNoQuestion);
  // The changes must go to the file of the site being left. Saving after the switch would put them
  // into the second file or lose them.
  EXPECT_NE(ReadFile(demoSite).find("Changed home"), std::string::npos);
  EXPECT_EQ(ReadFile(second).find("Changed home"), std::string::npos);
  EXPECT_EQ(Caption(), "Tessarin : " + second);
  // The object is looked up again, because opening a site replaces the objects in memory.
  EXPECT_EQ(GetObj(site.state, "$HOME")->Name, "Home");
  EXPECT_FALSE(site.state.fSiteChanged);

  // The messages so far are dropped, so the next check sees what the second Open adds. With
  // nothing changed and the dialog cancelled, that is no message at all.
  site.ui.Clear();
  site.ui.QueueFile("");
  window.mnuFileOpen->trigger();
  EXPECT_TRUE(Messages().empty());
  EXPECT_EQ(Caption(), "Tessarin : " + second);
}

TEST_F(LifeCycleTest, ClosingAlwaysWritesTheOptionsAndAsksOnlyAboutUnsavedChanges) {
  window.Load(appDir, demoSite);
  const std::string ini = appDir + "/tessarin.ini";
  // With the file removed first, its presence after close proves that closing wrote it, even
  // without a change to the site.
  std::filesystem::remove(ini);
  window.close();
  EXPECT_TRUE(Messages().empty());
  EXPECT_TRUE(std::filesystem::exists(ini));

  const std::string before = ReadFile(demoSite);
  GetObj(site.state, "$HOME")->Name = "Lost";
  site.state.fSiteChanged = true;
  // After No the file keeps its contents, and the changed flag stays set. That is why the next
  // close asks again and, answered Yes, writes the name "Lost".
  site.ui.QueueAnswer(MsgAnswer::No);
  window.close();
  EXPECT_EQ(Messages(), (std::vector<std::string>{"You have unsaved changes. Do you want to save them?"}));
  EXPECT_EQ(site.ui.Messages()[0].style, MsgStyle::YesNoQuestion);
  EXPECT_EQ(ReadFile(demoSite), before);

  site.ui.QueueAnswer(MsgAnswer::Yes);
  window.close();
  EXPECT_NE(ReadFile(demoSite).find("\"Lost\""), std::string::npos);
  EXPECT_FALSE(site.state.fSiteChanged);
}

TEST_F(LifeCycleTest, ImportAppendsNewObjectsAndCountsAsAChange) {
  // The file holds two objects that refer to each other. ONE has the counts 1,0,0 and is followed
  // by a line naming TWO; TWO has 0,1,0 and a line naming ONE. Its options line has another
  // address and #TRUE# for FTP, neither of which may reach the open site.
  const std::string extra = dir.Path("extra.site");
  WriteFile(
      extra,
      "\"Tessarin\",1,1,1\r\n\"/t\",\"/s\",\"http://other/\",\"\",\"\",1,1,#TRUE#,\"u\",\"\",\"m\"\r\n"
      "\"Page\",\"One\",\"one.tpl\",\"ONE\",\"\",1,0,0,\"\",#2026-01-01 00:00:00#,#2026-01-01 00:00:00#,"
      "#00:00:00#,#1996-01-01 00:01:00#,#1996-01-01 00:01:00#,0,\"\"\r\n\"TWO\"\r\n"
      "\"Page\",\"Two\",\"two.tpl\",\"TWO\",\"\",0,1,0,\"\",#2026-01-01 00:00:00#,#2026-01-01 00:00:00#,"
      "#00:00:00#,#1996-01-01 00:01:00#,#1996-01-01 00:01:00#,0,\"\"\r\n\"ONE\"\r\n");
  window.Load(appDir, demoSite);
  // A copy taken before the import, to compare the site's options with afterwards.
  const SiteSettings options = site.state.SiteOptions;
  site.ui.QueueFile(extra);
  window.mnuFileImport->trigger();
  EXPECT_TRUE(Messages().empty());
  EXPECT_EQ(site.state.SiteObjects.NoOfObjects(), 12);
  // Items are numbered from 1, so the two imported objects follow the ten of the demo site as 11
  // and 12, in the order of the file.
  EXPECT_EQ(site.state.SiteObjects.Item(11).RefName, "ONE");
  EXPECT_EQ(site.state.SiteObjects.Item(12).RefName, "TWO");
  EXPECT_EQ(site.state.SiteOptions.BaseUrl, options.BaseUrl);
  EXPECT_FALSE(site.state.SiteOptions.fFtp);
  EXPECT_TRUE(site.state.fSiteChanged);
  EXPECT_EQ(window.lblNoOfObjects->text(), "12");
  EXPECT_EQ(Caption(), "Tessarin : " + demoSite + " *");

  // Undone, the site is as its file holds it again; redone, it is changed again.
  EXPECT_EQ(window.mnuEditUndo->text(), "&Undo Import Site File");
  window.mnuEditUndo->trigger();
  EXPECT_EQ(window.lblNoOfObjects->text(), "10");
  EXPECT_FALSE(site.state.fSiteChanged);
  EXPECT_EQ(Caption(), "Tessarin : " + demoSite);
  // The import was the one step on the stack, so nothing is left to undo.
  EXPECT_FALSE(window.mnuEditUndo->isEnabled());
  window.mnuEditRedo->trigger();
  EXPECT_EQ(site.state.SiteObjects.Item(12).RefName, "TWO");
  EXPECT_EQ(Caption(), "Tessarin : " + demoSite + " *");

  // Saving takes the marker away; opening a site empties the undo stack.
  window.mnuFileSave->trigger();
  EXPECT_EQ(Caption(), "Tessarin : " + demoSite);
  // Opening a site must empty the stack, since its steps belong to the objects of the site before.
  window.LifeCycle().OpenFile(extra);
  EXPECT_FALSE(window.mnuEditUndo->isEnabled());
  EXPECT_FALSE(site.state.Undo.CanUndo());
}

TEST_F(LifeCycleTest, ImportingTheSitesOwnFileAsksForNewNamesAndCancelStops) {
  window.Load(appDir, demoSite);
  site.ui.QueueFile(demoSite);
  // Every reference in the file is already taken. The first answer renames $HEADER. The next two
  // belong to $HOME, whose first new name is taken too, and the empty one stops the import at the
  // third object.
  site.ui.QueueInput("HEADER2");
  site.ui.QueueInput("$HOME");  // taken: asked again
  site.ui.QueueInput("HOME2");
  site.ui.QueueInput("");  // the third clash is cancelled
  window.mnuFileImport->trigger();
  const ObjectList& objects = site.state.SiteObjects;
  // Cancel ends the import but does not take back what came before it: 10 + 2 objects remain.
  ASSERT_EQ(objects.NoOfObjects(), 12);
  EXPECT_EQ(objects.Item(11).RefName, "HEADER2");
  EXPECT_EQ(objects.Item(12).RefName, "HOME2");
  // The renamed copy keeps its links, which name the objects already in the site.
  EXPECT_EQ(objects.Item(12).GetChild(1), "$ABOUT");
  EXPECT_EQ(GetObj(site.state, "$HOME")->Name, "Home");
  // Four questions for three objects, since $HOME needed two. The one at index 2 is the repeat,
  // and its title names the reference that was refused.
  ASSERT_EQ(site.ui.Inputs().size(), 4u);
  EXPECT_EQ(site.ui.Inputs()[0].prompt, "Imported reference is not unique, please enter a new reference\r\n");
  EXPECT_EQ(site.ui.Inputs()[0].defaultText, "COPY_OF_$HEADER");
  EXPECT_EQ(site.ui.Inputs()[2].title, "Tessarin: $HOME Already exists. Try again");
  EXPECT_TRUE(site.state.fSiteChanged);
  // The busy state must end on the way out through Cancel as well.
  EXPECT_FALSE(site.ui.Busy());

  // Cancelled at the first clash, an import adds nothing, and so it must not mark the site as
  // changed.
  site.state.fSiteChanged = false;
  site.ui.QueueFile(demoSite);
  site.ui.QueueInput("");
  window.mnuFileImport->trigger();
  EXPECT_EQ(site.state.SiteObjects.NoOfObjects(), 12);
  EXPECT_FALSE(site.state.fSiteChanged);
}

TEST_F(LifeCycleTest, ImportRefusesAnotherProgramsFileAndReportsUnreadableFiles) {
  window.Load(appDir, demoSite);
  const std::string foreign = dir.Path("foreign.site");
  WriteFile(foreign, "\"Other\",1,1,1\r\n");
  site.ui.QueueFile(foreign);
  window.mnuFileImport->trigger();
  site.ui.QueueFile(dir.Path("missing.site"));
  window.mnuFileImport->trigger();
  const std::string damaged = dir.Path("damaged.site");
  WriteFile(damaged, "\"Tessarin\",1,1,1\r\n\"/t\",\"/s\",\"u\",\"\",\"\",notanumber\r\n");
  site.ui.QueueFile(damaged);
  window.mnuFileImport->trigger();
  const auto messages = Messages();
  ASSERT_EQ(messages.size(), 3u);
  EXPECT_EQ(messages[0], "This is not a valid Tessarin file");
  // A result of 0 from rfind at position 0 means that the message starts with this text. What
  // follows is the reason, checked just for being there.
  EXPECT_EQ(messages[1].rfind("Not a valid site file", 0), 0u);
  EXPECT_GT(messages[1].size(), std::string("Not a valid site file").size());
  EXPECT_EQ(messages[2], "Error on line 2 reading " + damaged + ". This line may be corrupt.");
  EXPECT_EQ(site.state.SiteObjects.NoOfObjects(), 10);
  EXPECT_FALSE(site.state.fSiteChanged);
}

TEST_F(LifeCycleTest, AFileThatFailsToOpenLeavesNoFileNameSoSaveAsks) {
  const std::string notes = dir.Path("notes.txt");
  WriteFile(notes, "my own text, not a site");
  window.Load(appDir, notes);
  EXPECT_EQ(Messages(), std::vector<std::string>{notes + " is not a valid site file."});
  // The name of the failed file must not be kept. If it were, the next Save would write a site
  // over the user's text without asking.
  EXPECT_EQ(window.LifeCycle().SiteFileName(), "Untitled.site");
  EXPECT_EQ(Caption(), "Tessarin");

  site.ui.QueueFile("");
  window.mnuFileSave->trigger();
  ASSERT_EQ(site.ui.FileDialogs().size(), 1u);
  EXPECT_EQ(site.ui.FileDialogs()[0].mode, FileDialogMode::Save);
  EXPECT_EQ(ReadFile(notes), "my own text, not a site");
}

TEST_F(LifeCycleTest, AFailedOpenLeavesTheOpenSiteAsItWas) {
  const std::string notes = dir.Path("notes.txt");
  WriteFile(notes, "my own text, not a site");
  const std::string foreign = dir.Path("foreign.site");
  WriteFile(foreign, "\"Other\",1,1,1\r\n");
  const std::string missing = dir.Path("missing.site");

  // With no site open, the window stays as it was too.
  window.Load(appDir, "");
  site.ui.QueueFile(notes);
  window.mnuFileOpen->trigger();
  EXPECT_FALSE(window.SiteInitialised());
  EXPECT_EQ(Caption(), "Tessarin");

  window.LifeCycle().OpenFile(demoSite);
  // Copies the options of the open site, to show below that a failed open does not leave those of
  // the other file behind.
  const SiteSettings options = site.state.SiteOptions;
  GetObj(site.state, "$HOME")->Name = "Changed home";
  site.state.fSiteChanged = true;
  // The three files fail at different points: no site text, the wrong program name, and no file.
  // In every case the open site must survive with its unsaved change.
  for (const std::string& path : {notes, foreign, missing}) {
    SCOPED_TRACE(path);
    site.ui.Clear();
    site.ui.QueueFile(path);
    site.ui.QueueAnswer(MsgAnswer::No);
    window.mnuFileOpen->trigger();
    // The two messages are the question about the unsaved changes, answered No, and the report of
    // the failure. No does not throw the changes away while the open can still fail.
    ASSERT_EQ(Messages().size(), 2u);
    EXPECT_EQ(site.state.SiteObjects.NoOfObjects(), 10);
    EXPECT_EQ(GetObj(site.state, "$HOME")->Name, "Changed home");
    EXPECT_EQ(site.state.SiteOptions.SrcDir, options.SrcDir);
    EXPECT_EQ(site.state.SiteOptions.BaseUrl, options.BaseUrl);
    EXPECT_TRUE(site.state.fSiteChanged);
    EXPECT_EQ(window.LifeCycle().SiteFileName(), demoSite);
    EXPECT_EQ(Caption(), "Tessarin : " + demoSite);
    EXPECT_EQ(window.lblNoOfObjects->text(), "10");
    EXPECT_GT(RowOf("$HOME"), 0);
  }
  EXPECT_EQ(ReadFile(notes), "my own text, not a site");

  // Save still goes to the open site's own file.
  window.mnuFileSave->trigger();
  EXPECT_NE(ReadFile(demoSite).find("Changed home"), std::string::npos);
}

TEST_F(LifeCycleTest, APartlyReadSiteIsNeverSavedOverItsFile) {
  const std::string damaged = dir.Path("damaged.site");
  // Two whole objects are followed by one that breaks at "notanumber", so the site opens with two
  // of its three objects. Writing those two back would lose the rest of the file.
  const std::string objects =
      "\"Page\",\"One\",\"one.tpl\",\"ONE\",\"\",0,0,0,\"\",#2026-01-01 00:00:00#,#2026-01-01 00:00:00#,"
      "#00:00:00#,#1996-01-01 00:01:00#,#1996-01-01 00:01:00#,0,\"\"\r\n"
      "\"Page\",\"Two\",\"two.tpl\",\"TWO\",\"\",0,0,0,\"\",#2026-01-01 00:00:00#,#2026-01-01 00:00:00#,"
      "#00:00:00#,#1996-01-01 00:01:00#,#1996-01-01 00:01:00#,0,\"\"\r\n"
      "\"Page\",\"Three\",\"three.tpl\",\"THREE\",\"\",notanumber\r\n";
  WriteFile(
      damaged,
      "\"Tessarin\",1,1,1\r\n\"/t\",\"/s\",\"http://x/\",\"\",\"\",1,1,#FALSE#,\"\",\"\",\"\"\r\n" + objects);
  const std::string before = ReadFile(damaged);
  window.Load(appDir, damaged);
  ASSERT_EQ(site.state.SiteObjects.NoOfObjects(), 2);
  ASSERT_EQ(Caption(), "Tessarin : " + damaged);

  // Save says why and asks for another name; cancelled, nothing is written.
  site.ui.Clear();
  site.ui.QueueFile("");
  window.mnuFileSave->trigger();
  EXPECT_EQ(Messages(), std::vector<std::string>{damaged + kPartlyReadSave});
  ASSERT_EQ(site.ui.FileDialogs().size(), 1u);
  EXPECT_EQ(site.ui.FileDialogs()[0].mode, FileDialogMode::Save);
  EXPECT_EQ(ReadFile(damaged), before);

  // Naming the same file again, or through Save Site as, is refused the same way.
  for (QAction* command : {window.mnuFileSave, window.mnuFileSaveAs}) {
    site.ui.Clear();
    site.ui.QueueFile(damaged);
    command->trigger();
    // Save may already have given the reason once before asking for a name, and Save As gives it
    // after. The last message is the one both have in common.
    EXPECT_EQ(Messages().back(), damaged + kPartlyReadSave);
    EXPECT_EQ(ReadFile(damaged), before);
  }
  EXPECT_EQ(window.LifeCycle().SiteFileName(), damaged);

  // Closing with changes asks for another name as well.
  site.state.fSiteChanged = true;
  site.ui.Clear();
  site.ui.QueueAnswer(MsgAnswer::Yes);
  site.ui.QueueFile("");
  // With the save cancelled the window refuses to close, so the changed site is not lost.
  EXPECT_FALSE(window.close());
  EXPECT_EQ(ReadFile(damaged), before);

  // Saved elsewhere, the site has a whole file of its own and saves there without asking.
  const std::string rescued = dir.Path("rescued.site");
  site.ui.Clear();
  site.ui.QueueFile(rescued);
  window.mnuFileSave->trigger();
  // The site now belongs to the new file, and the restriction stays behind with the damaged one.
  // The second Save therefore needs neither a message nor a dialog.
  EXPECT_EQ(window.LifeCycle().SiteFileName(), rescued);
  EXPECT_NE(ReadFile(rescued).find("\"TWO\""), std::string::npos);
  site.ui.Clear();
  window.mnuFileSave->trigger();
  EXPECT_TRUE(Messages().empty());
  EXPECT_TRUE(site.ui.FileDialogs().empty());
  EXPECT_EQ(ReadFile(damaged), before);
}

TEST_F(LifeCycleTest, ExitWithAnUnsavedNewSiteStaysOpenWhenSaveAsIsCancelledOrFails) {
  window.Load(appDir, demoSite);
  // New followed by Cancel leaves the demo objects without a file name, so saving at close has to
  // go through Save As.
  window.mnuFileNew->trigger();
  window.SiteOptionsDialog()->cmdCancel->click();
  site.state.fSiteChanged = true;

  site.ui.QueueAnswer(MsgAnswer::Yes);
  site.ui.QueueFile("");
  EXPECT_FALSE(window.close());
  EXPECT_EQ(Messages(), std::vector<std::string>{"You have unsaved changes. Do you want to save them?"});
  EXPECT_TRUE(site.state.fSiteChanged);

  // A save that fails keeps the window open as well.
  site.ui.Clear();
  site.ui.QueueAnswer(MsgAnswer::Yes);
  // The directory does not exist, so the write fails after a name was given. The question and the
  // error are the two messages expected.
  site.ui.QueueFile(dir.Path("no-such-dir/new.site"));
  EXPECT_FALSE(window.close());
  ASSERT_EQ(Messages().size(), 2u);
  EXPECT_EQ(Messages()[1].rfind("Error occurred while trying to save file, please retry.", 0), 0u);

  // Answered No, the window closes and the changes go.
  site.ui.Clear();
  site.ui.QueueAnswer(MsgAnswer::No);
  EXPECT_TRUE(window.close());
}

TEST_F(LifeCycleTest, SaveAsksBeforeOverwritingASiteFileChangedOnDisk) {
  window.Load(appDir, demoSite);
  GetObj(site.state, "$HOME")->Name = "Mine";
  site.state.fSiteChanged = true;
  // Another program (or a batch command) writes the file meanwhile, as a save does.
  const std::string theirs = ReadFile(demoSite) + "\"x\"";
  const std::string replacement = dir.Path("replacement.site");
  WriteFile(replacement, theirs);
  // The rename puts a different file in place under the same path, with three more characters than
  // the one that was loaded.
  std::filesystem::rename(replacement, demoSite);

  site.ui.QueueAnswer(MsgAnswer::No);
  window.mnuFileSave->trigger();
  EXPECT_EQ(Messages(), std::vector<std::string>{demoSite + kChangedOnDiskQuestion});
  EXPECT_EQ(site.ui.Messages()[0].style, MsgStyle::YesNoQuestionDefaultNo);
  EXPECT_EQ(ReadFile(demoSite), theirs);
  // After No the changed flag must stay set, or the user's changes would be forgotten at close.
  EXPECT_TRUE(site.state.fSiteChanged);

  site.ui.Clear();
  site.ui.QueueAnswer(MsgAnswer::Yes);
  window.mnuFileSave->trigger();
  EXPECT_EQ(Messages().size(), 1u);
  EXPECT_NE(ReadFile(demoSite).find("\"Mine\""), std::string::npos);
  EXPECT_FALSE(site.state.fSiteChanged);

  // Our own save is no change: the next save asks nothing.
  site.ui.Clear();
  GetObj(site.state, "$HOME")->Name = "Mine again";
  // Save writes the new name although fSiteChanged was not set for it: the command does not depend
  // on the flag. It asks nothing, because the save before it made the file on disk the known one.
  window.mnuFileSave->trigger();
  EXPECT_TRUE(Messages().empty());
  EXPECT_NE(ReadFile(demoSite).find("\"Mine again\""), std::string::npos);
}

TEST_F(LifeCycleTest, SaveWaitsForTheBatchCommandsSiteLockAndKeepsTheFileWhileItIsHeld) {
  window.Load(appDir, demoSite);
  // With no waiting time, a save that finds the lock held gives up at once; otherwise the test
  // would sit through the usual wait.
  window.LifeCycle().lockWait = std::chrono::milliseconds(0);
  const std::string before = ReadFile(demoSite);
  GetObj(site.state, "$HOME")->Name = "Mine";
  site.state.fSiteChanged = true;
  {
    // The lock a batch run holds on the site for as long as it runs.
    const FileLock batchRun(UseLockPath(demoSite), std::chrono::milliseconds(0));
    // If the lock were not held, the save below would succeed and the test would say nothing about
    // waiting.
    ASSERT_TRUE(batchRun.Held());
    window.mnuFileSave->trigger();
    EXPECT_EQ(Messages(), std::vector<std::string>{"The site " + demoSite + " is in use by another run." +
                                                   kNotSavedInUse});
    EXPECT_EQ(ReadFile(demoSite), before);
    EXPECT_TRUE(site.state.fSiteChanged);
  }
  // The lock was released at the end of the block above. The change is still in memory and marked
  // as unsaved, so the same command now completes.
  window.mnuFileSave->trigger();
  EXPECT_NE(ReadFile(demoSite).find("\"Mine\""), std::string::npos);
  EXPECT_FALSE(site.state.fSiteChanged);
}

TEST_F(LifeCycleTest, AReadOnlyOptionsFileWarnsOnceAtCloseAndTheWindowStillCloses) {
  window.Load(appDir, demoSite);
  const std::string ini = appDir + "/tessarin.ini";
  const std::string before = ReadFile(ini);
  // Replaces the permissions of the options file with read access for owner, group and others, so
  // that writing it at close fails.
  std::filesystem::permissions(ini, std::filesystem::perms::owner_read | std::filesystem::perms::group_read |
                                        std::filesystem::perms::others_read);
  // Makes the options in memory differ from the file, so the final comparison would notice if they
  // had been written after all.
  site.state.ProgramOptions.fChildrenAsTokens = true;
  // A failure to save the options gives one message but does not hold the window open, unlike a
  // failure to save the site.
  EXPECT_TRUE(window.close());
  EXPECT_EQ(Messages(), std::vector<std::string>{"Could not save the Tessarin Options into " + ini});
  EXPECT_EQ(ReadFile(ini), before);
}

}  // namespace
}  // namespace tessarin
