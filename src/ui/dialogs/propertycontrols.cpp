/*
 * Turns three Qt widget events into plain signals: a drop-down about to open, a grid row dropped
 * on a list, and a text box losing the focus.
 */
#include "ui/dialogs/propertycontrols.h"

#include <QDragEnterEvent>
#include <QMimeData>

#include "ui/qtservices/dragref.h"

namespace tessarin {

void DropDownCombo::showPopup() {
  emit DropDown();
  QComboBox::showPopup();
}

RowDropList::RowDropList(QWidget* parent) : QListWidget(parent) {
  setAcceptDrops(true);
  setDragDropMode(QAbstractItemView::DropOnly);
}

void RowDropList::dragEnterEvent(QDragEnterEvent* event) {
  if (event->mimeData()->hasFormat(kRefMime)) {
    event->acceptProposedAction();
  } else {
    event->ignore();
  }
}

void RowDropList::dragMoveEvent(QDragMoveEvent* event) {
  if (event->mimeData()->hasFormat(kRefMime)) {
    event->acceptProposedAction();
  } else {
    event->ignore();
  }
}

void RowDropList::dropEvent(QDropEvent* event) {
  if (!event->mimeData()->hasFormat(kRefMime)) {
    event->ignore();
    return;
  }
  // The base class handler is not called, so the list inserts nothing by itself; a new row can
  // only come from a slot on DragDrop.
  event->acceptProposedAction();
  emit DragDrop();
}

void MultiLineBox::focusOutEvent(QFocusEvent* event) {
  QPlainTextEdit::focusOutEvent(event);
  emit LostFocus();
}

}  // namespace tessarin
