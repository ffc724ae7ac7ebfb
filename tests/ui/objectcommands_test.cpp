// The main window's object commands: Remove Web Object, Copy, Paste, Change Ref Name and
// the drop of a dragged row on the grid.

#include <gtest/gtest.h>

#include <QDropEvent>
#include <QHeaderView>
#include <QLabel>
#include <QMimeData>
#include <QSignalSpy>

#include "model/siteops.h"
#include "support/tempdir.h"
#include "support/testsite.h"
#include "ui/main/frmwebtool.h"
#include "ui/main/picturebutton.h"
#include "ui/qtservices/dragref.h"

namespace tessarin {
namespace {

using testing_support::TempDir;
using testing_support::TestSite;
using Strings = std::vector<std::string>;

// A window with a site open: P (children C1 and C2, expanded), Q and R, each with a file.
// The rows are P, C1, C2, Q, R.
class ObjectCommandsTest : public ::testing::Test {
 protected:
  // Every object gets a real file in the source directory, so a test can tell that a command left
  // the disk alone. The old Updated stamp lets the drop test see that linking moves it on to the
  // clock's time.
  void SetUp() override {
    window.SiteInit();
    site.state.SiteOptions.SrcDir = src.Path();
    site.AddType("Page", "htm");
    for (const char* ref : {"P", "C1", "C2", "Q", "R"}) {
      site.Add(ref, std::string(ref) + ".htm", "Page").Updated = kBefore;
      src.Write(std::string(ref) + ".htm", "x");
    }
    site.Link("P", "C1");
    site.Link("P", "C2");
    // Has to be set before RefreshGrid, or C1 and C2 get no rows. Q is left collapsed, and the
    // drop test counts on that.
    site.Obj("P").fShowChildren = true;
    window.RefreshGrid();
    window.show();
  }

  SiteGridView& grid() { return *window.grdSite; }
  // A point in the middle of grid row `row`, in the grid's own coordinates.
  QPoint RowPoint(int row) {
    // Data rows count from 1 and start below the header. With a header of 20 and rows of 20, row 4
    // gives 20 + 3 * 20 + 10 = 90. The row need not exist: a large number gives a point below the
    // last row. The sum holds only while the grid is not scrolled and its rows keep the default
    // height.
    const int h = grid().verticalHeader()->defaultSectionSize();
    return {40, grid().horizontalHeader()->height() + (row - 1) * h + h / 2};
  }
  // "prefix REF" of every data row.
  Strings Rows() {
    Strings rows;
    // Row 0 is the header, so the data starts at 1. The prefix carries the tree's indent, so
    // comparing these strings checks order and depth together.
    for (int row = 1; row < grid().Rows(); ++row) {
      rows.push_back(grid().Grid()->CellText(row, kColPrefix) + " " + grid().Grid()->CellText(row, kColRef));
    }
    return rows;
  }
  // The first call starts the selection and the second extends it to `to`. With equal arguments
  // one row is selected.
  void Select(int from, int to) {
    grid().HighLightRow(from, false);
    grid().HighLightRow(to, true);
  }
  // Sets the dragged reference by hand and calls the drop handler directly, so no Qt drag takes
  // place. The handler asks its question before it returns, so an answer has to be queued before
  // this call.
  void DropAt(const std::string& dragged, int row) {
    site.state.DragSourceRef = dragged;
    window.grdSite_DragDrop(RowPoint(row).x(), RowPoint(row).y());
  }

