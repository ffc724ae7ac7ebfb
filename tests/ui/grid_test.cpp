/*
 * Checks the site grid in three layers: GridDrawing turns the site's objects into rows,
 * SiteGridModel holds those rows as cells, and frmWebTool shows them in grdSite and reacts to
 * mouse and keys. The drawing tests compare prefix and REF for small sites built by hand, and the
 * model tests pass in GridRow values directly. The window tests change the objects in site.state,
 * which the window shares, and must call RefreshGrid before the grid shows the change. Grid rows
 * count the header as row 0, so data starts at row 1, while model.index counts data rows from 0.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QFont>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>

#include "model/griddrawing.h"
#include "support/testsite.h"
#include "ui/main/frmwebtool.h"
#include "ui/qtservices/qtext.h"

namespace tessarin {
namespace {

using testing_support::TestSite;

// Prefix and REF of every drawn row, "prefix REF" each.
std::vector<std::string> Drawn(const AppState& state, bool showAll = false) {
  // A new drawing is made on every call, so a test can change fShowChildren or the links and call
  // Drawn again to see the effect.
  GridDrawing drawing(state, showAll);
  drawing.DrawSite();
  std::vector<std::string> rows;
  for (const GridRow& row : drawing.Rows()) rows.push_back(row.Prefix + " " + row.RefName);
  return rows;
}

TEST(GridDrawing, PrefixesFollowLevelAndExpansion) {
  // The first level has no indent and every further level adds two spaces, so level 3 starts with
  // (3 - 1) * 2 = 4 spaces. The form "|--+" needs children that are not expanded; the last case,
  // expanded but without children, gets the plain "|__".
  const struct {
    int level;
    bool children;
    bool expanded;
    std::string prefix;
  } cases[] = {
      {1, false, false, "|__"},   {1, true, false, "|--+"},   {1, true, true, "|__"},
      {2, false, false, "  |__"}, {2, true, false, "  |--+"}, {3, false, true, "    |__"},
  };
  for (const auto& c : cases) EXPECT_EQ(TreePrefix(c.level, c.children, c.expanded), c.prefix) << c.prefix;
}

// Walks a chain A > B > C open one level at a time. A closed parent hides the whole branch below
// it, so the first drawing has one row for three objects.
TEST(GridDrawing, ChildrenAppearOnlyBeneathAnExpandedParent) {
  TestSite site;
  site.Add("A", "a.htm");
  site.Add("B", "b.htm");
  site.Add("C", "c.htm");
  site.Link("A", "B");
  site.Link("B", "C");
  EXPECT_EQ(Drawn(site.state), (std::vector<std::string>{"|--+ A"}));
  site.Obj("A").fShowChildren = true;
  EXPECT_EQ(Drawn(site.state), (std::vector<std::string>{"|__ A", "  |--+ B"}));
  site.Obj("B").fShowChildren = true;
  EXPECT_EQ(Drawn(site.state), (std::vector<std::string>{"|__ A", "  |__ B", "    |__ C"}));
  // With both flags cleared again, the full tree can come from showAll alone. The prefixes are
  // then those of expanded rows, although fShowChildren is false.
  site.Obj("A").fShowChildren = false;
  site.Obj("B").fShowChildren = false;
  EXPECT_EQ(Drawn(site.state, true), (std::vector<std::string>{"|__ A", "  |__ B", "    |__ C"}));
}

// Rows follow the branches depth first, so C is drawn below P before Q starts, and a second time
// below Q. A REF therefore does not identify a single row.
TEST(GridDrawing, AnObjectWithTwoParentsHasARowUnderEach) {
  TestSite site;
  site.Add("P");
  site.Add("Q");
  site.Add("C");
  site.Link("P", "C");
  site.Link("Q", "C");
  site.Obj("P").fShowChildren = true;
  site.Obj("Q").fShowChildren = true;
  EXPECT_EQ(Drawn(site.state), (std::vector<std::string>{"|__ P", "  |__ C", "|__ Q", "  |__ C"}));
}

TEST(GridDrawing, MissingChildGivesAnEmptyRowAndOrphanWithParentsNone) {
  TestSite site;
  site.AddType("Page", "htm").Icon = "/icons/page.bmp";
  WebObj& a = site.Add("A", "a.htm", "Page");
  a.Updated = site.clock.Now();
  // GHOST is named as a child but no such object exists. It still takes a row with the indent of
  // level 2, and that row's other fields stay empty or 0.
  a.AddChild("GHOST");
  a.fShowChildren = true;
  // Having a parent, even one that is not in the site, keeps ORPHAN from being a root. The three
  // expected rows are A, the empty row for GHOST, and ODD.
  site.Add("ORPHAN", "o.htm", "Page").AddParent("NOBODY");
  site.Add("ODD", "odd.xyz", "NoSuchType");

  GridDrawing drawing(site.state, false);
  drawing.DrawSite();
  const auto& rows = drawing.Rows();
  // Stops the test here on a wrong count, since the checks below index rows 0 to 2 directly.
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0].RefName, "A");
  EXPECT_EQ(rows[0].Icon, "/icons/page.bmp");
  EXPECT_EQ(rows[0].Updated, site.clock.Now());
  EXPECT_EQ(rows[1].Prefix, "  |__");
  EXPECT_EQ(rows[1].RefName, "");
  EXPECT_EQ(rows[1].Filename, "");
  EXPECT_EQ(rows[1].Icon, "");
  EXPECT_EQ(rows[1].Updated, 0);
  EXPECT_EQ(rows[2].RefName, "ODD");
  EXPECT_EQ(rows[2].Icon, "");  // a type name that matches no type shows no picture
}

TEST(GridDrawing, AddGridObjectReturnsTheRowAfterWhatItDrew) {
  TestSite site;
  site.Add("A");
  site.Add("B");
  site.Link("A", "B");
  GridDrawing drawing(site.state, true);
  // The arguments are the row to draw at, the object and its level; the result is the next free
  // row. B draws nothing at level 1 and gives 1 back. A drawn at row 1 takes rows 1 and 2 with its
  // child B and gives 3, and B at level 2 in row 3 gives 4.
  EXPECT_EQ(drawing.AddGridObject(1, site.Obj("B"), 1), 1);  // has a parent: not a root
  EXPECT_EQ(drawing.AddGridObject(1, site.Obj("A"), 1), 3);
  EXPECT_EQ(drawing.AddGridObject(3, site.Obj("B"), 2), 4);
}

// A loop below an expanded object (possible in a hand-edited site) is drawn down to the
// link that returns to an object above on the same branch, which is not drawn again.
TEST(GridDrawing, ALoopBelowAnExpandedObjectEndsAtTheLinkBack) {
  TestSite site;
  site.Add("R", "r", "");
  site.Add("A", "a", "");
  site.Add("B", "b", "");
  site.Link("R", "A");
  site.Link("A", "B");
  site.Link("B", "A");
  // The branch is R > A > B, and B's link to A is left out because A is already above it. B keeps
  // the expanded prefix "|__" although nothing is drawn below it.
  EXPECT_EQ(Drawn(site.state, true), (std::vector<std::string>{"|__ R", "  |__ A", "    |__ B"}));
}

// A site whose objects all have parents (a loop with no root) still shows the loop's
// objects, as roots marked with "@"; what hangs below them is drawn beneath.
TEST(GridDrawing, TheObjectsOfALoopThatNoRootReachesAreDrawnAsMarkedRoots) {
  TestSite site;
  site.Add("A");
  site.Add("B");
  site.Add("C");
  site.Add("R");
  site.Link("A", "B");
  site.Link("B", "A");
  site.Link("B", "C");
  site.Link("R", "C");
  // C gets no marked row: the root R reaches it, even though R is closed and C is hidden at this
  // point. A and B can be reached from each other but not from R, so both are marked.
  EXPECT_EQ(Drawn(site.state), (std::vector<std::string>{"|--+ R", "@--+ A", "@--+ B"}));
  site.Obj("R").fShowChildren = true;
  site.Obj("A").fShowChildren = true;
  EXPECT_EQ(Drawn(site.state), (std::vector<std::string>{"|__ R", "  |__ C", "@__ A", "  |--+ B", "@--+ B"}));
  // Below the marked root A, B leaves out its link back to A but still shows C. Below the marked
  // root B, A has nothing more to show, and C follows it in the order of the links.
  EXPECT_EQ(Drawn(site.state, true), (std::vector<std::string>{"|__ R", "  |__ C", "@__ A", "  |__ B",
                                                               "    |__ C", "@__ B", "  |__ A", "  |__ C"}));
}

// Rows() includes the header, so an empty model reports 2: the header and one blank data row. The
// second SetRows replaces the two rows with one, and no cell of the longer list may remain.
TEST(GridModel, KeepsAtLeastOneDataRowAndRemovesSurplusRows) {
  SiteGridModel model;
  EXPECT_EQ(model.Rows(), 2);
  model.SetRows({GridRow{"|__", "", "a", "a.htm", "A", 0, 0, 0, ""},
                 GridRow{"|__", "", "b", "b.htm", "B", 0, 0, 0, ""}});
  EXPECT_EQ(model.Rows(), 3);
  EXPECT_EQ(model.CellText(2, kColRef), "B");
  EXPECT_EQ(model.CellText(0, kColRef), "REF");
  // Row 3 lies one past the last row, and asking for its text gives an empty string.
  EXPECT_EQ(model.CellText(3, kColRef), "");
  model.SetRows({GridRow{"|__", "", "c", "c.htm", "C", 0, 0, 0, ""}});
  EXPECT_EQ(model.Rows(), 2);
  EXPECT_EQ(model.CellText(1, kColRef), "C");
  model.SetRows({});
  EXPECT_EQ(model.Rows(), 2);
  for (int col = 0; col < kGridColumns; ++col) EXPECT_EQ(model.CellText(1, col), "");
}

TEST(GridModel, HeadersAndDatesAsShown) {
  SiteGridModel model;
  // The array needs one entry per grid column, in column order, because the loop indexes it up to
  // kGridColumns.
  const char* headers[] = {"", "Type", "Description", "File", "REF", "Updated", "Generated", "Uploaded"};
  for (int col = 0; col < kGridColumns; ++col) {
    EXPECT_EQ(model.headerData(col, Qt::Horizontal, Qt::DisplayRole).toString(), headers[col]);
  }
  const DateTime stamp = MakeDateTime(2026, 3, 4, 5, 6, 7);
  // The generated date is 0, which stands for no date and must show as empty text, not as a
  // formatted zero.
  model.SetRows({GridRow{"|__", "", "n", "f", "R", stamp, 0, stamp, ""}});
  const QString text = model.data(model.index(0, kColUpdated), Qt::DisplayRole).toString();
  const QDateTime moment(QDate(2026, 3, 4), QTime(5, 6, 7));
  EXPECT_EQ(text, QLocale().toString(moment, CompactDateFormat(QLocale())));
  EXPECT_EQ(model.data(model.index(0, kColGenerated), Qt::DisplayRole).toString(), "");
  // CellText counts the header, so its row 1 is the model's row 0. Updated and uploaded hold the
  // same stamp and must read the same.
  EXPECT_EQ(model.CellText(1, kColUploaded), FromQ(text));
  // The full date, seconds included, is the cell's tooltip; an empty date has none.
  const QString tip = model.data(model.index(0, kColUpdated), Qt::ToolTipRole).toString();
  // The tooltip is tested for the year and the time in parts, which leaves the order of the date
  // open to the locale.
  EXPECT_TRUE(tip.contains("2026")) << tip.toStdString();
  EXPECT_TRUE(tip.contains("05:06:07")) << tip.toStdString();
  EXPECT_FALSE(model.data(model.index(0, kColGenerated), Qt::ToolTipRole).isValid());
}

TEST(GridModel, ADueObjectHasABoldGeneratedDateAndItsReasonAsTooltip) {
  SiteGridModel model;
  const DateTime stamp = MakeDateTime(2026, 3, 4, 5, 6, 7);
  // The last field of a GridRow is the reason the object is due. DUE has a reason and a generated
  // date, NEW has a reason but was not generated, and DONE has a date and no reason.
  model.SetRows(
      {GridRow{"|__", "", "n", "f", "DUE", stamp, stamp, 0, "uses $HEADER, updated 2026-03-05 10:15"},
       GridRow{"|__", "", "n", "f", "NEW", stamp, 0, 0, "updated"},
       GridRow{"|__", "", "n", "f", "DONE", stamp, stamp, 0, ""}});
  const QModelIndex due = model.index(0, kColGenerated);
  EXPECT_TRUE(model.data(due, Qt::FontRole).value<QFont>().bold());
  const QString tip = model.data(due, Qt::ToolTipRole).toString();
  // The reason comes first and the full date follows on the next line. NEW has no generated date,
  // so its tooltip ends after the reason, without a line break.
  EXPECT_TRUE(tip.startsWith("Due: uses $HEADER, updated 2026-03-05 10:15\n")) << tip.toStdString();
  EXPECT_TRUE(tip.contains("05:06:07")) << tip.toStdString();
  EXPECT_EQ(model.data(model.index(1, kColGenerated), Qt::ToolTipRole).toString(), "Due: updated");
  EXPECT_FALSE(model.data(model.index(2, kColGenerated), Qt::FontRole).isValid());
  EXPECT_FALSE(model.data(model.index(2, kColGenerated), Qt::ToolTipRole).toString().contains("Due"));
  // The bold font belongs to the generated date; the updated date in the same row has no font of
  // its own.
  EXPECT_FALSE(model.data(model.index(0, kColUpdated), Qt::FontRole).isValid());
}

TEST(GridModel, DatesAreCompactAndNumericInEveryLocale) {
  const struct {
    QLocale::Language language;
    QLocale::Territory territory;
    const char* shown;
  } cases[] = {
      {QLocale::C, QLocale::AnyTerritory, "2026-01-10 09:00"},
      {QLocale::English, QLocale::UnitedStates, "01/10/2026 09:00 AM"},
      {QLocale::German, QLocale::Germany, "10.01.2026 09:00"},
      {QLocale::English, QLocale::UnitedKingdom, "10/01/2026 09:00"},
  };
  // Day 10 and month 1 differ, so a swapped order would show, and the 30 seconds must not appear
  // in the compact form. The single-digit parts show that leading zeros are kept, as in
  // "01/10/2026 09:00 AM".
  const QDateTime moment(QDate(2026, 1, 10), QTime(9, 0, 30));
  for (const auto& c : cases) {
    const QLocale locale(c.language, c.territory);
    EXPECT_EQ(locale.toString(moment, CompactDateFormat(locale)).toStdString(), c.shown) << c.shown;
  }
}

// The expected rows follow first + (y - header) / height with whole division, and 0 above the
// header's lower edge. With a header of 20 and rows of 18, y = 37 is still row 1 and y = 38 is row
// 2. Scrolled so that row 40 is first, y = 60 gives 40 + 40 / 18 = 42.
TEST(GridGeometry, RowUnderThePointer) {
  const struct {
    int y, header, height, first, row;
  } cases[] = {
      {0, 20, 18, 1, 0},  {19, 20, 18, 1, 0},   {20, 20, 18, 1, 1},   {37, 20, 18, 1, 1},
      {38, 20, 18, 1, 2}, {20, 20, 18, 40, 40}, {60, 20, 18, 40, 42},
  };
  for (const auto& c : cases) EXPECT_EQ(RowAt(c.y, c.header, c.height, c.first), c.row) << "y=" << c.y;
}

// A window with a site open: P (children C1, C2) and Q, each with a file.
class GridWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    // SiteInit empties the site, so it has to run before the objects are added; called later it
    // would remove them.
    window.SiteInit();
    site.Add("P", "p.htm");
    site.Add("C1", "c1.htm");
    site.Add("C2", "c2.htm");
    site.Add("Q", "q.htm");
    site.Link("P", "C1");
    site.Link("P", "C2");
    site.Obj("P").fShowChildren = true;
    window.RefreshGrid();
    window.show();
  }

  SiteGridView& grid() { return *window.grdSite; }
  // A point in the middle of grid row `row`, in the grid's own coordinates.
  QPoint RowPoint(int row) {
    const int h = grid().verticalHeader()->defaultSectionSize();
    // Assumes an unscrolled grid with rows of the default height. With a header of 20 and rows of
    // 18, row 3 is at 20 + 36 + 9 = 65. Row 0 gives 20 - 18 + 9 = 11, a point within the header.
    return {40, grid().horizontalHeader()->height() + (row - 1) * h + h / 2};
  }
  std::string Ref(int row) { return grid().Grid()->CellText(row, kColRef); }

  // The window is constructed from site.state and passwords, so both must be declared before it.
  // Members are destroyed in reverse order, so the window goes first.
  TestSite site;
  MemoryPasswordStore passwords;
  frmWebTool window{site.state, passwords};
};

TEST_F(GridWindow, RefreshDrawsTheTreeAndCountsObjects) {
  EXPECT_EQ(grid().Rows(), 5);
  EXPECT_EQ(Ref(1), "P");
  EXPECT_EQ(Ref(2), "C1");
  EXPECT_EQ(Ref(4), "Q");
  // The label counts the objects in the site; the five rows of the grid include the header.
  EXPECT_EQ(window.lblNoOfObjects->text(), "4");
  EXPECT_EQ(grid().GetRow(0, RowPoint(3).y()), 3);
  EXPECT_EQ(grid().GetRow(0, 2), 0);
}

// The current cell is kept by position, not by object. Row 2 was C1 and is Q after the collapse.
// Row 4 no longer exists in the second half, so the cell moves up to row 2 and keeps its column.
TEST_F(GridWindow, CollapsingKeepsTheCurrentCellOrMovesItUpToTheLastRow) {
  grid().SetCurrent(2, 3);
  site.Obj("P").fShowChildren = false;
  window.RefreshGrid();
  EXPECT_EQ(grid().Rows(), 3);
  EXPECT_EQ(Ref(2), "Q");
  EXPECT_EQ(grid().Row(), 2);
  EXPECT_EQ(grid().Col(), 3);

  site.Obj("P").fShowChildren = true;
  window.RefreshGrid();
  grid().SetCurrent(4, 5);
  site.Obj("P").fShowChildren = false;
  window.RefreshGrid();
  EXPECT_EQ(grid().Row(), 2);
  EXPECT_EQ(grid().Col(), 5);
}

TEST_F(GridWindow, DoubleClickTogglesEveryRowOfTheObject) {
  site.Add("R", "r.htm");
  // C2 now has a row below P and another below Q, at rows 3 and 5. R is still a root of its own at
  // this refresh, and moves below C2 once it is linked.
  site.Link("Q", "C2");
  site.Obj("Q").fShowChildren = true;
  window.RefreshGrid();
  ASSERT_EQ(Ref(3), "C2");
  ASSERT_EQ(Ref(5), "C2");
  site.Link("C2", "R");
  window.RefreshGrid();
  EXPECT_EQ(grid().Grid()->CellText(3, kColPrefix), "  |--+");
  // The double-click handler acts on the current cell, so the cell must be set first. Opening C2
  // from row 5 also opens row 3, which pushes the later rows down: P, C1, C2, R, Q, C2, R, and
  // with the header 8 rows.
  grid().SetCurrent(5, 2);
  window.grdSite_DblClick();
  EXPECT_EQ(grid().Grid()->CellText(3, kColPrefix), "  |__");
  EXPECT_EQ(Ref(4), "R");
  EXPECT_EQ(Ref(7), "R");
  EXPECT_EQ(grid().Rows(), 8);
}

TEST_F(GridWindow, TheObjectsOfALoopThatNoRootReachesCanBeSeenAndSelected) {
  site.Link("C1", "P");  // P > C1 > P: no root reaches them
  window.RefreshGrid();
  std::vector<std::string> rows;
  for (int row = 1; row < grid().Rows(); ++row)
    rows.push_back(grid().Grid()->CellText(row, kColPrefix) + " " + Ref(row));
  // The link gives P a parent, so Q is the one root left and is drawn first. C1 appears below P
  // and again as a marked root, while C2, outside the loop, has its row below P alone.
  EXPECT_EQ(rows, (std::vector<std::string>{"|__ Q", "@__ P", "  |--+ C1", "  |__ C2", "@--+ C1"}));
  grid().MouseDown(Qt::LeftButton, Qt::NoModifier, RowPoint(5));
  grid().MouseUp();
  EXPECT_EQ(window.SelectedRefs(), (std::vector<std::string>{"C1"}));
}

TEST_F(GridWindow, LeftClickSelectsShiftAloneExtendsRightClickOpensThePopup) {
  QSignalSpy popup(&grid(), &SiteGridView::PopupRequested);
  grid().MouseDown(Qt::LeftButton, Qt::NoModifier, RowPoint(2));
  EXPECT_EQ(grid().SelStartRow, 2);
  EXPECT_EQ(grid().SelEndRow, 2);
  EXPECT_TRUE(grid().fMouseDown);
  grid().MouseUp();
  // Shift extends from the start row of the previous click and leaves fMouseDown false, so moving
  // the mouse afterwards cannot begin a drag. With Ctrl held as well, the press counts as a plain
  // click and starts a new selection.
  grid().MouseDown(Qt::LeftButton, Qt::ShiftModifier, RowPoint(4));
  EXPECT_EQ(grid().SelStartRow, 2);
  EXPECT_EQ(grid().SelEndRow, 4);
  EXPECT_FALSE(grid().fMouseDown);
  EXPECT_EQ(window.SelectedRefs(), (std::vector<std::string>{"C1", "C2", "Q"}));

  grid().MouseDown(Qt::LeftButton, Qt::ShiftModifier | Qt::ControlModifier, RowPoint(3));
  EXPECT_EQ(grid().SelStartRow, 3);
  EXPECT_EQ(grid().SelEndRow, 3);
  grid().MouseUp();

  // A right click outside the data rows must neither ask for the popup nor disturb the selection,
  // which stays at row 3.
  grid().MouseDown(Qt::RightButton, Qt::NoModifier, RowPoint(0));  // the header row
  grid().MouseDown(Qt::RightButton, Qt::NoModifier, RowPoint(9));  // below the last row
  EXPECT_EQ(popup.count(), 0);
  EXPECT_EQ(grid().SelStartRow, 3);

  grid().MouseDown(Qt::RightButton, Qt::NoModifier, RowPoint(4));
  EXPECT_EQ(popup.count(), 1);
  EXPECT_EQ(grid().Row(), 4);
  EXPECT_EQ(grid().SelStartRow, 4);
  EXPECT_FALSE(grid().fMouseDown);
}

TEST_F(GridWindow, SelectionSpansColumnsOneToSevenAndHighLightIgnoresRowsOutside) {
  // The second argument tells whether to extend: false starts a new selection at the row, true
  // stretches the present one to it. Row 0 is the header and row 5 is past the last row, so both
  // calls leave rows 1 to 3 selected.
  grid().HighLightRow(1, false);
  grid().HighLightRow(3, true);
  grid().HighLightRow(0, true);
  grid().HighLightRow(5, true);
  EXPECT_EQ(grid().SelStartRow, 1);
  EXPECT_EQ(grid().SelEndRow, 3);
  const QModelIndexList selected = grid().selectionModel()->selectedIndexes();
  EXPECT_EQ(selected.size(), 3 * 7);
  for (const QModelIndex& index : selected) EXPECT_NE(index.column(), kColPrefix);
}

TEST_F(GridWindow, MovingWithTheButtonDownStartsDraggingTheCurrentRowsObject) {
  // Without a pressed button the move reports false and names no drag source.
  EXPECT_FALSE(grid().MouseMove());
  EXPECT_EQ(site.state.DragSourceRef, "");
  // The column starts at 2, so finding kColRef afterwards shows that the start of the drag moved
  // it.
  grid().SetCurrent(3, 2);
  grid().MouseDown(Qt::LeftButton, Qt::NoModifier, RowPoint(3));
  EXPECT_TRUE(grid().MouseMove());
  EXPECT_EQ(site.state.DragSourceRef, "C2");
  EXPECT_EQ(grid().Col(), kColRef);
  EXPECT_EQ(grid().SelStartRow, 3);
}

TEST_F(GridWindow, EveryHeaderAndAFullDateFitTheirColumnsAndTheLastColumnStretches) {
  QHeaderView* header = grid().horizontalHeader();
  // The date is measured in the grid's own font, so the limit follows whatever font the platform
  // supplies.
  const int date =
      grid().fontMetrics().horizontalAdvance(GridDateText(MakeDateTime(2088, 12, 28, 20, 58, 58)));
  for (int c = 0; c < kGridColumns; ++c) {
    SCOPED_TRACE(c);
    EXPECT_GE(grid().columnWidth(c), header->sectionSizeHint(c));
    if (c >= kColUpdated) {
      EXPECT_GT(grid().columnWidth(c), date);
    }
  }
  EXPECT_EQ(grid().columnWidth(kColUpdated), grid().columnWidth(kColGenerated));
  EXPECT_EQ(grid().columnWidth(kColName), 6 * grid().columnWidth(kColType));
  const int name = grid().columnWidth(kColName);
  window.resize(4000, 800);
  // The resize has to be processed before the new column widths can be read.
  QApplication::processEvents();
  // The columns stretch with the window, each keeping its share.
  EXPECT_GT(grid().columnWidth(kColName), 2 * name);
  // Widths are whole pixels, and a fraction lost in the type column counts six times here, hence
  // the tolerance of 6.
  EXPECT_NEAR(grid().columnWidth(kColName), 6 * grid().columnWidth(kColType), 6);
  EXPECT_EQ(header->sectionViewportPosition(kColUploaded) + header->sectionSize(kColUploaded),
            grid().viewport()->width());
}

TEST_F(GridWindow, ADoubleClickOnAHeaderDividerFitsTheColumn) {
  site.Obj("Q").Name = std::string(80, 'W');
  window.RefreshGrid();
  QHeaderView* header = grid().horizontalHeader();
  const int before = grid().columnWidth(kColName);
  const int needed = grid().fontMetrics().horizontalAdvance(QString(80, 'W'));
  // The name must not fit beforehand, or the last check would pass without the double click doing
  // anything.
  ASSERT_LT(before, needed);
  // The divider is hit one pixel inside the right edge of the name column. The event goes to the
  // header's viewport, the widget that receives its mouse input.
  const QPoint divider(header->sectionViewportPosition(kColName) + header->sectionSize(kColName) - 1,
                       header->height() / 2);
  QMouseEvent click(QEvent::MouseButtonDblClick, divider, header->viewport()->mapToGlobal(divider),
                    Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(header->viewport(), &click);
  EXPECT_GE(grid().columnWidth(kColName), needed);
}

TEST(GridWindowEmpty, AnEmptySiteShowsOneBlankRowAndTheCountZero) {
  TestSite site;
  MemoryPasswordStore passwords;
  frmWebTool window(site.state, passwords);
  // OLD is added before SiteInit, which must drop it. The blank row that remains has no object and
  // so adds nothing to SelectedRefs.
  site.Add("OLD", "old.htm");
  window.SiteInit();
  EXPECT_EQ(window.grdSite->Rows(), 2);
  EXPECT_EQ(window.grdSite->Grid()->CellText(1, kColRef), "");
  EXPECT_EQ(window.lblNoOfObjects->text(), "0");
  EXPECT_TRUE(window.SelectedRefs().empty());
}

TEST(GridKeys, OpenCloseSelectAndAskForPropertiesFromTheKeyboard) {
  TestSite site;
  MemoryPasswordStore passwords;
  frmWebTool window(site.state, passwords);
  window.SiteInit();
  for (const char* ref : {"P", "C1", "C2", "Q"}) site.Add(ref, std::string(ref) + ".htm");
  site.Link("P", "C1");
  site.Link("P", "C2");
  window.RefreshGrid();
  window.show();
  SiteGridView* grid = window.grdSite;
  grid->setFocus();
  grid->SetCurrent(1, 3);
  const auto refs = [&] {
    std::vector<std::string> rows;
    for (int row = 1; row < grid->Rows(); ++row) rows.push_back(grid->Grid()->CellText(row, kColRef));
    return rows;
  };
  using Rows = std::vector<std::string>;
  // The steps build on each other: P starts closed, and each key has to undo the state left by the
  // one before it. The last one also shows that the keypad's minus key works.
  const struct {
    int key;
    Qt::KeyboardModifiers modifiers;
    Rows rows;
  } steps[] = {
      {Qt::Key_Right, Qt::NoModifier, {"P", "C1", "C2", "Q"}},
      {Qt::Key_Left, Qt::NoModifier, {"P", "Q"}},
      {Qt::Key_Plus, Qt::NoModifier, {"P", "C1", "C2", "Q"}},
      {Qt::Key_Minus, Qt::KeypadModifier, {"P", "Q"}},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(step.key);
    QTest::keyClick(grid, static_cast<Qt::Key>(step.key), step.modifiers);
    EXPECT_EQ(refs(), step.rows);
  }
  EXPECT_EQ(grid->Row(), 1);

  // Opens P again, so that rows 1 to 4 are P, C1, C2 and Q. Shift with Down twice extends the
  // selection from row 1 to row 3, and Shift with End extends it to the last row.
  QTest::keyClick(grid, Qt::Key_Plus);
  QTest::keyClick(grid, Qt::Key_Down, Qt::ShiftModifier);
  QTest::keyClick(grid, Qt::Key_Down, Qt::ShiftModifier);
  EXPECT_EQ(window.SelectedRefs(), (Rows{"P", "C1", "C2"}));
  QTest::keyClick(grid, Qt::Key_End, Qt::ShiftModifier);
  EXPECT_EQ(window.SelectedRefs(), (Rows{"P", "C1", "C2", "Q"}));
  QTest::keyClick(grid, Qt::Key_Home);
  EXPECT_EQ(window.SelectedRefs(), Rows{"P"});
  QTest::keyClick(grid, Qt::Key_A, Qt::ControlModifier);
  EXPECT_EQ(window.SelectedRefs(), (Rows{"P", "C1", "C2", "Q"}));

  // Ctrl+A has left four rows selected; this cuts the selection down to Q, so that Return opens a
  // single dialog.
  grid->HighLightRow(4, false);
  grid->SetCurrent(4, 3);
  QTest::keyClick(grid, Qt::Key_Return);
  ASSERT_EQ(window.PropertiesDialogs().size(), 1u);
  EXPECT_EQ(window.PropertiesDialogs()[0]->txtRef->text(), "Q");
}

}  // namespace
}  // namespace tessarin
