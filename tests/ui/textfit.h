#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QWidget>
#include <string>
#include <vector>

namespace tessarin::testing_support {

// The width a widget's caption needs in the widget's own font, or 0 for a widget whose
// text is not checked (no text, wrapped labels, pictures).
inline int NeededTextWidth(const QWidget& widget) {
  if (const auto* label = qobject_cast<const QLabel*>(&widget)) {
    if (label->text().isEmpty() || label->wordWrap()) return 0;
    return label->minimumSizeHint().width();
  }
  if (const auto* button = qobject_cast<const QPushButton*>(&widget)) {
    if (button->text().isEmpty()) return 0;
    const QStyle* style = button->style();
    const int frame = style->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, button);
    const int margin = style->pixelMetric(QStyle::PM_ButtonMargin, nullptr, button);
    return button->fontMetrics().horizontalAdvance(QString(button->text()).remove('&')) +
           2 * (frame + margin);
  }
  if (qobject_cast<const QCheckBox*>(&widget) || qobject_cast<const QRadioButton*>(&widget)) {
    const auto& button = static_cast<const QAbstractButton&>(widget);
    return button.text().isEmpty() ? 0 : button.sizeHint().width();
  }
  return 0;
}

// Shows the window (offscreen in the tests) so that its layouts take effect, then lists
// every shown label, check box, option button and command button whose caption is wider
// than the widget: "name 'text' needs N px, has M px".
inline std::vector<std::string> ClippedTexts(QWidget& window) {
  window.show();
  QApplication::processEvents();
  std::vector<std::string> clipped;
  for (const QWidget* widget : window.findChildren<QWidget*>()) {
    if (!widget->isVisibleTo(&window)) continue;
    const int needed = NeededTextWidth(*widget);
    if (needed <= widget->width()) continue;
    const QString text = qobject_cast<const QLabel*>(widget)
                             ? static_cast<const QLabel*>(widget)->text()
                             : static_cast<const QAbstractButton*>(widget)->text();
    clipped.push_back(widget->objectName().toStdString() + " '" + text.toStdString() + "' needs " +
                      std::to_string(needed) + " px, has " + std::to_string(widget->width()) + " px");
  }
  return clipped;
}

}  // namespace tessarin::testing_support
