/*
 * Drives the file types dialog, and the attributes dialog it opens, on a loaded demo site. The
 * checks compare three places: the type table in memory, the types file on disk and the messages
 * shown. One fixture opens the dialog from the main window's menu and keeps the file's starting
 * text, so a test can show that a path left the file as it was. A second fixture builds on it,
 * with three known attributes and the attributes dialog already open. Answers and file choices
 * have to be queued before the click that asks for them, because the dialogs take them from the
 * queue instead of waiting for a user.
 */
#include <QCheckBox>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTest>
#include <filesystem>
#include <functional>

#include "lifecycle_fixture.h"
#include "model/siteops.h"
#include "platform/filelock.h"
#include "store/typesfile.h"
#include "store/uselock.h"
#include "tabwalk.h"
#include "ui/dialogs/frmedittypes.h"
#include "ui/dialogs/frmoptionstessarin.h"
#include "ui/dialogs/frmtypeattribs.h"

namespace tessarin {
namespace {

using testing_support::LifeCycleTest;
using testing_support::ReadFile;
using testing_support::WriteFile;

// Each test begins with the dialog open on the types just read and with no message shown. Tests
// that close the dialog and open it again must fetch `editor` anew through window.TypesEditor(),
// since the old pointer may belong to a deleted dialog.
class TypesEditorTest : public LifeCycleTest {
 protected:
  void SetUp() override {
    LifeCycleTest::SetUp();
    window.Load(appDir, demoSite);
    ASSERT_TRUE(Messages().empty());
    typesFile = appDir + "/types.typ";
    // Read before the menu item opens the dialog, so later comparisons are against the file as it
    // was before the dialog could touch it.
    savedTypes = ReadFile(typesFile);
    window.mnuOptionsTypes->trigger();
    editor = window.TypesEditor();
    ASSERT_NE(editor, nullptr);
  }
  // An answer left in the queue means that an expected question was never asked, so this catches a
  // missing prompt even when the test body does not look for it.
  void TearDown() override { EXPECT_EQ(site.ui.UnusedAnswers(), 0u); }

  // Gives the rows from top to bottom. Comparing the result with TableNames() checks that list and
  // table agree in order as well as in content.
  std::vector<std::string> ListedNames() {
    std::vector<std::string> names;
    for (int i = 0; i < editor->lstName->count(); ++i)
      names.push_back(FromQ(editor->lstName->item(i)->text()));
    return names;
  }
  std::vector<std::string> TableNames() {
    std::vector<std::string> names;
    // The type table counts from 1, while the rows of the list widget count from 0.
    for (int i = 1; i <= site.state.TypeTable.NoOfTypes(); ++i)
      names.push_back(site.state.TypeTable.Item(i).Name);
    return names;
  }
  // Making the row current is what fills the dialog's fields. Exactly one match is required, so a
  // name listed twice fails here just as a missing one does.
  void Select(const std::string& name) {
    const auto found = editor->lstName->findItems(ToQ(name), Qt::MatchExactly);
    ASSERT_EQ(found.size(), 1) << name;
    editor->lstName->setCurrentItem(found.front());
  }
  // Opens the attributes editor on the selected type.
  frmTypeAttribs* OpenAttributes() {
    // Several attributes dialogs can be open at once, so the new one is recognised by the count
    // going up by one. It is taken from the end because Qt keeps children in the order they were
    // added. The result is null when the click opened nothing.
    const auto before = window.findChildren<frmTypeAttribs*>().size();
    editor->cmdAttribs_Click();
    const auto open = window.findChildren<frmTypeAttribs*>();
    return open.size() == before + 1 ? open.back() : nullptr;
  }
  // Carries out pending deleteLater() calls now instead of when the event loop comes round to
  // them. Pointers to a dialog that was waiting for deletion are invalid afterwards.
  static void DeleteClosed() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
  // Hands the box a focus-out event directly, so its handling of being left runs without an active
  // window or any real change of focus.
  static void LeaveBox(QWidget* box) {
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QCoreApplication::sendEvent(box, &out);
  }

