/*
 * Shows the site grid and turns mouse, keys and drags into a row selection and signals for the
 * window. The selection is kept here as start and end rows and columns, and ShowSelection copies
 * it to Qt's selection model, while the current cell lives in Qt alone. A left press sets
 * fMouseDown, the next move starts a drag, and a drop is only noted until the drag has ended, when
 * DragDrop is emitted. Row numbers are 1-based with the header as 0, and points are measured from
 * the header's top.
 */
#include "ui/main/sitegridview.h"

#include <QDrag>
#include <QDragMoveEvent>
#include <QHeaderView>
#include <QMimeData>
#include <QMouseEvent>
#include <QStyle>

#include "model/appstate.h"
#include "ui/qtservices/dragref.h"
#include "ui/qtservices/qtext.h"

namespace tessarin {
namespace {

// Relative widths in column order, 26 units in all; at 40 pixels a unit the name column gets 240.
const int kWidthUnits[kGridColumns] = {2, 1, 6, 6, 5, 2, 2, 2};

}  // namespace

// With a header of 20, rows of 20 and row 5 at the top, y = 65 gives 5 + 45 / 20 = 7. The result
// may lie past the last row, so callers check it against Rows().
int RowAt(int y, int headerHeight, int rowHeight, int firstShownRow) {
  if (y < headerHeight) return 0;
  if (rowHeight <= 0) return firstShownRow;
  return firstShownRow + (y - headerHeight) / rowHeight;
}

SiteGridView::SiteGridView(AppState& state, QWidget* parent)
    : QTableView(parent), state_(state), model_(new SiteGridModel(this)) {
  setObjectName("grdSite");
  setModel(model_);
  // Keeps Qt's own mouse and key handling from changing the selection, which ShowSelection sets
  // directly on the selection model.
  setSelectionMode(QAbstractItemView::NoSelection);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setDragDropMode(QAbstractItemView::DragDrop);
  setAcceptDrops(true);
  setWordWrap(false);
  setShowGrid(true);
  verticalHeader()->hide();
  // GetRow divides by one common row height, so rows must not be resized singly.
  verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
  horizontalHeader()->setHighlightSections(false);
  horizontalHeader()->setSectionsClickable(false);
  horizontalHeader()->setStretchLastSection(true);
  setIconSize(QSize(16, 16));
  // The header's viewport is a widget of its own and gets its own drag events; the filter brings
  // them to the grid's handlers.
  horizontalHeader()->viewport()->setAcceptDrops(true);
  horizontalHeader()->viewport()->installEventFilter(this);
  SetCurrent(1, 0);
}

int SiteGridView::Row() const { return currentIndex().isValid() ? currentIndex().row() + 1 : 0; }
int SiteGridView::Col() const { return currentIndex().isValid() ? currentIndex().column() : 0; }

void SiteGridView::SetCurrent(int row, int col) {
  if (row < 1 || row >= Rows() || col < 0 || col >= kGridColumns) return;
  // NoUpdate moves the current cell without touching the selected block.
  selectionModel()->setCurrentIndex(model_->index(row - 1, col), QItemSelectionModel::NoUpdate);
}

// Without fShift the row becomes the block's fixed end. A click on row 3 and then fShift on row 6
// selects 3 to 6; fShift on row 2 after that selects 2 to 3, since ShowSelection sorts the ends.
void SiteGridView::HighLightRow(int j, bool fShift) {
  if (j <= 0 || j > Rows() - 1) return;
  if (!fShift) SelStartRow = j;
  SelEndRow = j;
  SelStartCol = 1;
  SelEndCol = 7;
  ShowSelection();
}

// Fits the selection to a grid that may have shrunk: rows 4 to 9 become 4 to 6 when six data rows
// remain. A start and end of 0 stay 0, meaning no selection.
void SiteGridView::KeepSelection() {
  SelStartRow = std::min(SelStartRow, Rows() - 1);
  SelEndRow = std::min(SelEndRow, Rows() - 1);
  ShowSelection();
}

int SiteGridView::GetRow(int, int Y) const {
  // rowAt gives -1 when no row is at the top, and counting then starts at row 1.
  const int first = rowAt(0) >= 0 ? rowAt(0) + 1 : 1;
  return RowAt(Y, horizontalHeader()->height(), verticalHeader()->defaultSectionSize(), first);
}

int SiteGridView::FittingUnit() const {
  // A cell's text has the focus frame's margin and one pixel on each side.
  const int margins = 2 * (style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1) + 2;
  int widestDate = 0;
  // Digits are one width in most fonts; the samples cover both halves of the day.
  for (const DateTime sample :
       {MakeDateTime(2088, 12, 28, 8, 58, 58), MakeDateTime(2088, 12, 28, 20, 58, 58)})
    widestDate = std::max(widestDate, fontMetrics().horizontalAdvance(GridDateText(sample)));
  int u = 0;
  for (int c = 0; c < kGridColumns; ++c) {
    int need = horizontalHeader()->sectionSizeHint(c);
    if (c >= kColUpdated) need = std::max(need, widestDate + margins);
    if (c == kColType) need = std::max(need, iconSize().width() + margins);
    // Rounds up so that the widest need still fits: 131 pixels at weight 2 need a unit of 66, not
    // 65.
    u = std::max(u, (need + kWidthUnits[c] - 1) / kWidthUnits[c]);
  }
  return u;
}

void SiteGridView::SetColumnUnits(int u) {
  u = std::max(u, FittingUnit());
  for (int c = 0; c < kGridColumns; ++c) setColumnWidth(c, kWidthUnits[c] * u);
}

// Scales the present widths to the viewport, so columns the user resized keep their proportions
// until one reaches its minimum.
void SiteGridView::FitColumns() {
  const int available = viewport()->width();
  const int unit = FittingUnit();
  // The stretching last column counts at its own share, not at what it stretched to.
  int total = kWidthUnits[kGridColumns - 1] * unit;
  for (int c = 0; c + 1 < kGridColumns; ++c) total += columnWidth(c);
  if (available <= 0 || total <= 0) return;
  // The last column stretches over what the others leave.
  for (int c = 0; c + 1 < kGridColumns; ++c) {
    // With 800 pixels available and a total of 1000, a column of 200 becomes 160. The product is
    // formed in long long so that it cannot overflow an int.
    const long long share = static_cast<long long>(columnWidth(c)) * available / total;
    setColumnWidth(c, std::max(static_cast<int>(share), kWidthUnits[c] * unit));
  }
}

void SiteGridView::ClearSelection() {
  SelStartRow = 0;
  SelEndRow = 0;
  ShowSelection();
}

void SiteGridView::ShowSelection() {
  const int last = Rows() - 1;
  if (std::min(SelStartRow, SelEndRow) < 1 || last < 1) {
    selectionModel()->clearSelection();
    return;
  }
  const int from = std::clamp(std::min(SelStartRow, SelEndRow), 1, last);
  const int to = std::clamp(std::max(SelStartRow, SelEndRow), 1, last);
  const QItemSelection block(model_->index(from - 1, SelStartCol), model_->index(to - 1, SelEndCol));
  selectionModel()->select(block, QItemSelectionModel::ClearAndSelect);
}

void SiteGridView::MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, QPoint at) {
  const int row = GetRow(at.x(), at.y());
  if (row <= 0 || row > Rows() - 1) return;
  // Shift must be the only modifier; Ctrl+Shift counts as a plain click. A shift click extends the
  // block and leaves fMouseDown alone, so it starts no drag.
  const bool shiftAlone = shift == Qt::ShiftModifier;
  if (button == Qt::LeftButton) {
    if (shiftAlone) {
      HighLightRow(row, true);
    } else {
      HighLightRow(row, false);
      fMouseDown = true;
    }
  } else if (button == Qt::RightButton) {
    SetCurrent(row, Col());
    // The selection is set before the popup is requested, so its commands find the clicked row
    // selected.
    HighLightRow(row, shiftAlone);
    emit PopupRequested(mapToGlobal(at));
  }
}

