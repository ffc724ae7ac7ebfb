#pragma once

#include <QTableView>
#include <optional>
#include <string>

#include "ui/main/sitegridmodel.h"

namespace tessarin {

class AppState;

// The grid row under a pointer at height y in the grid's own coordinates: 0 over the
// header, the first shown data row over the row below it, one more per row height.
// Callers treat a result <= 0 or > Rows() - 1 as no row.
int RowAt(int y, int headerHeight, int rowHeight, int firstShownRow);

// The site grid grdSite: a current cell (Row, Col), a selected block of rows
// SelStartRow..SelEndRow that always spans columns 1 to 7, and the mouse rules of the
// site tool: a left press selects (Shift alone extends), a right press opens the popup,
// a move with the left button down starts dragging the row's object, a double click
// asks for the object to be expanded or collapsed. Only this grid's own drags may be
// dropped on it, on a row, on the header or on the empty area below the rows.
class SiteGridView : public QTableView {
  Q_OBJECT

 public:
  SiteGridView(AppState& state, QWidget* parent = nullptr);

  SiteGridModel* Grid() const { return model_; }
  int Rows() const { return model_->Rows(); }

  int Row() const;
  int Col() const;
  // Moves the current cell; a row outside the data rows is ignored.
  void SetCurrent(int row, int col);

  int SelStartRow = 1;
  int SelEndRow = 1;
  int SelStartCol = 1;
  int SelEndCol = 7;
  bool fMouseDown = false;

  // Selects row j, or extends the selection to j when fShift; the current row stays.
  void HighLightRow(int j, bool fShift);
  // After a redraw: the selected block shrinks to the rows that are left.
  void KeepSelection();
  // No row is selected (SelStartRow and SelEndRow 0) until the user selects one.
  void ClearSelection();
  // Every data row is selected (Ctrl+A).
  void SelectAll();
  // The grid row under the point (x, y) of the grid's own coordinates.
  int GetRow(int X, int Y) const;
  // Sets the column widths from u: the given unit, or more where the font needs it so
  // that every header and a full date fit their columns.
  void SetColumnUnits(int u);
  // The columns share the grid's width, each keeping its share, and never get narrower
  // than SetColumnUnits at the fitting unit makes them.
  void FitColumns();
  // The smallest unit at which every header and a full date fit in the font shown.
  int FittingUnit() const;

  // The grid's button handlers, with the pointer in the grid's own coordinates.
  void MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, QPoint at);
  // True when a drag of DragSourceRef should begin now.
  bool MouseMove();
  void MouseUp();

 signals:
  void PopupRequested(QPoint globalPos);
  void DblClick();
  // A drop of this grid's drag at `at` (the grid's own coordinates), told once the drag
  // has ended and the drop's event is done, so that questions may be asked. DragSourceRef
  // holds the dropped object's name.
  void DragDrop(QPoint at);
  // The keys of the tree: Right or + opens the current row's object, Left or - closes it
  // (open true or false); Enter asks for its properties.
  void OpenRequested(bool open);
  void PropertiesRequested();

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dropEvent(QDropEvent* event) override;
  // Drags over the header count as drags over the grid.
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  struct Drop {
    std::string ref;
    QPoint at;
  };

  QPoint GridPoint(QPoint viewportPos) const;
  QPoint GridPoint(const QWidget* from, QPoint pos) const;
  void ShowSelection();
  void StartDrag();
  bool IsOwnDrag(const QDropEvent& event) const;
  void DragOverAt(QDragMoveEvent* event, QPoint at);
  void DropAt(QDropEvent* event, QPoint at);

  AppState& state_;
  SiteGridModel* model_;
  std::optional<Drop> pendingDrop_;  // accepted during the running drag
};

}  // namespace tessarin