  // Members are built in this order and destroyed in reverse. The window takes the site's state
  // and the password store, so it must stay after both.
  const DateTime kBefore = MakeDateTime(2020, 1, 1, 0, 0, 0);
  TestSite site;
  TempDir src;
  MemoryPasswordStore passwords;
  frmWebTool window{site.state, passwords};
};

TEST_F(ObjectCommandsTest, TheObjectCommandsAreOfferedAndNewInstanceStaysDisabled) {
  for (QAction* a :
       {window.mnuFileRemovePage, window.mnuEditCopy, window.mnuEditPaste, window.mnuObjectChangeRef,
        window.mnuPopupDelete, window.mnuPopupCopy, window.mnuPopupPaste}) {
    EXPECT_TRUE(a->isEnabled()) << a->objectName().toStdString();
  }
  EXPECT_TRUE(window.mnuFileNewInstance->isVisible());
  EXPECT_FALSE(window.mnuFileNewInstance->isEnabled());
  for (PictureButton* b : {window.imgTbCut, window.imgTbCopy, window.imgTbPaste}) EXPECT_TRUE(b->isEnabled());
}

TEST_F(ObjectCommandsTest, DelWithThreeRowsRemovesTheirObjectsWithoutAQuestionAndKeepsTheFiles) {
  // Rows 3 to 5 are C2, Q and R, which leaves P and C1. No answer is queued: a question would show
  // up in Messages().
  Select(3, 5);
  window.mnuFileRemovePage->trigger();
  EXPECT_TRUE(site.ui.Messages().empty());
  EXPECT_EQ(site.state.SiteObjects.NoOfObjects(), 2);
  EXPECT_EQ(window.lblNoOfObjects->text(), "2");
  EXPECT_EQ(Rows(), (Strings{"|__ P", "  |__ C1"}));
  for (const char* file : {"C2.htm", "Q.htm", "R.htm"}) EXPECT_TRUE(src.Exists(file)) << file;
  EXPECT_EQ(window.lblSummary->text(), "Removed 3 objects. Ctrl+Z undoes it.");
  EXPECT_TRUE(site.state.fSiteChanged);
  // No neighbour takes the selection: a second Del removes nothing.
  EXPECT_EQ(grid().SelStartRow, 0);
  EXPECT_EQ(grid().SelEndRow, 0);
  window.mnuFileRemovePage->trigger();
  EXPECT_EQ(site.state.SiteObjects.NoOfObjects(), 2);

  EXPECT_EQ(window.mnuEditUndo->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Z));
  EXPECT_EQ(window.mnuEditUndo->text(), "&Undo Remove Web Object");
  // Undo must bring C2 back below P and not as a root, which the indent in the rows shows.
  window.mnuEditUndo->trigger();
  EXPECT_EQ(Rows(), (Strings{"|__ P", "  |__ C1", "  |__ C2", "|__ Q", "|__ R"}));
  EXPECT_EQ(window.lblSummary->text(),
            "Undone: Remove Web Object. Files it made or changed on disk stay as they are.");
  EXPECT_EQ(window.mnuEditRedo->shortcut(), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z));
  window.mnuEditRedo->trigger();
  EXPECT_EQ(Rows(), (Strings{"|__ P", "  |__ C1"}));
}

TEST_F(ObjectCommandsTest, RemovingTheParentByTheToolbarMakesItsChildrenRoots) {
  Select(1, 1);
  // Calls clicked itself, without a mouse event. Only P goes: its children move up one level and
  // keep their order.
  window.imgTbCut->clicked();
  EXPECT_EQ(Rows(), (Strings{"|__ C1", "|__ C2", "|__ Q", "|__ R"}));
  EXPECT_EQ(window.lblSummary->text(), "Removed 1 object. Ctrl+Z undoes it.");
}

TEST_F(ObjectCommandsTest, CopyThenPasteOfTheReferenceAddsACopyBesideIt) {
  grid().SetCurrent(2, 3);
  window.mnuEditCopy->trigger();
  EXPECT_EQ(site.ui.ClipboardText(), "C1");
  // Paste takes the name first and then asks about the parents. Yes links the copy to P, where it
  // lands after C2, the last child so far.
  site.ui.QueueInput("C1b");
  site.ui.QueueAnswer(MsgAnswer::Yes);
  window.mnuEditPaste->trigger();
  EXPECT_EQ(site.ui.Inputs().at(0).defaultText, "COPY_OF_C1");
  EXPECT_EQ(site.ui.MessageTexts(), Strings{"Do you want C1b to have the same parents as C1"});
  EXPECT_EQ(Rows(), (Strings{"|__ P", "  |__ C1", "  |__ C2", "  |__ C1b", "|__ Q", "|__ R"}));
  // The copy names the same file as C1: pasting a reference makes a second object for one file.
  EXPECT_EQ(grid().Grid()->CellText(4, kColFile), "C1.htm");
  EXPECT_EQ(window.lblNoOfObjects->text(), "6");
  EXPECT_TRUE(site.state.fSiteChanged);
}

