#pragma once

#include <QLineEdit>
#include <QPlainTextEdit>
#include <functional>

namespace tessarin {

// A dialog text box: stored texts never hold a double quote, so each one becomes an
// apostrophe when the box loses the focus; then `normalise`, when given, rewrites the text.
QLineEdit* MakeTextBox(QWidget* parent, const char* name,
                       std::function<QString(const QString&)> normalise = {});

// A multi-line text box with both scroll bars whose double quotes become apostrophes when
// it loses the focus.
QPlainTextEdit* MakeTextArea(QWidget* parent, const char* name);

// Tab and Shift+Tab in the box move on to the next or previous control, as in a one-line
// box; Ctrl+Tab puts a tab character in the text.
void TabMovesOn(QPlainTextEdit* box);

}  // namespace tessarin
