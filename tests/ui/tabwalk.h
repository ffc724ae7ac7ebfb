#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QWidget>
#include <string>
#include <vector>

namespace tessarin::testing_support {

// The controls Tab visits in a shown window, starting at `first`, until focus comes back
// to it (at most 60 presses); each by its object name.
inline std::vector<std::string> TabOrder(QWidget* window, QWidget* first) {
  std::vector<std::string> names;
  window->activateWindow();
  if (!QTest::qWaitForWindowActive(window)) return names;
  first->setFocus(Qt::TabFocusReason);
  for (int i = 0; i < 60; ++i) {
    QWidget* focus = QApplication::focusWidget();
    if (focus == nullptr || (i > 0 && focus == first)) break;
    names.push_back(focus->objectName().toStdString());
    QTest::keyClick(focus, Qt::Key_Tab);
  }
  return names;
}

// Presses a key with the focus in `control` of a shown window, as a user would: the window
// is made active and the control gets the focus first. False when the window never became
// active.
inline bool PressIn(QWidget* window, QWidget* control, Qt::Key key) {
  window->activateWindow();
  if (!QTest::qWaitForWindowActive(window)) return false;
  control->setFocus(Qt::OtherFocusReason);
  QTest::keyClick(control, key);
  return true;
}

}  // namespace tessarin::testing_support