// Drags the current row, which the press has set, not the row now under the pointer. True tells
// mouseMoveEvent to start the drag.
bool SiteGridView::MouseMove() {
  if (!fMouseDown || Row() == 0) return false;
  HighLightRow(Row(), false);
  SetCurrent(Row(), kColRef);
  state_.DragSourceRef = model_->CellText(Row(), kColRef);
  return true;
}

void SiteGridView::MouseUp() { fMouseDown = false; }

QPoint SiteGridView::GridPoint(QPoint viewportPos) const { return GridPoint(viewport(), viewportPos); }

QPoint SiteGridView::GridPoint(const QWidget* from, QPoint pos) const {
  // Taking off the header's y puts its top at 0, as RowAt expects.
  return from->mapTo(this, pos) - QPoint(0, horizontalHeader()->y());
}

void SiteGridView::mousePressEvent(QMouseEvent* event) {
  const QPoint at = GridPoint(event->position().toPoint());
  // The grid's own part of a left click: the current cell moves to the clicked cell.
  const QModelIndex clicked = indexAt(event->position().toPoint());
  // This comes before MouseDown because MouseMove later reads the dragged row from the current
  // cell.
  if (event->button() == Qt::LeftButton && clicked.isValid()) SetCurrent(clicked.row() + 1, clicked.column());
  setFocus(Qt::MouseFocusReason);
  MouseDown(event->button(), event->modifiers(), at);
}

void SiteGridView::mouseMoveEvent(QMouseEvent*) {
  if (MouseMove()) StartDrag();
}

void SiteGridView::mouseReleaseEvent(QMouseEvent*) { MouseUp(); }

void SiteGridView::mouseDoubleClickEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) emit DblClick();
}

void SiteGridView::SelectAll() {
  if (Rows() < 2) return;
  SelStartRow = 1;
  SelEndRow = Rows() - 1;
  SelStartCol = 1;
  SelEndCol = 7;
  ShowSelection();
}