TEST_F(ObjectCommandsTest, PasteOfAFileNameAddsARootForThatFile) {
  // The text matches no object's reference, so it is offered as a file. The line break at its end
  // must be gone from the question, the suggested reference and the file column alike.
  site.ui.SetClipboardText("pics\\new.htm\r\n");
  site.ui.QueueAnswer(MsgAnswer::Yes);
  site.ui.QueueInput("pics\\new.htm_ref");
  window.imgTbPaste->clicked();
  EXPECT_EQ(site.ui.MessageTexts(), Strings{"Do you want to insert pics\\new.htm as a new file"});
  EXPECT_EQ(site.ui.Inputs().at(0).defaultText, "pics\\new.htm_ref");
  EXPECT_EQ(Rows().back(), "|__ pics\\new.htm_ref");
  EXPECT_EQ(grid().Grid()->CellText(6, kColFile), "pics\\new.htm");
  // Row 6 is the new object after the five of SetUp. Its picture is compared with that of P,
  // another Page, so the check holds whether or not pages have a picture here.
  EXPECT_TRUE(grid().Grid()->HasPicture(6) == grid().Grid()->HasPicture(1));
  EXPECT_EQ(site.Obj("pics\\new.htm_ref").ObjType, "Page");
}

TEST_F(ObjectCommandsTest, ChangeRefNameOverRowsRenamesEachObjectOnce) {
  // A second parent gives C2 two rows, 3 and 5, with Q between them.
  site.Link("Q", "C2");
  site.Obj("Q").fShowChildren = true;
  window.RefreshGrid();
  ASSERT_EQ(Rows(), (Strings{"|__ P", "  |__ C1", "  |__ C2", "|__ Q", "  |__ C2", "|__ R"}));
  // C2 on the first and the last selected row: the last row still reads C2 when reached.
  Select(3, 5);
  // Two names for three selected rows: X goes to C2 and Q2 to Q. Row 5 is C2 again and must not
  // ask, or Inputs() would hold a third entry.
  site.ui.QueueInput("X");
  site.ui.QueueInput("Q2");
  window.mnuObjectChangeRef->trigger();
  EXPECT_EQ(site.ui.Inputs().size(), 2u);
  EXPECT_EQ(Rows(), (Strings{"|__ P", "  |__ C1", "  |__ X", "|__ Q2", "  |__ X", "|__ R"}));
  // The links follow both renames: X keeps its two parents, and the one that was Q is listed under
  // its new name.
  EXPECT_EQ(site.Obj("X").Parents(), (Strings{"P", "Q2"}));
  EXPECT_TRUE(site.state.fSiteChanged);
}

TEST_F(ObjectCommandsTest, DropOnARowAsksAndLinksTheDraggedObjectAsItsChild) {
  // Row 4 is Q. After No the link is not made, but the drop target stays set. Only the drop that
  // succeeds below clears both references.
  site.ui.QueueAnswer(MsgAnswer::No);
  DropAt("R", 4);
  EXPECT_TRUE(site.Obj("R").Parents().empty());
  EXPECT_EQ(site.state.DropTargetRef, "Q");

  site.ui.QueueAnswer(MsgAnswer::Yes);
  DropAt("R", 4);
  ASSERT_EQ(site.ui.Messages().size(), 2u);
  EXPECT_EQ(site.ui.Messages()[1].text, "Do you want to add R as a child of Q?");
  EXPECT_EQ(site.ui.Messages()[1].style, MsgStyle::YesNoQuestionDefaultNo);
  // Q is collapsed: R, no longer a root, has no row now.
  EXPECT_EQ(Rows(), (Strings{"|__ P", "  |__ C1", "  |__ C2", "|--+ Q"}));
  // Both ends of the new link are stamped, the parent as well as the child.
  EXPECT_EQ(site.Obj("Q").Updated, site.clock.Now());
  EXPECT_EQ(site.Obj("R").Updated, site.clock.Now());
  EXPECT_EQ(grid().Row(), 4);
  EXPECT_EQ(grid().SelStartRow, 4);
  EXPECT_TRUE(site.state.DragSourceRef.empty());
  EXPECT_TRUE(site.state.DropTargetRef.empty());
  EXPECT_TRUE(site.state.fSiteChanged);
}

