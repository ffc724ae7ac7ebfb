#pragma once

#include <QMessageBox>

#include "services/uiservices.h"

namespace tessarin {

// How one message style looks in Qt: its buttons, icon and default button.
struct MsgBoxLook {
  QMessageBox::StandardButtons buttons;
  QMessageBox::Icon icon;
  QMessageBox::StandardButton defaultButton;
};

MsgBoxLook LookFor(MsgStyle style);

// The core's answer for the button Qt reports; closing the box counts as its escape
// button (Cancel or No), or OK for a box with only OK.
MsgAnswer AnswerFor(QMessageBox::StandardButton button);

}  // namespace tessarin