void SiteGridView::keyPressEvent(QKeyEvent* event) {
  // Keypad keys carry their own modifier; without this, the keypad's plus and minus would miss the
  // cases below.
  const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
  if (modifiers == Qt::NoModifier || modifiers == Qt::ShiftModifier) {
    switch (event->key()) {
      case Qt::Key_Right:
        // Leaves the switch, so Shift with an arrow goes on to the table view's own handling.
        if (modifiers == Qt::ShiftModifier) break;
        [[fallthrough]];
      case Qt::Key_Plus:
        emit OpenRequested(true);
        return;
      case Qt::Key_Left:
        if (modifiers == Qt::ShiftModifier) break;
        [[fallthrough]];
      case Qt::Key_Minus:
        emit OpenRequested(false);
        return;
      case Qt::Key_Home:
      case Qt::Key_End:
        // To the first or last row, not the first or last column.
        if (Rows() < 2) return;
        SetCurrent(event->key() == Qt::Key_Home ? 1 : Rows() - 1, Col());
        HighLightRow(Row(), modifiers == Qt::ShiftModifier);
        return;
      case Qt::Key_Return:
      case Qt::Key_Enter:
        if (modifiers == Qt::ShiftModifier) break;
        emit PropertiesRequested();
        return;
      default:
        break;
    }
  }
  if (event->matches(QKeySequence::SelectAll)) {
    SelectAll();
    return;
  }
  const int before = Row();
  QTableView::keyPressEvent(event);
  // Moving the current row with the keys selects the row reached, as a click would.
  if (Row() != before) HighLightRow(Row(), event->modifiers() == Qt::ShiftModifier);
}

void SiteGridView::StartDrag() {
  auto* mime = new QMimeData;
  mime->setData(kRefMime, QByteArray::fromStdString(state_.DragSourceRef));
  mime->setText(ToQ(state_.DragSourceRef));
  auto* drag = new QDrag(this);
  drag->setMimeData(mime);
  pendingDrop_.reset();
  // Returns only when the drag is over; a drop on this grid reaches DropAt meanwhile and fills
  // pendingDrop_, which is why it is emptied first.
  drag->exec(Qt::MoveAction | Qt::CopyAction);
  // The release that ends the drag goes to the drag, not to the grid.
  fMouseDown = false;
  state_.DragSourceRef.clear();
  if (!pendingDrop_) return;
  // A drop's questions wait until the drag is over and the drop's event has returned.
  QMetaObject::invokeMethod(
      this,
      [this, drop = *pendingDrop_] {
        state_.DragSourceRef = drop.ref;
        emit DragDrop(drop.at);
      },
      Qt::QueuedConnection);
  pendingDrop_.reset();
}

// A drag of another grid, also of another window of the program, carries another site's
// name; only the drags this grid started are taken.
bool SiteGridView::IsOwnDrag(const QDropEvent& event) const {
  // Qt gives a null source for a drag from another program, so that is refused too.
  return event.source() == this && event.mimeData()->hasFormat(kRefMime);
}

void SiteGridView::DragOverAt(QDragMoveEvent* event, QPoint at) {
  if (!IsOwnDrag(*event)) {
    event->ignore();
    return;
  }
  // The row under the pointer is highlighted while dragging.
  const int row = GetRow(at.x(), at.y());
  if (row > 0 && row <= Rows() - 1) HighLightRow(row, false);
  // Accepted outside the data rows as well, because a drop there has a meaning of its own.
  event->acceptProposedAction();
}

void SiteGridView::DropAt(QDropEvent* event, QPoint at) {
  if (!IsOwnDrag(*event)) {
    event->ignore();
    return;
  }
  event->acceptProposedAction();
  pendingDrop_ = Drop{event->mimeData()->data(kRefMime).toStdString(), at};
}

void SiteGridView::dragEnterEvent(QDragEnterEvent* event) {
  DragOverAt(event, GridPoint(event->position().toPoint()));
}

void SiteGridView::dragMoveEvent(QDragMoveEvent* event) {
  DragOverAt(event, GridPoint(event->position().toPoint()));
}

void SiteGridView::dropEvent(QDropEvent* event) { DropAt(event, GridPoint(event->position().toPoint())); }

bool SiteGridView::eventFilter(QObject* watched, QEvent* event) {
  const QWidget* header = horizontalHeader()->viewport();
  if (watched != header) return QTableView::eventFilter(watched, event);
  switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
      // QDragEnterEvent derives from QDragMoveEvent, so one cast serves both cases.
      auto* move = static_cast<QDragMoveEvent*>(event);
      DragOverAt(move, GridPoint(header, move->position().toPoint()));
      // True keeps the header from handling the event a second time.
      return true;
    }
    case QEvent::Drop: {
      auto* drop = static_cast<QDropEvent*>(event);
      DropAt(drop, GridPoint(header, drop->position().toPoint()));
      return true;
    }
    default:
      return QTableView::eventFilter(watched, event);
  }
}

}  // namespace tessarin
