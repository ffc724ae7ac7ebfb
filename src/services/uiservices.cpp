/*
 * Fixed answers about message box styles, each a switch over MsgStyle that keeps no state.
 */
#include "services/uiservices.h"

namespace tessarin {

MsgAnswer DefaultAnswer(MsgStyle style) {
  switch (style) {
    case MsgStyle::YesNoQuestion:
    case MsgStyle::YesNoExclamation:
    case MsgStyle::YesNoCancelQuestion:
      return MsgAnswer::Yes;
    case MsgStyle::YesNoQuestionDefaultNo:
      return MsgAnswer::No;
    // Covers the styles with only an OK button and also OkCancelQuestion, whose default button is
    // OK. A style added with Yes as its default needs a case above, or it answers Ok.
    default:
      return MsgAnswer::Ok;
  }
}

bool IsQuestion(MsgStyle style) {
  switch (style) {
    case MsgStyle::OkCancelQuestion:
    case MsgStyle::YesNoQuestion:
    case MsgStyle::YesNoQuestionDefaultNo:
    case MsgStyle::YesNoExclamation:
    case MsgStyle::YesNoCancelQuestion:
      return true;
    default:
      return false;
  }
}

const char* StyleName(MsgStyle style) {
  switch (style) {
    case MsgStyle::Plain:
      return "plain";
    case MsgStyle::Critical:
      return "critical";
    case MsgStyle::Exclamation:
      return "exclamation";
    case MsgStyle::Information:
      return "information";
    case MsgStyle::OkCancelQuestion:
      return "OK/Cancel question";
    case MsgStyle::YesNoQuestion:
      return "Yes/No question";
    case MsgStyle::YesNoQuestionDefaultNo:
      return "Yes/No question, No default";
    case MsgStyle::YesNoExclamation:
      return "Yes/No exclamation";
    case MsgStyle::YesNoCancelQuestion:
      return "Yes/No/Cancel question";
  }
  // Reached only by a value that is none of the enumerators, since each of them returns above.
  return "unknown";
}

}  // namespace tessarin
