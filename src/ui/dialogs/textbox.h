#pragma once

#include <QLineEdit>
#include <functional>

namespace tessarin {

// A dialog text box: stored texts never hold a double quote, so each one becomes an
// apostrophe when the box loses the focus; then `normalise`, when given, rewrites the text.
QLineEdit* MakeTextBox(QWidget* parent, const char* name,
                       std::function<QString(const QString&)> normalise = {});

}  // namespace tessarin
