#pragma once

#include <QComboBox>
#include <QListWidget>
#include <QPlainTextEdit>

namespace tessarin {

// A combo box that reports the opening of its drop-down list before the list is shown,
// so that its rows can be filled at the last moment.
class DropDownCombo : public QComboBox {
  Q_OBJECT

 public:
  using QComboBox::QComboBox;
  void showPopup() override;

 signals:
  void DropDown();
};

// A list that accepts a grid row dropped onto it and reports the drop.
class RowDropList : public QListWidget {
  Q_OBJECT

 public:
  explicit RowDropList(QWidget* parent = nullptr);

 signals:
  void DragDrop();

 protected:
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dropEvent(QDropEvent* event) override;
};

// A multi-line text box that reports losing the focus, as a one-line box does.
class MultiLineBox : public QPlainTextEdit {
  Q_OBJECT

 public:
  using QPlainTextEdit::QPlainTextEdit;

 signals:
  void LostFocus();

 protected:
  void focusOutEvent(QFocusEvent* event) override;
};

}  // namespace tessarin
