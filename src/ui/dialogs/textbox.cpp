/*
 * Builds the dialogs' one-line and multi-line text boxes and attaches their focus, quote and Tab
 * handling. One-line boxes clean their text on editingFinished; multi-line ones rely on two event
 * filters, each a child of its box and so deleted with it.
 */
#include "ui/dialogs/textbox.h"

#include <QEvent>
#include <QKeyEvent>

namespace tessarin {
namespace {

class QuotesOnLeaving : public QObject {
 public:
  explicit QuotesOnLeaving(QPlainTextEdit* box) : QObject(box), box_(box) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::FocusOut) {
      const QString text = box_->toPlainText();
      // setPlainText resets the cursor and the undo history, so it runs only when there is a quote
      // to replace.
      if (text.contains('"')) box_->setPlainText(QString(text).replace('"', '\''));
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  QPlainTextEdit* box_;
};

class CtrlTabInserts : public QObject {
 public:
  explicit CtrlTabInserts(QPlainTextEdit* box) : QObject(box), box_(box) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::KeyPress) {
      const auto* key = static_cast<QKeyEvent*>(event);
      // Only Ctrl alone matches, so Ctrl+Shift+Tab passes through; returning true keeps the box
      // from handling the key as well.
      if (key->key() == Qt::Key_Tab && key->modifiers() == Qt::ControlModifier) {
        box_->insertPlainText("\t");
        return true;
      }
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  QPlainTextEdit* box_;
};

}  // namespace

void TabMovesOn(QPlainTextEdit* box) {
  box->setTabChangesFocus(true);
  box->installEventFilter(new CtrlTabInserts(box));
}

QLineEdit* MakeTextBox(QWidget* parent, const char* name, std::function<QString(const QString&)> normalise) {
  auto* box = new QLineEdit(parent);
  box->setObjectName(name);
  QObject::connect(box, &QLineEdit::editingFinished, box, [box, normalise = std::move(normalise)] {
    // text() returns a copy, so the box changes only through setText below. normalise sees the
    // text with its quotes already replaced.
    QString text = box->text().replace('"', '\'');
    if (normalise) text = normalise(text);
    if (text != box->text()) box->setText(text);
  });
  return box;
}

QPlainTextEdit* MakeTextArea(QWidget* parent, const char* name) {
  auto* box = new QPlainTextEdit(parent);
  box->setObjectName(name);
  box->setLineWrapMode(QPlainTextEdit::NoWrap);
  box->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  box->installEventFilter(new QuotesOnLeaving(box));
  TabMovesOn(box);
  return box;
}

}  // namespace tessarin