TEST_F(ObjectCommandsTest, DropOnADescendantShowsTheLoopMessage) {
  // Row 2 is C1, a child of P. The loop is found only after the question has been answered with
  // Yes, so an answer is needed here too.
  site.ui.QueueAnswer(MsgAnswer::Yes);
  DropAt("P", 2);
  EXPECT_EQ(site.ui.MessageTexts(), (Strings{"Do you want to add P as a child of C1?", kLoopText}));
  EXPECT_TRUE(site.Obj("C1").Children().empty());
  // A refused drop keeps the dragged reference, unlike one that succeeds, though the target row is
  // still selected.
  EXPECT_EQ(site.state.DragSourceRef, "P");
  EXPECT_EQ(grid().Row(), 2);
  EXPECT_EQ(grid().SelStartRow, 2);
  EXPECT_FALSE(site.state.fSiteChanged);
}

// Row 4 is Q itself. The drop must end before the question, as no answer is queued.
TEST_F(ObjectCommandsTest, DropOnItsOwnRowDoesNothing) {
  DropAt("Q", 4);
  EXPECT_TRUE(site.ui.Messages().empty());
  EXPECT_EQ(Rows(), (Strings{"|__ P", "  |__ C1", "  |__ C2", "|__ Q", "|__ R"}));
  EXPECT_FALSE(site.state.fSiteChanged);
}

TEST_F(ObjectCommandsTest, DropBelowTheLastRowOrOnTheHeaderRemovesTheParentLinks) {
  DropAt("Q", 9);  // a root: nothing to ask
  EXPECT_TRUE(site.ui.Messages().empty());

  site.ui.QueueAnswer(MsgAnswer::No);
  site.state.DragSourceRef = "C2";
  // A y of 2 lies inside the header, above the first row, and counts as no row, just like a point
  // below the last one.
  window.grdSite_DragDrop(40, 2);  // on the header
  EXPECT_EQ(site.ui.MessageTexts(), Strings{"Do you want to remove the parent links of C2"});
  EXPECT_EQ(site.Obj("C2").Parents(), Strings{"P"});

  site.ui.QueueAnswer(MsgAnswer::Yes);
  // C1 becomes a root between P and Q, not at the end of the roots.
  DropAt("C1", 9);
  EXPECT_EQ(Rows(), (Strings{"|__ P", "  |__ C2", "|__ C1", "|__ Q", "|__ R"}));
  EXPECT_TRUE(site.state.DragSourceRef.empty());
  EXPECT_TRUE(site.state.fSiteChanged);
}

TEST_F(ObjectCommandsTest, DragsThisGridDidNotStartAreNotTaken) {
  QSignalSpy drops(&grid(), &SiteGridView::DragDrop);
  QMimeData mime;
  // The data has the right format and names an existing object, so only the origin of the drag can
  // be the reason for refusing it.
  mime.setData(kRefMime, "Q");
  // The rows and the header have viewports of their own, and each gets its own events. The drop is
  // sent even though the enter was refused, so that its own handling is checked too.
  for (QWidget* target : {grid().viewport(), grid().horizontalHeader()->viewport()}) {
    QDragEnterEvent enter(QPoint(5, 5), Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &enter);
    EXPECT_FALSE(enter.isAccepted());
    QDropEvent drop(QPointF(5, 5), Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &drop);
    EXPECT_FALSE(drop.isAccepted());
  }
  // Lets queued work run first, so that a DragDrop signal sent later through the event loop would
  // still be counted.
  QCoreApplication::processEvents();
  EXPECT_EQ(drops.count(), 0);
  EXPECT_TRUE(site.ui.Messages().empty());
}

}  // namespace
}  // namespace tessarin