  // The path of the file the dialog reads and writes, and that file's text from before the dialog
  // was opened.
  std::string typesFile, savedTypes;
  frmEditTypes* editor = nullptr;
};

TEST_F(TypesEditorTest, OpeningReadsTheFileThenListsTheTypesInOrderWithTheDefaultIcon) {
  EXPECT_EQ(editor->windowTitle(), "Tessarin - File Types");
  EXPECT_TRUE(editor->isVisible());
  EXPECT_EQ(ListedNames(), TableNames());
  EXPECT_EQ(ListedNames().front(), "Page");
  EXPECT_EQ(editor->CurIconFile, "Default.bmp");
  EXPECT_FALSE(editor->imgIcon->pixmap().isNull());
  EXPECT_FALSE(editor->fTypeChanged);
  EXPECT_TRUE(editor->cmdUpdateType->isDefault());

  // Filling the fields from the selected row must not count as an edit, so fTypeChanged is still
  // false after all the boxes have been set. Changing gif to GIF below then sets it, so a
  // difference in case alone is enough.
  Select("GIF Image");
  EXPECT_EQ(editor->txtName->text(), "GIF Image");
  EXPECT_EQ(editor->txtExtension->text(), "gif");
  EXPECT_TRUE(editor->chkBinary->isChecked());
  EXPECT_FALSE(editor->chkInclude->isChecked());
  EXPECT_TRUE(editor->chkInstall->isChecked());
  EXPECT_EQ(editor->CurIconFile, "gif.bmp");
  EXPECT_FALSE(editor->fTypeChanged);
  editor->txtExtension->setText("GIF");
  EXPECT_TRUE(editor->fTypeChanged);
}

TEST_F(TypesEditorTest, ATypeWithEditorIconAndAttributesIsSavedByOkAndGivesNewObjectsItsAttributes) {
  editor->txtName->setText("Text");
  editor->txtExtension->setText("txt");
  site.ui.QueueFile("/usr/bin/editor");
  editor->cmdEditor->click();
  // The icon is chosen by its full path inside the program's directory, but the saved record
  // further down holds the bare name page.bmp.
  site.ui.QueueFile(appDir + "/page.bmp");
  editor->cmdIcon->click();
  editor->chkInstall->setChecked(true);
  editor->cmdAddType->click();
  EXPECT_TRUE(Messages().empty());
  EXPECT_EQ(ListedNames().back(), "Text");
  EXPECT_EQ(editor->txtName->text(), "");
  EXPECT_FALSE(editor->fTypeChanged);
  ASSERT_EQ(site.ui.FileDialogs().size(), 2u);
  EXPECT_EQ(site.ui.FileDialogs()[0].filter, "Programs (*)|*|All Files (*.*)|*.*");
  EXPECT_EQ(site.ui.FileDialogs()[1].filter, "BMP Files (*.bmp)|*.bmp|All Files (*.*)|*.*");

  Select("Text");
  frmTypeAttribs* attribs = OpenAttributes();
  ASSERT_NE(attribs, nullptr);
  EXPECT_EQ(attribs->windowTitle(), "Tessarin - Attributes");
  EXPECT_EQ(attribs->lblName->text(), "Text");
  attribs->txtExpr->setPlainText("<a href='%url%'>%desc%</a> %class%");
  attribs->txtName->setText("class");
  attribs->txtValue->setText("text");
  attribs->cmdAdd->click();
  attribs->txtName->setText("lang");
  attribs->txtValue->setText("en");
  attribs->cmdAdd->click();
  attribs->cmdOk->click();
  // The attributes belong to the type, yet confirming them marks the site as changed too;
  // cancelling that dialog does not.
  EXPECT_TRUE(site.state.fSiteChanged);

  editor->cmdOk->click();
  EXPECT_TRUE(Messages().empty());
  EXPECT_FALSE(editor->isVisible());
  // The record is one line ending in CRLF, followed by one line for each attribute in the order
  // added. The 2 before the expression is the number of those lines. Of the three flags the last
  // is #TRUE#, since install was the one box ticked.
  EXPECT_NE(
      ReadFile(typesFile).find("\"Text\",\"txt\",\"/usr/bin/editor\",\"\",\"\",\"\",#FALSE#,#FALSE#,#TRUE#,"
                               "\"page.bmp\",2,\"<a href='%url%'>%desc%</a> %class%\"\r\n"
                               "\"class\",\"text\"\r\n\"lang\",\"en\"\r\n"),
      std::string::npos);

  // A new object takes its attributes and expression from its type in the table. Attributes count
  // from 1, so number 1 is class=text, and the expression is handed over with its % marks
  // unexpanded.
  const WebObj& made = AddObj(site.state, "Text");
  ASSERT_EQ(made.NoOfAttribs(), 2);
  EXPECT_EQ(made.GetAttribValue(1), "text");
  EXPECT_EQ(made.AttribExpr, "<a href='%url%'>%desc%</a> %class%");
}

TEST_F(TypesEditorTest, RefusalsShowTheirMessagesAndUpdateNeverRenames) {
  // The first Add is refused because the name is empty, the second because Page is already in the
  // table.
  editor->cmdAddType->click();
  Select("Page");
  editor->cmdAddType->click();
  // Update stores into the type selected in the list and ignores the name box. The extension html
  // therefore reaches Page, and no type called Renamed appears.
  editor->txtName->setText("Renamed");
  editor->txtGenerate->setText("html");
  editor->cmdUpdateType->click();
  EXPECT_EQ(Messages(), (std::vector<std::string>{"You must enter a Name for the type",
                                                  "This type already exists. You must use update"}));
  EXPECT_EQ(site.ui.Messages()[1].style, MsgStyle::Exclamation);
  EXPECT_EQ(GetType(site.state.TypeTable, "Page")->GenerateExt, "html");
  EXPECT_FALSE(GetType(site.state.TypeTable, "Renamed").IsStored());
  EXPECT_EQ(ListedNames(), TableNames());

  editor->cmdUpdateType->click();  // no row selected after the list was refilled
  // With no row selected, Update and Attributes both stay silent, so the count remains at the two
  // messages from above.
  editor->cmdAttribs->click();
  EXPECT_EQ(Messages().size(), 2u);
}

TEST_F(TypesEditorTest, RemoveLeavesTheFieldsSoAddBringsTheTypeBackAtTheEnd) {
  const int count = site.state.TypeTable.NoOfTypes();
  Select("Include");
  editor->cmdRemoveType->click();
  EXPECT_EQ(site.state.TypeTable.NoOfTypes(), count - 1);
  EXPECT_EQ(ListedNames(), TableNames());
  EXPECT_EQ(editor->txtName->text(), "Include");
  // The fields left over from a removed type do not count as unsaved edits, so pressing OK
  // straight after Remove asks no question.
  EXPECT_FALSE(editor->fTypeChanged);
  editor->cmdAddType->click();
  // Add appends, so the type loses its old place in the order. Its include flag comes back from
  // the check box that Remove left ticked.
  EXPECT_EQ(TableNames().back(), "Include");
  EXPECT_TRUE(GetType(site.state.TypeTable, "Include")->fInclude);
  EXPECT_TRUE(Messages().empty());
}

TEST_F(TypesEditorTest, OkKeepsTheTypesFileWhileABatchRunHoldsItsLock) {
  Select("Include");
  editor->cmdRemoveType->click();
  // With no waiting time, OK gives up at once on a lock that is held, instead of delaying the
  // test.
  editor->lockWait = std::chrono::milliseconds(0);
  {
    // Takes the lock that belongs to the types file, as another run would. The enclosing block
    // matters: its end destroys the FileLock and frees the lock, which lets the second OK save.
    const FileLock batchRun(UseLockPath(typesFile), std::chrono::milliseconds(0));
    ASSERT_TRUE(batchRun.Held());
    editor->cmdOk->click();
    ASSERT_EQ(Messages().size(), 1u);
    // Searching backwards from position 0 can match at the very start alone, so this checks how
    // the message begins and leaves the rest of its wording open.
    EXPECT_EQ(Messages()[0].rfind("The types file " + typesFile + " is in use by another run.", 0), 0u);
    EXPECT_EQ(ReadFile(typesFile), savedTypes);
    EXPECT_TRUE(editor->isVisible());
  }
  // The removal outlived the refusal in the table, so the same button now writes a file without
  // Include.
  editor->cmdOk->click();
  EXPECT_FALSE(editor->isVisible());
  EXPECT_EQ(ReadFile(typesFile).find("\"Include\""), std::string::npos);
}

TEST_F(TypesEditorTest, OkWithUnstoredFieldsAsksAndSavesTheTableWithoutThem) {
  Select("Page");
  editor->txtExtension->setText("changed");
  // Cancel goes back to the dialog with the typed extension still in its box. Ok, further down,
  // saves the table and drops what was typed.
  site.ui.QueueAnswer(MsgAnswer::Cancel);
  editor->cmdOk->click();
  EXPECT_EQ(Messages(), (std::vector<std::string>{"The current type has not been added/updated"}));
  EXPECT_EQ(site.ui.Messages()[0].style, MsgStyle::OkCancelQuestion);
  EXPECT_TRUE(editor->isVisible());

  site.ui.QueueAnswer(MsgAnswer::Ok);
  editor->cmdOk->click();
  EXPECT_FALSE(editor->isVisible());
  // The typed extension never reached the table, so saving reproduces the starting text exactly.
  // This also shows that reading the file and writing it again changes nothing in it.
  EXPECT_EQ(ReadFile(typesFile), savedTypes);
  EXPECT_EQ(GetType(site.state.TypeTable, "Page")->Extension, "tpl");
}

TEST_F(TypesEditorTest, CancelReadsTheFileBackAndTheGridShowsTheIconsRead) {
  // The picture in this row depends on the type Page: the next test removes that type and the
  // picture goes.
  const int row = RowOf("$HOME");
  ASSERT_TRUE(window.grdSite->Grid()->HasPicture(row));
  // The Cancel button, Escape and closing the window must all have the same effect, which is to
  // read the file back into the table.
  const std::function<void(frmEditTypes*)> cancels[] = {
      [](frmEditTypes* dialog) { dialog->cmdCancel->click(); },
      [](frmEditTypes* dialog) { QTest::keyClick(dialog, Qt::Key_Escape); },
      [](frmEditTypes* dialog) { dialog->close(); },
  };
  for (const auto& cancel : cancels) {
    // The previous pass closed the dialog, so each pass opens it again and fetches the pointer
    // before using it.
    window.mnuOptionsTypes->trigger();
    editor = window.TypesEditor();
    Select("Page");
    editor->cmdRemoveType->click();
    editor->txtName->setText("Extra");
    editor->cmdAddType->click();
    cancel(editor);
    EXPECT_FALSE(editor->isVisible());
    EXPECT_TRUE(GetType(site.state.TypeTable, "Page").IsStored());
    EXPECT_FALSE(GetType(site.state.TypeTable, "Extra").IsStored());
    EXPECT_EQ(ReadFile(typesFile), savedTypes);
    // Page was out of the table for a moment; once the file has been read back, the row must have
    // its picture again.
    EXPECT_TRUE(window.grdSite->Grid()->HasPicture(row));
  }
}

TEST_F(TypesEditorTest, OkRedrawsTheGridWithTheSavedTypes) {
  const int row = RowOf("$HOME");
  Select("Page");
  editor->cmdRemoveType->click();
  editor->cmdOk->click();
  EXPECT_FALSE(window.grdSite->Grid()->HasPicture(row));
  EXPECT_EQ(ReadFile(typesFile).find("\"Page\""), std::string::npos);
}

TEST_F(TypesEditorTest, AFailedSaveKeepsTheDialogOpenWithItsEdits) {
  // The dialog has already opened from the real file. Pointing the path at a directory that does
  // not exist makes the writing fail and nothing before it.
  site.state.ProgramOptions.TypesFile = appDir + "/missing-dir/types.typ";
  editor->txtName->setText("Kept");
  editor->cmdAddType->click();
  editor->cmdOk->click();
  EXPECT_EQ(Messages(),
            (std::vector<std::string>{"An error occured writing the type definition file: " + appDir +
                                      "/missing-dir/types.typ. The types may not have been saved."}));
  EXPECT_TRUE(editor->isVisible());
  EXPECT_TRUE(GetType(site.state.TypeTable, "Kept").IsStored());
  EXPECT_EQ(ListedNames().back(), "Kept");
}

TEST_F(TypesEditorTest, QuotesBecomeApostrophesOnLeavingABoxAndWhenStored) {
  editor->txtEditor->setText("/opt/\"ed\"");
  // setText() does not emit editingFinished, so the signal is raised by hand to stand for leaving
  // the box. The name and extension below get no such signal, which shows that Add replaces the
  // quotes as well.
  emit editor->txtEditor->editingFinished();
  EXPECT_EQ(editor->txtEditor->text(), "/opt/'ed'");
  editor->txtName->setText("Say \"x\"");
  editor->txtExtension->setText("\"x");
  editor->cmdAddType->click();
  const TypeObj& added = site.state.TypeTable.Item(site.state.TypeTable.NoOfTypes());
  EXPECT_EQ(added.Name, "Say 'x'");
  EXPECT_EQ(added.Extension, "'x");
  EXPECT_EQ(added.Editor, "/opt/'ed'");
}

TEST_F(TypesEditorTest, ChoosingAnIconOutsideTheProgramsDirectoryStoresTheFallbackName) {
  // The file is a copy of an icon from the program's directory, so its location is the one thing
  // that can cause the refusal.
  const std::string elsewhere = dir.Path("mine.bmp");
  WriteFile(elsewhere, ReadFile(appDir + "/gif.bmp"));
  site.ui.QueueFile(elsewhere);
  editor->cmdIcon->click();
  EXPECT_EQ(Messages(),
            (std::vector<std::string>{
                "Icons must be in the same directory as the executable. This icon is not in " + appDir}));
  // The fallback name is in lower case, unlike the Default.bmp set on opening, and the comparison
  // is case sensitive. Falling back also counts as an edit.
  EXPECT_EQ(editor->CurIconFile, "default.bmp");
  EXPECT_TRUE(editor->fTypeChanged);
}

TEST_F(TypesEditorTest, AMissingDefaultIconIsReportedAndTheDialogStillWorks) {
  // The setup opened the dialog while the icon still existed. It has to be closed and destroyed
  // first, so that the menu item builds a new dialog that looks for the icon again.
  editor->close();
  DeleteClosed();
  std::filesystem::remove(appDir + "/Default.bmp");
  window.mnuOptionsTypes->trigger();
  editor = window.TypesEditor();
  ASSERT_NE(editor, nullptr);
  EXPECT_EQ(Messages(),
            (std::vector<std::string>{"The file " + appDir +
                                      "/Default.bmp is missing. You will need to re-install this to "
                                      "edit the types"}));
  EXPECT_EQ(site.ui.Messages()[0].style, MsgStyle::Critical);
  EXPECT_EQ(editor->CurIconFile, "");
  EXPECT_EQ(ListedNames(), TableNames());
}

TEST_F(TypesEditorTest, OpeningAgainReadsTheFileAndRefillsTheList) {
  editor->txtName->setText("Unsaved");
  editor->cmdAddType->click();
  // The open dialog is reused, as the equal pointers show, but the file is read again. The added
  // type had not been saved, so it disappears from both table and list.
  window.mnuOptionsTypes->trigger();
  EXPECT_EQ(window.TypesEditor(), editor);
  EXPECT_FALSE(GetType(site.state.TypeTable, "Unsaved").IsStored());
  EXPECT_EQ(ListedNames(), TableNames());
}

TEST_F(TypesEditorTest, TypesLoadedByTheProgramOptionsAreListedByTheOpenEditor) {
  const std::string other = dir.Path("other.typ");
  WriteFile(other,
            "\"Only\",\"only\",\"none\",\"none\",\"\",\"\",#FALSE#,#FALSE#,#TRUE#,\"page.bmp\",0,\"\"\r\n");
  window.mnuOptionsTessarin->trigger();
  frmOptionsTessarin* options = window.ProgramOptionsDialog();
  ASSERT_NE(options, nullptr);
  options->txtTypesFile->setText(ToQ(other));
  // OK asks two questions here, and the answers are used in the order they were queued: No to the
  // first, Yes to the second.
  site.ui.QueueAnswer(MsgAnswer::No);
  site.ui.QueueAnswer(MsgAnswer::Yes);
  options->cmdOk->click();
  EXPECT_EQ(ListedNames(), std::vector<std::string>{"Only"});
  // The new file holds the single type Only, so the $HOME row no longer finds Page and loses its
  // picture.
  EXPECT_FALSE(window.grdSite->Grid()->HasPicture(RowOf("$HOME")));
}

// The attributes editor holds its type by name and table generation: whatever frees the
// type in between, its OK finds out and stores nothing.
TEST_F(TypesEditorTest, AReloadOrRemovalWhileTheAttributesEditorIsOpenDiscardsItsEditsAndSaysSo) {
  const std::string gone =
      "The type Page is no longer in the file types, so its attributes have not been changed.";
  // Each case replaces or removes the type behind an attributes dialog that stays open, and all
  // must end with the same message and an unchanged file.
  const struct {
    const char* what;
    std::function<void()> free;
  } cases[] = {
      {"the types editor opened again", [&] { window.mnuOptionsTypes->trigger(); }},
      {"the types editor cancelled",
       [&] {
         editor->cmdCancel->click();
         // Destroys the types editor before the attributes dialog is confirmed, so that dialog's
         // OK must work without the editor it was opened from.
         DeleteClosed();
       }},
      {"the types editor confirmed",
       [&] {
         editor->cmdOk->click();
         DeleteClosed();
       }},
      {"the type removed", [&] { editor->cmdRemoveType->click(); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    window.mnuOptionsTypes->trigger();
    editor = window.TypesEditor();
    // Forgets the messages of earlier passes, so the comparison below sees those of this pass
    // alone.
    site.ui.Clear();
    Select("Page");
    frmTypeAttribs* attribs = OpenAttributes();
    ASSERT_NE(attribs, nullptr);
    attribs->txtName->setText("added");
    attribs->cmdAdd->click();
    c.free();
    attribs->cmdOk->click();
    EXPECT_EQ(Messages(), std::vector<std::string>{gone});
    EXPECT_FALSE(attribs->isVisible());
    DeleteClosed();
    for (int i = 1; i <= site.state.TypeTable.NoOfTypes(); ++i)
      EXPECT_EQ(site.state.TypeTable.Item(i).AttribExpr.find("added"), std::string::npos);
    EXPECT_EQ(ReadFile(typesFile), savedTypes);
  }
}

TEST_F(TypesEditorTest, TwoAttributesEditorsOnOneTypeTheLastConfirmedWins) {
  Select("Page");
  frmTypeAttribs* first = OpenAttributes();
  frmTypeAttribs* second = OpenAttributes();
  ASSERT_TRUE(first && second && first != second);
  second->txtExpr->setPlainText("second");
  first->txtExpr->setPlainText("first");
  // The dialog opened last is confirmed first. Since the text "first" is what remains, the order
  // of opening does not decide. Storing from one dialog also leaves the type valid for the other,
  // which still saves without a message.
  second->cmdOk->click();
  first->cmdOk->click();
  EXPECT_EQ(GetType(site.state.TypeTable, "Page")->AttribExpr, "first");
}

// Starts each test with Page holding exactly a=1, b=2 and c=3, and the attributes dialog open on
// it.
class AttributesEditorTest : public TypesEditorTest {
 protected:
  void SetUp() override {
    TypesEditorTest::SetUp();
    TypeObj& page = *GetType(site.state.TypeTable, "Page");
    // Drops the attributes read from the file. The three pairs must be in the table before the
    // dialog opens, because it lists what it finds at that moment.
    page.InitAttribs(0);
    page.AddAttrib("a", "1");
    page.AddAttrib("b", "2");
    page.AddAttrib("c", "3");
    Select("Page");
    attribs = OpenAttributes();
    ASSERT_NE(attribs, nullptr);
  }
  // Reads the type table, not the dialog, so it shows what has really been stored, as name=value
  // in stored order. The type is looked up afresh on each call.
  std::vector<std::string> Stored() {
    std::vector<std::string> pairs;
    const auto page = GetType(site.state.TypeTable, "Page");
    for (int i = 1; i <= page->NoOfAttribs(); ++i)
      pairs.push_back(page->GetAttrib(i) + "=" + page->GetAttribValue(i));
    return pairs;
  }
  frmTypeAttribs* attribs = nullptr;
};

TEST_F(AttributesEditorTest, InitListsThePairsAndEditThenNoRemovesOne) {
  ASSERT_EQ(attribs->Attribs->rowCount(), 3);
  EXPECT_EQ(attribs->Attribs->item(1, 0)->text(), "b");
  EXPECT_EQ(attribs->Attribs->item(1, 1)->text(), "2");
  EXPECT_EQ(attribs->txtExpr->toPlainText().toStdString(), GetType(site.state.TypeTable, "Page")->AttribExpr);
  attribs->ListClick(1);
  // Edit moves the pair out of the list and into the boxes, so three rows become two. Answering No
  // on the way out then loses b altogether.
  attribs->cmdEdit->click();
  EXPECT_EQ(attribs->txtName->text(), "b");
  EXPECT_EQ(attribs->txtValue->text(), "2");
  EXPECT_EQ(attribs->Attribs->rowCount(), 2);
  site.ui.QueueAnswer(MsgAnswer::No);
  attribs->cmdOk->click();
  EXPECT_EQ(Messages(), (std::vector<std::string>{"Add the attribute before exiting?"}));
  EXPECT_EQ(site.ui.Messages()[0].style, MsgStyle::YesNoQuestion);
  EXPECT_EQ(Stored(), (std::vector<std::string>{"a=1", "c=3"}));
}

TEST_F(AttributesEditorTest, AnEditedAttributeMovesToTheEndAndALaterDuplicateWins) {
  // Editing takes a out of the list and Add puts it at the end, giving b, c, a. The second c,
  // added by answering Yes, passes its value to the c already there, which keeps its place: b=2,
  // c=later, a=changed.
  attribs->ListClick(0);
  attribs->cmdEdit->click();
  attribs->txtValue->setText("changed");
  attribs->cmdAdd->click();
  attribs->txtName->setText("c");
  attribs->txtValue->setText("later");
  site.ui.QueueAnswer(MsgAnswer::Yes);
  attribs->cmdOk->click();
  EXPECT_EQ(Stored(), (std::vector<std::string>{"b=2", "c=later", "a=changed"}));
}

TEST_F(AttributesEditorTest, RemoveTakesOutTheSelectedPairAndCancelStoresNothing) {
  attribs->cmdRemove->click();  // nothing selected
  EXPECT_EQ(attribs->Attribs->rowCount(), 3);
  attribs->ListClick(2);
  attribs->cmdRemove->click();
  ASSERT_EQ(attribs->Attribs->rowCount(), 2);
  EXPECT_EQ(attribs->Attribs->item(1, 0)->text(), "b");
  // The removed pair and the new expression exist in the dialog alone, so Cancel leaves the table
  // and the site's changed flag as they were.
  attribs->txtExpr->setPlainText("other");
  attribs->cmdCancel->click();
  EXPECT_FALSE(attribs->isVisible());
  EXPECT_EQ(Stored(), (std::vector<std::string>{"a=1", "b=2", "c=3"}));
  EXPECT_FALSE(site.state.fSiteChanged);
}

TEST_F(AttributesEditorTest, QuotesBecomeApostrophesOnLeavingEachBoxAndAtAddAndOk) {
  attribs->txtExpr->setPlainText("<a \"x\">");
  LeaveBox(attribs->txtExpr);
  EXPECT_EQ(attribs->txtExpr->toPlainText(), "<a 'x'>");
  attribs->txtName->setText("q\"");
  attribs->txtValue->setText("v\"");
  attribs->cmdAdd->click();  // as Enter does, with the focus still in a box
  EXPECT_EQ(attribs->Attribs->item(3, 0)->text(), "q'");
  EXPECT_EQ(attribs->Attribs->item(3, 1)->text(), "v'");
  // No focus-out is sent this time, so it is OK itself that must replace the quotes.
  attribs->txtExpr->setPlainText("\"late\"");
  attribs->cmdOk->click();
  EXPECT_EQ(GetType(site.state.TypeTable, "Page")->AttribExpr, "'late'");
  EXPECT_EQ(Stored().back(), "q'=v'");
}

TEST_F(TypesEditorTest, TabFollowsReadingOrderAndEscCloses) {
  editor->show();
  const std::vector<std::string> order = testing_support::TabOrder(editor, editor->lstName);
  // The list at the left, then the right column from the top (each program's button before
  // its box), then the row of buttons.
  EXPECT_EQ(order,
            (std::vector<std::string>{
                "lstName",      "cmdIcon",    "txtName",      "txtExtension",  "cmdEditor",     "txtEditor",
                "cmdPreviewer", "txtPreview", "cmdGenerator", "txtGenerator",  "txtGenerate",   "chkBinary",
                "chkInclude",   "chkInstall", "cmdAddType",   "cmdUpdateType", "cmdRemoveType", "cmdClear",
                "cmdAttribs",   "cmdOk",      "cmdCancel"}));
  // The key is sent to a text box, which does not use Escape and lets it travel up to the dialog.
  QTest::keyClick(editor->txtName, Qt::Key_Escape);
  EXPECT_FALSE(editor->isVisible());
}

TEST_F(AttributesEditorTest, TabFollowsReadingOrderEnterAddsEscCancels) {
  using testing_support::PressIn;
  attribs->show();
  // The expression box passes Tab on, and the list passes it to the row of buttons.
  EXPECT_EQ(testing_support::TabOrder(attribs, attribs->txtExpr),
            (std::vector<std::string>{"txtExpr", "txtName", "txtValue", "lstAttribs", "cmdAdd", "cmdEdit",
                                      "cmdRemove", "cmdOk", "cmdCancel"}));
  attribs->txtName->setText("d");
  attribs->txtValue->setText("4");
  // Return in the value box works as the Add button: d=4 becomes the fourth row and the dialog
  // stays open.
  ASSERT_TRUE(PressIn(attribs, attribs->txtValue, Qt::Key_Return));
  ASSERT_EQ(attribs->Attribs->rowCount(), 4);
  EXPECT_EQ(attribs->Attribs->item(3, 0)->text(), "d");
  attribs->txtExpr->setPlainText("changed");
  // By now the list has a new pair and the expression is altered, yet Escape stores neither.
  ASSERT_TRUE(PressIn(attribs, attribs->txtExpr, Qt::Key_Escape));
  EXPECT_FALSE(attribs->isVisible());
  EXPECT_EQ(Stored(), (std::vector<std::string>{"a=1", "b=2", "c=3"}));
  EXPECT_FALSE(site.state.fSiteChanged);
}

}  // namespace
}  // namespace tessarin
