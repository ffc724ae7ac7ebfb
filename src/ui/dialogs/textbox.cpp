#include "ui/dialogs/textbox.h"

namespace tessarin {

QLineEdit* MakeTextBox(QWidget* parent, const char* name, std::function<QString(const QString&)> normalise) {
  auto* box = new QLineEdit(parent);
  box->setObjectName(name);
  QObject::connect(box, &QLineEdit::editingFinished, box, [box, normalise = std::move(normalise)] {
    QString text = box->text().replace('"', '\'');
    if (normalise) text = normalise(text);
    if (text != box->text()) box->setText(text);
  });
  return box;
}

}  // namespace tessarin
