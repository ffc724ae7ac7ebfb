/*
 * Runs the object properties dialog inside a real main window, on a site in memory with its files
 * in a temporary directory. Dialogs are opened through the window's menu actions and read back
 * from PropertiesDialogs(), which a closed dialog leaves. Each dialog works on its own copy of the
 * object, so the tests look at the boxes and at the site separately: the site may change only on
 * Ok, and Ok can still refuse. Answers and file choices have to be queued before the click that
 * asks for them.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QFrame>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <filesystem>

#include "lifecycle_fixture.h"
#include "model/siteops.h"
#include "tabwalk.h"
#include "ui/dialogs/frmproperties.h"
#include "ui/dialogs/propertycontrols.h"
#include "ui/qtservices/dragref.h"

namespace tessarin {
namespace {

using testing_support::ReadFile;
using testing_support::TempDir;
using testing_support::TestSite;
using testing_support::WriteFile;
using Strings = std::vector<std::string>;

// Written out in full, so that the tests also hold the exact wording the user sees.
constexpr const char* kLoop = "This relationship will result in an infinite loop. It cannot be added.";

// Gives the texts in list order, so a comparison checks the order as well as the contents.
QStringList Rows(const QListWidget* list) {
  QStringList rows;
  for (int i = 0; i < list->count(); ++i) rows << list->item(i)->text();
  return rows;
}

class PropertiesDialogTest : public ::testing::Test {
 protected:
  // Runs after all members are built, so the window exists before the types do. Page has one
  // attribute, Image none, and Folder is the type that brings up the auto-add box.
  PropertiesDialogTest() {
    site.state.SiteOptions.SrcDir = dir.MakeDir("src");
    TypeObj& page = site.AddType("Page", "htm");
    page.AddAttrib("title", "Untitled");
    // The attribute's value takes the place of its name between the percent signs: with the
    // default title this gives <a>Untitled</a>.
    page.AttribExpr = "<a>%title%</a>";
    site.AddType("Image", "gif");
    site.AddType("Folder", "");
    window.SiteInit();
  }

  // Also writes the object's file, because Ok asks about copying a template when the file is
  // missing. RefVal is not set here, so a test can see when Ok fills it.
  WebObj& Page(const std::string& ref, const std::string& title) {
    WebObj& obj = site.Add(ref, ref + ".htm", "Page");
    obj.AddAttrib("title", title);
    obj.AttribExpr = "<a>%title%</a>";
    WriteFile(dir.Path("src/" + ref + ".htm"), "x");
    return obj;
  }

  // Returns the first matching row, as an object with several parents has several rows. 0, the
  // header's row, means not found.
  int RowOf(const std::string& ref) {
    for (int row = 1; row < window.grdSite->Rows(); ++row) {
      if (window.grdSite->Grid()->CellText(row, kColRef) == ref) return row;
    }
    return 0;
  }

  // The newest dialog is last in the window's list. If none opened, back() would be called on an
  // empty list.
  frmProperties* OpenNew() {
    window.mnuFileNewPage->trigger();
    return window.PropertiesDialogs().back();
  }

  // Opens the object's dialog from its row; every object is drawn expanded.
  frmProperties* OpenEdit(const std::string& ref) {
    // A child of a collapsed parent has no row, and RowOf would then give 0. Objects count from 1.
    for (int i = 1; i <= site.state.SiteObjects.NoOfObjects(); ++i)
      site.state.SiteObjects.Item(i).fShowChildren = true;
    window.RefreshGrid();
    window.grdSite->HighLightRow(RowOf(ref), false);
    window.mnuObjectDetails->trigger();
    return window.PropertiesDialogs().back();
  }

  // Setting the text in code moves no focus, so the handler for leaving the box is called by hand.
  static void Type(frmProperties* dialog, const char* type) {
    dialog->comType->setEditText(type);
    dialog->comType_LostFocus();
  }

  // The directory is declared first and so destroyed last, after the window and the site that use
  // it.
  TempDir dir;
  TestSite site;
  MemoryPasswordStore passwords;
  frmWebTool window{site.state, passwords};
};

TEST_F(PropertiesDialogTest, ANewObjectIsMadeFromATemplateAndShownInTheGrid) {
  const std::string templ = dir.Path("page.tpl");
  WriteFile(templ, "<html>template</html>");
  frmProperties* dialog = OpenNew();
  EXPECT_EQ(dialog->windowTitle(), "Tessarin - Object Properties");
  EXPECT_TRUE(dialog->isVisible());
  EXPECT_FALSE(dialog->fEdit);
  EXPECT_TRUE(dialog->txtRef->isEnabled());
  EXPECT_TRUE(dialog->Frame1->isVisible());
  EXPECT_FALSE(dialog->Frame2->isVisible());
  EXPECT_FALSE(dialog->chkAutoAdd->isVisible());
  EXPECT_TRUE(dialog->comType->currentText().isEmpty());
  EXPECT_EQ(dialog->lstName->count(), 0);
  EXPECT_EQ(dialog->TmpItem.Generated, NeverDate());
  QStringList types;
  for (int i = 0; i < dialog->comType->count(); ++i) types << dialog->comType->itemText(i);
  // Sorted by name, though the types were added as Page, Image, Folder.
  EXPECT_EQ(types, (QStringList{"Folder", "Image", "Page"}));

  Type(dialog, "Page");  // a new object takes the type's attributes without a question
  EXPECT_EQ(Rows(dialog->lstName), QStringList{"title"});
  EXPECT_EQ(dialog->txtExpr->toPlainText(), "<a>%title%</a>");
  EXPECT_EQ(dialog->txtRefVal->toPlainText(), "<a>Untitled</a>");
  dialog->txtRef->setText("home");
  dialog->txtFile->setText("index.htm");
  dialog->txtDesc->setText("Home page");
  // index.htm is not in the source directory yet, so Ok asks. Yes leads on to the file dialog,
  // where the queued template is chosen and then copied under the new name.
  site.ui.QueueAnswer(MsgAnswer::Yes);
  site.ui.QueueFile(templ);
  dialog->cmdOk->click();

  EXPECT_EQ(site.ui.MessageTexts(),
            Strings{"This object does not exist. Do you want to copy an existing file or template?"});
  EXPECT_EQ(ReadFile(dir.Path("src/index.htm")), "<html>template</html>");
  const WebObj& home = site.Obj("home");
  EXPECT_EQ(home.ObjType, "Page");
  EXPECT_EQ(home.Name, "Home page");
  EXPECT_EQ(home.RefVal, "<a>Untitled</a>");
  EXPECT_TRUE(window.PropertiesDialogs().empty());
  EXPECT_GT(RowOf("home"), 0);  // the grid was redrawn
  EXPECT_EQ(window.lblNoOfObjects->text(), "1");
  EXPECT_TRUE(site.state.fSiteChanged);
}

TEST_F(PropertiesDialogTest, EditingAnAttributeChangesThePreviewAndTheSiteOnOk) {
  Page("home", "Old");
  Page("kid", "Kid");
  site.Add("top");
  // Gives home one parent and one child, so that both lists of the dialog have something to show
  // and to keep.
  site.Link("top", "home");
  site.Link("home", "kid");
  frmProperties* dialog = OpenEdit("home");

  EXPECT_TRUE(dialog->fEdit);
  // The reference cannot be changed while editing; only a new object has this box enabled.
  EXPECT_FALSE(dialog->txtRef->isEnabled());
  EXPECT_EQ(dialog->txtRef->text(), "home");
  EXPECT_EQ(dialog->comType->currentText(), "Page");
  EXPECT_EQ(dialog->txtFile->text(), "home.htm");
  EXPECT_EQ(Rows(dialog->lstChild), QStringList{"kid"});
  EXPECT_EQ(Rows(dialog->lstParent), QStringList{"top"});
  EXPECT_EQ(dialog->txtRefVal->toPlainText(), "<a>Old</a>");
  EXPECT_FALSE(dialog->chkAutoAdd->isVisible());

  // The click handler is called by hand, since selecting the row in code is no click. It copies
  // the attribute into the two boxes.
  dialog->lstName->setCurrentRow(0);
  dialog->lstName_Click();
  EXPECT_EQ(dialog->txtName->text(), "title");
  EXPECT_EQ(dialog->txtValue->text(), "Old");
  dialog->txtValue->setText("New");
  // The name is already in the list, so Add replaces its value instead of adding a second title.
  // The preview follows at once.
  dialog->cmdAdd->click();
  EXPECT_EQ(Rows(dialog->lstName), QStringList{"title"});
  EXPECT_EQ(dialog->txtRefVal->toPlainText(), "<a>New</a>");
  EXPECT_TRUE(dialog->txtName->text().isEmpty());
  EXPECT_EQ(site.Obj("home").RefVal, "");  // the site changes only on OK

  dialog->cmdOk->click();
  EXPECT_TRUE(site.ui.Messages().empty());
  EXPECT_EQ(site.Obj("home").GetAttribValue(1), "New");
  EXPECT_EQ(site.Obj("home").RefVal, "<a>New</a>");
  EXPECT_EQ(site.Obj("home").Children(), Strings{"kid"});
  EXPECT_EQ(site.Obj("home").Parents(), Strings{"top"});
}

TEST_F(PropertiesDialogTest, OkKeepsTheObjectsPlaceAmongItsParentsChildrenAndTheSelection) {
  site.Add("top");
  site.Add("other");
  // home stands in the middle below top and first below other. If Ok removed the object and added
  // it at the end, top would list first, last, home.
  for (const char* ref : {"first", "home", "last"}) {
    Page(ref, ref);
    site.Link("top", ref);
  }
  site.Link("other", "home");
  site.Link("other", "last");
  frmProperties* dialog = OpenEdit("home");
  // Taken before Ok, for comparison with the row after the redraw. home has a row below each
  // parent, and this is the first of them.
  const int row = RowOf("home");
  dialog->txtDesc->setText("Home page");
  dialog->cmdOk->click();
  EXPECT_TRUE(site.ui.Messages().empty());
  EXPECT_EQ(site.Obj("home").Name, "Home page");
  EXPECT_EQ(site.Obj("top").Children(), (Strings{"first", "home", "last"}));
  EXPECT_EQ(site.Obj("other").Children(), (Strings{"home", "last"}));
  EXPECT_EQ(site.Obj("home").Parents(), (Strings{"top", "other"}));
  EXPECT_EQ(RowOf("home"), row);
  EXPECT_EQ(window.grdSite->SelStartRow, row);
  EXPECT_EQ(window.grdSite->SelEndRow, row);
  EXPECT_EQ(window.SelectedRefs(), Strings{"home"});
}

TEST_F(PropertiesDialogTest, CancelLeavesTheSiteAsItWas) {
  Page("home", "Old");
  frmProperties* dialog = OpenEdit("home");
  dialog->txtName->setText("title");
  dialog->txtValue->setText("Changed");
  // Changes only the dialog's copy. The next click finds no child to remove and must do no harm
  // either.
  dialog->cmdAdd->click();
  dialog->cmdRemoveChild->click();
  dialog->cmdExit->click();
  EXPECT_EQ(site.Obj("home").GetAttribValue(1), "Old");
  EXPECT_FALSE(site.state.fSiteChanged);
  EXPECT_TRUE(window.PropertiesDialogs().empty());
}

TEST_F(PropertiesDialogTest, PropertiesOpensOneStaggeredDialogPerSelectedRow) {
  Page("a", "A");
  Page("b", "B");
  window.RefreshGrid();
  window.grdSite->HighLightRow(1, false);
  window.grdSite->HighLightRow(2, true);
  window.mnuPopupDetails->trigger();
  // A copy of the window's list. Closing a dialog takes it off that list, so the loop below must
  // not walk the list itself.
  const auto dialogs = window.PropertiesDialogs();
  ASSERT_EQ(dialogs.size(), 2u);
  EXPECT_EQ(dialogs[0]->txtRef->text(), "a");
  EXPECT_EQ(dialogs[1]->txtRef->text(), "b");
  // The two offsets are converted one by one and then subtracted, because rounding to pixels can
  // make that differ from Twips(250).
  EXPECT_EQ(dialogs[1]->y() - dialogs[0]->y(), Twips(500) - Twips(250));
  EXPECT_EQ(dialogs[1]->x(), dialogs[0]->x());

  // A selection that starts on an empty row opens none.
  for (frmProperties* d : dialogs) d->close();
  window.grdSite->HighLightRow(window.grdSite->Rows() - 1, false);
  // With all objects gone, row 1 is an empty row after the redraw.
  site.state.SiteObjects.Init();
  window.RefreshGrid();
  window.grdSite->HighLightRow(1, false);
  window.mnuObjectDetails->trigger();
  EXPECT_TRUE(window.PropertiesDialogs().empty());
}

TEST_F(PropertiesDialogTest, ATypeChangeAsksOnlyWhenEditing) {
  WebObj& img = site.Add("img", "", "Image");
  // An attribute that none of the types has, so it shows whether the list was replaced.
  img.AddAttrib("alt", "x");
  frmProperties* dialog = OpenEdit("img");
  // After No the object's own attributes stay, although the type was changed.
  site.ui.QueueAnswer(MsgAnswer::No);
  Type(dialog, "Page");
  EXPECT_EQ(site.ui.MessageTexts(),
            Strings{"Do you want to re-initialise the attributes from this new Type?"});
  EXPECT_EQ(Rows(dialog->lstName), QStringList{"alt"});

  site.ui.Clear();
  site.ui.QueueAnswer(MsgAnswer::Yes);
  Type(dialog, "Folder");  // no attributes: the list empties
  EXPECT_EQ(dialog->lstName->count(), 0);
  EXPECT_TRUE(dialog->chkAutoAdd->isVisible());
  site.ui.QueueAnswer(MsgAnswer::Yes);
  dialog->TmpItem.ObjType = "Image";
  Type(dialog, "Page");
  EXPECT_EQ(Rows(dialog->lstName), QStringList{"title"});

  site.ui.Clear();
  // An unknown type empties the box, but the dialog's copy keeps the last valid one, Page.
  Type(dialog, "Nonsense");
  EXPECT_EQ(site.ui.MessageTexts(), Strings{"Nonsense is not a valid type"});
  EXPECT_TRUE(dialog->comType->currentText().isEmpty());
  EXPECT_EQ(dialog->TmpItem.ObjType, "Page");
}

TEST_F(PropertiesDialogTest, TheFolderTypeShowsTheAutoAddBox) {
  // A new dialog takes each change of type without asking, so no answers are queued. The box must
  // also go away again when the type is no longer Folder.
  frmProperties* dialog = OpenNew();
  Type(dialog, "Folder");
  EXPECT_TRUE(dialog->chkAutoAdd->isVisible());
  Type(dialog, "Page");
  EXPECT_FALSE(dialog->chkAutoAdd->isVisible());
}

TEST_F(PropertiesDialogTest, AFileNameFillsAnEmptyTypeFromItsExtension) {
  frmProperties* dialog = OpenNew();
  // The extension fills the type only while the type box is empty: logo.gif gives Image there, but
  // leaves a chosen Page alone. A directory in front does not matter, and an unknown extension
  // leaves the box empty.
  const struct {
    const char* type;
    const char* file;
    const char* expected;
  } cases[] = {
      {"", "logo.gif", "Image"},
      {"", "news/today.htm", "Page"},
      {"", "notes.xyz", ""},
      {"Page", "logo.gif", "Page"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    dialog->comType->setEditText(c.type);
    dialog->txtFile->setText(c.file);
    // Sent by hand, because setText does not emit it.
    emit dialog->txtFile->editingFinished();
    EXPECT_EQ(FromQ(dialog->comType->currentText()), c.expected);
  }
}

TEST_F(PropertiesDialogTest, TabInTheExpressionBoxMovesOnAndCtrlTabTypesATab) {
  frmProperties* dialog = OpenNew();
  dialog->txtExpr->setPlainText("<a>");
  // Setting the text leaves the cursor at the start, and the tab is expected after the tag.
  dialog->txtExpr->moveCursor(QTextCursor::End);
  // A plain text box would insert the tab by default, so the unchanged text shows that the key was
  // passed on.
  QTest::keyClick(dialog->txtExpr, Qt::Key_Tab);
  EXPECT_EQ(dialog->txtExpr->toPlainText(), "<a>");
  QTest::keyClick(dialog->txtExpr, Qt::Key_Tab, Qt::ControlModifier);
  EXPECT_EQ(dialog->txtExpr->toPlainText(), "<a>\t");
}

TEST_F(PropertiesDialogTest, TabFollowsReadingOrderInBothPanelsEnterIsOkEscCancels) {
  using testing_support::PressIn;
  using testing_support::TabOrder;
  frmProperties* dialog = OpenNew();
  // The top row, the description, the panel buttons, the panel (its expression box passes
  // Tab on) and the buttons at the foot.
  EXPECT_EQ(
      TabOrder(dialog, dialog->comType),
      (Strings{"comType", "txtRef", "txtFile", "Command1", "txtDesc", "cmdAttributes", "cmdRelationships",
               "txtExpr", "lstName", "txtName", "txtValue", "cmdAdd", "cmdRemove", "cmdOk", "cmdExit"}));
  // Only with this type is the check box visible, and so part of the tab order.
  Type(dialog, "Folder");
  dialog->cmdRelationships->click();
  // The child column, then the parent list on the right; the check box at the foot's left.
  EXPECT_EQ(TabOrder(dialog, dialog->comType),
            (Strings{"comType", "txtRef", "txtFile", "Command1", "txtDesc", "cmdAttributes",
                     "cmdRelationships", "comChild", "lstChild", "cmdAddChild", "cmdRemoveChild", "lstParent",
                     "chkAutoAdd", "cmdOk", "cmdExit"}));
  dialog->txtRef->setText("fresh");
  site.Add("elsewhere");  // added while the dialog is open: Cancel redraws the grid
  ASSERT_TRUE(PressIn(dialog, dialog->txtRef, Qt::Key_Escape));
  EXPECT_FALSE(dialog->isVisible());
  // The one object is elsewhere: the reference typed into the cancelled dialog was not stored.
  EXPECT_EQ(site.state.SiteObjects.NoOfObjects(), 1);
  EXPECT_GT(RowOf("elsewhere"), 0);

  Page("home", "Home");
  dialog = OpenEdit("home");
  dialog->txtDesc->setText("Front page");
  // Return in the description box works as Ok. The file exists, so no question keeps the dialog
  // open.
  ASSERT_TRUE(PressIn(dialog, dialog->txtDesc, Qt::Key_Return));
  EXPECT_FALSE(dialog->isVisible());
  EXPECT_EQ(site.Obj("home").Name, "Front page");
}

TEST_F(PropertiesDialogTest, LoopsAreRefusedAtAddAtTheDropAndAtOk) {
  site.Add("top");
  site.Add("mid");
  site.Add("other");
  site.Link("top", "mid");
  frmProperties* dialog = OpenEdit("mid");
  dialog->cmdRelationships->click();
  EXPECT_TRUE(dialog->Frame2->isVisible());
  EXPECT_FALSE(dialog->Frame1->isVisible());

  // The child combo is filled on its first drop-down only.
  EXPECT_EQ(dialog->comChild->count(), 0);
  // The three entries are top, mid and other: the object being edited is listed too, and is
  // refused only when it is added. An object added after this is missing from the combo even when
  // it is opened again.
  dialog->comChild->showPopup();
  dialog->comChild->hidePopup();
  EXPECT_EQ(dialog->comChild->count(), 3);
  site.Add("later");
  dialog->comChild->showPopup();
  dialog->comChild->hidePopup();
  EXPECT_EQ(dialog->comChild->count(), 3);

  // top is already the parent of mid, and mid would be its own child: either link closes a loop.
  for (const char* bad : {"top", "mid"}) {
    dialog->comChild->setEditText(bad);
    dialog->cmdAddChild->click();
  }
  dialog->comChild->setEditText("nobody");
  dialog->cmdAddChild->click();
  dialog->comChild->setEditText("other");
  dialog->cmdAddChild->click();
  // One message for each refused entry, in the order they were tried. The valid one, other, adds
  // none.
  EXPECT_EQ(site.ui.MessageTexts(), (Strings{kLoop, kLoop, "nobody is not a valid Reference"}));
  EXPECT_EQ(Rows(dialog->lstChild), QStringList{"other"});
  EXPECT_TRUE(dialog->comChild->currentText().isEmpty());

  // A grid row dropped onto the child list.
  site.ui.Clear();
  QMimeData mime;
  mime.setData(kRefMime, "top");
  // The data says top both times, yet the second drop adds later: the list takes the reference
  // from DragSourceRef, which must be set before the events are sent.
  for (const char* dragged : {"top", "later"}) {
    site.state.DragSourceRef = dragged;
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    // Sent to the viewport, the widget inside a list that receives its drag and drop events.
    QCoreApplication::sendEvent(dialog->lstChild->viewport(), &enter);
    ASSERT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(dialog->lstChild->viewport(), &drop);
  }
  EXPECT_EQ(site.ui.MessageTexts(), Strings{kLoop});
  EXPECT_EQ(Rows(dialog->lstChild), (QStringList{"other", "later"}));
  EXPECT_TRUE(site.state.DragSourceRef.empty());

  // A link made in the main window meanwhile turns a listed child into an ancestor.
  site.ui.Clear();
  // Now other is above top and top above mid, so storing other as a child of mid would close the
  // circle. Ok has to check again, because the list was valid when it was filled.
  site.Link("other", "top");
  dialog->cmdOk->click();
  EXPECT_EQ(site.ui.MessageTexts(), Strings{kLoop});
  EXPECT_TRUE(dialog->isVisible());
  // The whole change is refused: later, which would make no loop, is not stored either.
  EXPECT_TRUE(site.Obj("mid").Children().empty());
}

TEST_F(PropertiesDialogTest, BrowseOutsideTheSourceDirectoryKeepsTheFullPath) {
  frmProperties* dialog = OpenNew();
  Type(dialog, "Page");
  // A path inside the source directory is cut down to the part below it and written with
  // backslashes: src/pages/a.htm becomes pages\a.htm.
  site.ui.QueueFile(dir.Path("src/pages/a.htm"));
  dialog->Command1->click();
  EXPECT_EQ(dialog->txtFile->text(), "pages\\a.htm");
  // This path also has a directory named src, but not the site's own, so matching on the name
  // alone would cut it wrongly.
  site.ui.QueueFile("/elsewhere/src/b.htm");
  dialog->Command1->click();
  EXPECT_EQ(dialog->txtFile->text(), "/elsewhere/src/b.htm");
  EXPECT_EQ(site.ui.MessageTexts(),
            Strings{"/elsewhere/src/b.htm is not in the source directory " + site.state.SiteOptions.SrcDir +
                    ". This will cause problems for processes that act on this filename."});
  EXPECT_EQ(site.ui.FileDialogs()[0].filter,
            "Page (*.htm)|*.htm|All Files (*.*)|*.*|Gif Files (*.gif)|*.gif|Hyper Text Files (*.hts)|*.hts");
  // Browse opens no file dialog for a folder, so the count stays at the two from before.
  Type(dialog, "Folder");
  dialog->Command1->click();
  EXPECT_EQ(site.ui.FileDialogs().size(), 2u);
}

TEST_F(PropertiesDialogTest, OkByItsAcceleratorTakesTheBoxesFirst) {
  frmProperties* dialog = OpenNew();
  dialog->activateWindow();
  // Focus and shortcuts work only in an active window, and activation arrives through the event
  // loop.
  ASSERT_TRUE(QTest::qWaitForWindowActive(dialog));
  dialog->txtRef->setFocus();
  QTest::keyClicks(dialog->txtRef, "say\"hi\"");
  // Set without the Type helper, so no handler for leaving the box is called here. Ok itself must
  // take the type and its attributes, or the title would not be Untitled at the end.
  dialog->comType->setEditText("Page");
  dialog->txtDesc->setText("A \"quoted\" page");
  QTest::keyClick(dialog, Qt::Key_O, Qt::AltModifier);
  EXPECT_TRUE(QTest::qWaitFor([&] { return window.PropertiesDialogs().empty(); }));
  // Double quotes are stored as single ones, in the reference as well as in the description, so
  // the object is found under the changed name.
  const WebObj& obj = site.Obj("say'hi'");
  EXPECT_EQ(obj.ObjType, "Page");
  EXPECT_EQ(obj.Name, "A 'quoted' page");
  EXPECT_EQ(obj.GetAttribValue(1), "Untitled");
  EXPECT_TRUE(site.ui.Messages().empty());
}

TEST_F(PropertiesDialogTest, NamesThatAreNotUtf8AreStoredWithTheirOwnBytes) {
  // The byte e9 is é in Latin-1 and not valid UTF-8 on its own. A hex escape takes in every hex
  // digit after it, so a letter from a to f could not directly follow one of these.
  const std::string ref = "caf\xe9";
  const std::string child = "ni\xf1o";
  Page(ref, "Old").Name = "d\xe9j\xe0";
  Page(child, "Kid");
  Page("other", "Other");
  site.Link(ref, child);
  frmProperties* dialog = OpenEdit(ref);
  // The box shows the character é, while the site keeps the single byte.
  EXPECT_EQ(dialog->txtRef->text(), QString::fromUtf8("caf\u00e9"));
  // Leaving the boxes without a change must not write the shown text back as UTF-8, which would
  // turn e9 into c3 a9.
  emit dialog->txtFile->editingFinished();
  emit dialog->txtDesc->editingFinished();
  dialog->comChild_DropDown();
  dialog->comChild->setCurrentIndex(dialog->comChild->findText("other"));
  dialog->cmdAddChild->click();
  dialog->cmdOk->click();
  // No question about a missing file: the dialog found it under the name with its original bytes.
  EXPECT_EQ(site.ui.MessageTexts(), Strings{});
  EXPECT_FALSE(dialog->isVisible());
  const WebObj& stored = site.Obj(ref);
  EXPECT_EQ(stored.Filename, ref + ".htm");
  EXPECT_EQ(stored.Name, "d\xe9j\xe0");
  // The child that was there and the one picked from the combo must both match their stored
  // references, byte for byte.
  EXPECT_EQ(stored.Children(), (Strings{child, "other"}));
  EXPECT_EQ(site.Obj(child).Parents(), Strings{ref});
}

TEST_F(PropertiesDialogTest, AnObjectRemovedWhileItsDialogIsOpenIsNotStoredAgain) {
  Page("home", "Old");
  frmProperties* dialog = OpenEdit("home");
  // Removed from the site directly, so the dialog still holds its copy when Ok is pressed.
  RemoveObj(site.state, "home");
  dialog->cmdOk->click();
  // Ok reports the loss once and leaves the dialog open. Storing the copy would bring the removed
  // object back.
  ASSERT_EQ(site.ui.MessageTexts().size(), 1u);
  EXPECT_TRUE(dialog->isVisible());
  EXPECT_EQ(site.state.SiteObjects.NoOfObjects(), 0);
}

}  // namespace
}  // namespace tessarin
