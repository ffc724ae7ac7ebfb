/*
 * Translates between the core's message styles and answers and Qt's message box values. LookFor
 * picks what a box shows before it opens, and AnswerFor turns the button that ended it back into
 * an answer.
 */
#include "ui/qtservices/msgboxlook.h"

namespace tessarin {

MsgBoxLook LookFor(MsgStyle style) {
  using B = QMessageBox;
  switch (style) {
    case MsgStyle::Plain:
      return {B::Ok, B::NoIcon, B::Ok};
    case MsgStyle::Critical:
      return {B::Ok, B::Critical, B::Ok};
    case MsgStyle::Exclamation:
      return {B::Ok, B::Warning, B::Ok};
    case MsgStyle::Information:
      return {B::Ok, B::Information, B::Ok};
    case MsgStyle::OkCancelQuestion:
      return {B::Ok | B::Cancel, B::Question, B::Ok};
    case MsgStyle::YesNoQuestion:
      return {B::Yes | B::No, B::Question, B::Yes};
    case MsgStyle::YesNoQuestionDefaultNo:
      // Differs from YesNoQuestion in the default button alone, so pressing Enter answers No.
      return {B::Yes | B::No, B::Question, B::No};
    case MsgStyle::YesNoExclamation:
      return {B::Yes | B::No, B::Warning, B::Yes};
    case MsgStyle::YesNoCancelQuestion:
      return {B::Yes | B::No | B::Cancel, B::Question, B::Yes};
  }
  // Reached by a value outside the cases above, which gets a plain box with OK.
  return {B::Ok, B::NoIcon, B::Ok};
}

MsgAnswer AnswerFor(QMessageBox::StandardButton button) {
  switch (button) {
    case QMessageBox::Yes:
      return MsgAnswer::Yes;
    case QMessageBox::No:
      return MsgAnswer::No;
    case QMessageBox::Cancel:
      return MsgAnswer::Cancel;
    default:
      return MsgAnswer::Ok;
  }
}

}  // namespace tessarin
